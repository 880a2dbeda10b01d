// Keeps the page's own files in the browser, so that after one visit over http(s) the page
// starts and records with no network. scripts/build-web writes the build's version into
// VERSION: a new build is a new worker with a cache of its own, and the old cache goes.
'use strict';

const VERSION = '@BUILD_VERSION@';
const CACHE = 'battlenote-' + VERSION;
const PREFIX = 'battlenote-';
const FILES = [
    'index.html', 'battlenote.css', 'battlenote-page.js', 'cp932-table.js', 'battlenote.js',
    'battlenote.wasm', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
    'icon-maskable-512.png', 'apple-touch-icon.png',
];

self.addEventListener('install', (event) => {
    // Fetched past the HTTP cache, so that the files of one build are kept together.
    event.waitUntil(Promise.all([
        caches.open(CACHE)
            .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
            .then(() => self.skipWaiting()),
        route_kept_files(event),
    ]));
});

// Where the browser can, it answers the kept files from the cache itself, without starting this
// worker (which takes longer than the page's first frame); a file missing there comes from the
// network.
function route_kept_files(event) {
    if (!event.addRoutes || typeof URLPattern === 'undefined') return Promise.resolve();
    const condition = {
        or: FILES.map((file) => ({ urlPattern: new URLPattern({ pathname: new URL(file, self.registration.scope).pathname }) })),
    };
    return event.addRoutes({ condition, source: { cacheName: CACHE } }).catch(() => {});
}

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((key) => key.startsWith(PREFIX) && key !== CACHE)
            .map((key) => caches.delete(key))))
        .then(() => self.clients.claim()));
});

// Opened once for all the requests of a start.
let opened = null;

// The kept files answer first; the page's folder itself (a host's index) is index.html.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
    opened ??= caches.open(CACHE);
    event.respondWith(opened.then(async (cache) => {
        const folder = request.mode === 'navigate' &&
            new URL(request.url).pathname === new URL(self.registration.scope).pathname;
        const kept = await cache.match(folder ? 'index.html' : request, { ignoreSearch: true });
        return kept ?? fetch(request);
    }));
});
