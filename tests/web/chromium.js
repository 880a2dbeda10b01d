// Headless Chromium driven through its DevTools protocol over a pipe (no network port, no
// packages from outside): start it, open pages, act on them as a user, collect downloads.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

class Browser {
    // Starts Chromium with a fresh profile. Downloads land in downloadDir under their GUIDs;
    // download() tells each one's suggested name.
    static async launch(downloadDir) {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'battlenote-chromium-'));
        const args = [
            '--headless', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--disable-extensions', '--mute-audio', '--hide-scrollbars', '--font-render-hinting=none',
            '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--window-size=820,760',
        ];
        if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
        const child = spawn(CHROMIUM, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
        const browser = new Browser(child, profile);
        await browser.send('Browser.setDownloadBehavior',
            { behavior: 'allowAndName', downloadPath: downloadDir, eventsEnabled: true });
        browser.downloadDir = downloadDir;
        return browser;
    }

    constructor(child, profile) {
        this.child = child;
        this.profile = profile;
        this.next = 1;
        this.pending = new Map();
        this.listeners = [];
        this.stderr = '';
        this.downloads = [];  // { guid, name, state }
        let buffer = Buffer.alloc(0);
        child.stderr.on('data', (data) => { this.stderr = (this.stderr + data).slice(-4000); });
        child.stdio[4].on('data', (data) => {
            buffer = Buffer.concat([buffer, data]);
            for (let end; (end = buffer.indexOf(0)) >= 0;) {
                const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
                buffer = buffer.subarray(end + 1);
                this.receive(message);
            }
        });
        child.on('exit', () => {
            for (const { reject, method } of this.pending.values())
                reject(new Error(`Chromium ended during ${method}: ${this.stderr}`));
            this.pending.clear();
        });
        this.on((message) => {
            if (message.method === 'Browser.downloadWillBegin') {
                this.downloads.push({ guid: message.params.guid, name: message.params.suggestedFilename, state: 'started' });
            } else if (message.method === 'Browser.downloadProgress') {
                const d = this.downloads.find((x) => x.guid === message.params.guid);
                if (d && message.params.state !== 'inProgress') d.state = message.params.state;
            }
        });
    }

    receive(message) {
        if (message.id !== undefined) {
            const waiting = this.pending.get(message.id);
            if (!waiting) return;
            this.pending.delete(message.id);
            if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
            else waiting.resolve(message.result);
            return;
        }
        for (const listener of this.listeners) listener(message);
    }

    on(listener) {
        this.listeners.push(listener);
    }

    send(method, params = {}, sessionId = undefined) {
        const id = this.next++;
        const message = { id, method, params };
        if (sessionId) message.sessionId = sessionId;
        return new Promise((resolve, reject) => {
            this.pending.set(id, { resolve, reject, method });
            this.child.stdio[3].write(JSON.stringify(message) + '\0');
        });
    }

    // A new tab of the browser's default context, with a viewport of the given size (a
    // phone's or a tablet's with touch: the page's viewport tag counts, and touch is the input).
    async newPage(viewport = {}) {
        const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
        return this.attach(targetId, viewport);
    }

    async attach(targetId, viewport = {}) {
        const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
        const page = new Page(this, sessionId, targetId);
        await page.send('Page.enable');
        await page.send('Runtime.enable');
        await page.setViewport(viewport);
        return page;
    }

    // Waits for the next download after count earlier ones to complete; gives its name and bytes.
    async download(count, timeout = 10000) {
        const end = Date.now() + timeout;
        for (;;) {
            const d = this.downloads[count];
            if (d && d.state === 'completed') {
                return { name: d.name, bytes: fs.readFileSync(path.join(this.downloadDir, d.guid)) };
            }
            if (d && d.state === 'canceled') throw new Error(`download of ${d.name} was cancelled`);
            if (Date.now() > end) throw new Error('no download came');
            await new Promise((r) => setTimeout(r, 20));
        }
    }

    async close() {
        const ended = this.child.exitCode !== null ? Promise.resolve()
            : new Promise((r) => this.child.once('exit', r));
        this.send('Browser.close').catch(() => {});
        const late = setTimeout(() => this.child.kill(), 5000);
        await ended;
        clearTimeout(late);
        fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 5 });
    }
}

