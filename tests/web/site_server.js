// The built page served over http://127.0.0.1 as any static host would serve it, for the tests
// that need a web origin (a secure context): the service worker, the manifest, installing.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const TYPES = {
    '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// Serves the folder site; replaced maps a file name to bytes served in its place; headers go
// with every answer; the answers for the file names in held wait until release() (the page as
// it stands while they load). close() also ends open connections, so that the page is really
// offline.
async function serveSite(site, replaced = {}, headers = {}, held = []) {
    const sockets = new Set();
    let waiting = [];
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
        if (waiting && held.includes(name)) {
            waiting.push(() => answer(name, response));
            return;
        }
        answer(name, response);
    });
    const answer = (name, response) => {
        const file = path.join(site, name);
        let body = replaced[name];
        if (body === undefined) {
            if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
                response.writeHead(404).end();
                return;
            }
            body = fs.readFileSync(file);
        }
        response.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream', ...headers });
        response.end(body);
    };
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        base: `http://127.0.0.1:${server.address().port}/`,
        replaced,
        release() {
            const answers = waiting;
            waiting = null;
            for (const go of answers) go();
        },
        close() {
            for (const socket of sockets) socket.destroy();
            return new Promise((resolve) => server.close(resolve));
        },
    };
}

module.exports = { serveSite };