class Page {
    constructor(browser, sessionId, targetId) {
        this.browser = browser;
        this.sessionId = sessionId;
        this.targetId = targetId;
        this.errors = [];
        browser.on((message) => {
            if (message.sessionId !== sessionId) return;
            if (message.method === 'Runtime.exceptionThrown') {
                this.errors.push(message.params.exceptionDetails.exception?.description ??
                                 message.params.exceptionDetails.text);
            } else if (message.method === 'Runtime.consoleAPICalled' && message.params.type === 'error') {
                this.errors.push(message.params.args.map((a) => a.value ?? a.description).join(' '));
            }
        });
    }

    send(method, params = {}) {
        return this.browser.send(method, params, this.sessionId);
    }

    async setViewport({ width = 820, height = 760, touch = false } = {}) {
        await this.send('Emulation.setDeviceMetricsOverride',
            { width, height, deviceScaleFactor: 1, mobile: touch });
        await this.send('Emulation.setTouchEmulationEnabled', { enabled: touch, maxTouchPoints: touch ? 5 : 1 });
    }

    // The system's colours as the page sees them: dark asks for dark colours, forced for the
    // system's own (a high-contrast theme).
    setColours({ dark = false, forced = false } = {}) {
        return this.send('Emulation.setEmulatedMedia', { features: [
            { name: 'prefers-color-scheme', value: dark ? 'dark' : 'light' },
            { name: 'forced-colors', value: forced ? 'active' : 'none' },
        ] });
    }

    async goto(url) {
        await this.send('Page.navigate', { url });
        await this.waitFor('document.readyState === "complete"');
    }

    // The value of a page expression (awaited when it is a promise).
    async evaluate(expression) {
        const result = await this.send('Runtime.evaluate',
            { expression, returnByValue: true, awaitPromise: true });
        if (result.exceptionDetails) {
            throw new Error(`${expression}: ${result.exceptionDetails.exception?.description ?? result.exceptionDetails.text}`);
        }
        return result.result.value;
    }

    async waitFor(expression, timeout = 10000) {
        const end = Date.now() + timeout;
        for (;;) {
            const value = await this.evaluate(expression).catch(() => undefined);
            if (value) return value;
            if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
            await new Promise((r) => setTimeout(r, 20));
        }
    }

    async objectId(expression) {
        const result = await this.send('Runtime.evaluate', { expression });
        return result.result.objectId;
    }

    // A click with the mouse at the middle of the element the expression gives.
    async click(expression) {
        const box = await this.evaluate(`(() => { const r = (${expression}).getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
        for (const type of ['mousePressed', 'mouseReleased']) {
            await this.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 });
        }
    }

    // A tap of a finger at the middle of the element the expression gives.
    async tap(expression) {
        const box = await this.evaluate(`(() => { const r = (${expression}).getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
        await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [box] });
        await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }

    // A key pressed and let go: a named one (Tab, Enter, Escape, ' ' for Space) or a letter, with
    // Shift, Ctrl or Meta (⌘) held. Enter and Space type their character, by which a focused
    // button is pressed, unless Ctrl or Meta is held.
    async key(key, { shift = false, ctrl = false, meta = false } = {}) {
        const named = { Tab: [9, 'Tab'], Enter: [13, 'Enter', '\r'], Escape: [27, 'Escape'], ' ': [32, 'Space', ' '] };
        const [code, name, text] = named[key] ?? [key.toUpperCase().charCodeAt(0), 'Key' + key.toUpperCase()];
        const modifiers = (shift ? 8 : 0) | (ctrl ? 2 : 0) | (meta ? 4 : 0);
        const base = { key, code: name, windowsVirtualKeyCode: code, modifiers };
        const typed = text !== undefined && !ctrl && !meta ? { text, unmodifiedText: text } : null;
        await this.send('Input.dispatchKeyEvent', { type: typed ? 'keyDown' : 'rawKeyDown', ...base, ...typed });
        await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
    }

    // Text as a keyboard or an input method commits it, where the focus is.
    insertText(text) {
        return this.send('Input.insertText', { text });
    }

    async setFiles(expression, files) {
        await this.send('DOM.setFileInputFiles', { objectId: await this.objectId(expression), files });
    }

    close() {
        return this.browser.send('Target.closeTarget', { targetId: this.targetId });
    }

    // What the viewport shows.
    async screenshot(file) {
        const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
        fs.writeFileSync(file, Buffer.from(data, 'base64'));
    }
}

module.exports = { Browser };
