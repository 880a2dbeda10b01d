// The web page as an installed app, served from a local static server (a secure context, the
// browser's default context): installable with its manifest and icons, starting and recording
// with no network after one visit, replacing its kept files with a new build, and loading a
// text log the installed app is opened with.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { ProgramRun, browserForTests, root, site, output, siteUrl } = require('./program_run.js');
const ids = require('./control_ids.js');
const { serveSite } = require('./site_server.js');
const { assertSameBytes, literalNames, fixture, enterExampleTeams, playExampleTurns } = require('./example_match.js');

const browser = browserForTests('app-downloads');

// Opens the page from the server and waits until its service worker keeps the files and
// answers for it.
async function openKept(server) {
    const s = await ProgramRun.open(browser(), server.base + 'index.html');
    await s.page.waitFor('navigator.serviceWorker.controller !== null');
    return s;
}

const keptCaches = (s) => s.page.evaluate('caches.keys()');

test('the page is installable: its manifest parses, its icons load, nothing is missing', async () => {
    const server = await serveSite(site);
    try {
        const s = await openKept(server);
        assert.deepEqual((await s.page.send('Page.getInstallabilityErrors')).installabilityErrors, []);
        const got = await s.page.send('Page.getAppManifest');
        assert.deepEqual(got.errors, []);
        assert.equal(got.url, server.base + 'manifest.webmanifest');
        const manifest = JSON.parse(got.data);
        assert.equal(manifest.name, 'たいせんき');
        assert.equal(manifest.lang, 'ja');
        const parsed = got.manifest;
        assert.equal(parsed.name, 'たいせんき');
        assert.equal(parsed.display, 'kStandalone');
        assert.equal(parsed.startUrl, server.base + 'index.html');
        assert.equal(parsed.scope, server.base);
        // Each icon the manifest and the page name decodes at the size it states.
        const sizes = await s.page.evaluate(`Promise.all([
            ...${JSON.stringify(manifest.icons)}.map((icon) => [icon.src, icon.sizes]),
            [document.querySelector('link[rel=apple-touch-icon]').href, '180x180'],
        ].map(async ([src, sizes]) => {
            const image = await createImageBitmap(await (await fetch(src)).blob());
            return [src, sizes, image.width + 'x' + image.height];
        }))`);
        for (const [src, stated, actual] of sizes) assert.equal(actual, stated, src);
        assert.deepEqual(manifest.icons.map((icon) => icon.purpose), ['any', 'any', 'maskable']);
        assert.deepEqual(s.page.errors, []);
        await s.close();
    } finally {
        await server.close();
    }
});

test('after one visit the page starts offline and saves the example match byte for byte', async () => {
    const server = await serveSite(site);
    const s = await openKept(server);
    assert.equal((await keptCaches(s)).length, 1);
    // No server and no network; the HTTP cache off too, so only the service worker can answer.
    await server.close();
    await s.page.send('Network.enable');
    await s.page.send('Network.setCacheDisabled', { cacheDisabled: true });
    await s.page.send('Network.emulateNetworkConditions',
        { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const gone = await s.page.evaluate(`fetch(${JSON.stringify(server.base + 'no-such-file')}).then(() => 'answered', () => 'failed')`);
    assert.equal(gone, 'failed');
    await s.page.send('Page.reload', { ignoreCache: true });
    await s.page.waitFor('document.querySelector("#panel-texts p")?.textContent === "0ターン目"');
    await s.screenshot('offline_entry_screen.png');

    await enterExampleTeams(s, literalNames());
    await s.click(ids.kStartButton);
    await s.waitPainted(10, 10, '1ターン目');
    await playExampleTurns(s, literalNames());
    const saved = await s.save(ids.kSaveTextButton, 'offline');
    assert.equal(saved.name, 'offline.txt');
    assertSameBytes(saved.bytes, fixture('example.txt'), saved.name);
    assert.deepEqual(s.page.errors, []);
    await s.close();
});

test('a new build replaces the kept files', async () => {
    const worker = fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8');
    const version = worker.match(/const VERSION = '([0-9a-f]+)'/)[1];
    const server = await serveSite(site);
    try {
        const s = await openKept(server);
        assert.deepEqual(await keptCaches(s), ['battlenote-' + version]);
        // The next build's worker: another version, and a page that tells it apart.
        server.replaced['service-worker.js'] = worker.replace(version, 'next');
        server.replaced['index.html'] = fs.readFileSync(path.join(site, 'index.html'), 'utf8')
            .replace('<title>', '<meta name="build" content="next"><title>');
        await s.page.evaluate('navigator.serviceWorker.getRegistration().then((r) => r.update())');
        await s.page.waitFor('caches.keys().then((keys) => keys.join() === "battlenote-next")');
        await s.page.send('Page.reload');
        await s.page.waitFor('document.querySelector("meta[name=build]")?.content === "next"');
        await s.page.waitFor('document.querySelector("#panel-texts p")');
        await s.close();
    } finally {
        await server.close();
    }
});

// The browser opens a file with the installed app as the system would (the DevTools protocol's
// PWA domain): the page hands it to the load command, with the same checks and notices.
test('a text log opened with the installed app loads; a file without a first turn gets the notice', async () => {
    const server = await serveSite(site);
    try {
        const s = await openKept(server);
        const manifestId = server.base + 'index.html';
        await s.page.send('PWA.install', { manifestId });
        const opened = [];
        const openWith = async (file) => {
            await browser().send('PWA.launchFilesInApp', { manifestId, files: [file] });
            let target;
            for (const end = Date.now() + 10000; !target && Date.now() < end;) {
                const { targetInfos } = await browser().send('Target.getTargets');
                target = targetInfos.find((t) => t.type === 'page' && t.url.startsWith(server.base) &&
                    t.targetId !== s.page.targetId && !opened.includes(t.targetId));
                if (!target) await new Promise((r) => setTimeout(r, 50));
            }
            assert.ok(target, `no app window for ${file}`);
            opened.push(target.targetId);
            const app = new ProgramRun(browser(), await browser().attach(target.targetId));
            // The panel is painted once the load command has ended, after its notice if any.
            await app.page.waitFor('document.querySelector("#panel-texts p") || document.getElementById("notice").open');
            return app;
        };

        const log = path.join(output, 'opened.txt');
        fs.writeFileSync(log, fixture('example.txt'));
        const app = await openWith(log);
        await app.waitPainted(10, 10, '1ターン目');
        assert.equal(await app.painted(30, 85), '自分:A4＠I4 100％ 普通 ');
        assert.equal(await app.text(ids.kFirstActionEdit), 'M1');
        assert.equal(await app.exists(ids.kLoadButton), false);
        assert.deepEqual(app.page.errors, []);
        await app.close();

        const refused = await openWith(path.join(root, 'tests/fixtures/no_turns.txt'));
        assert.deepEqual(await refused.closeNotice(), ['', '1ターン目がないため読み込めません']);
        assert.equal(await refused.exists(ids.kLoadButton), true);
        await refused.waitPainted(10, 10, '0ターン目');
        await refused.close();
        await s.close();
    } finally {
        await server.close();
    }
});

test('from file:// the page runs with no service worker and asks for no manifest', async () => {
    const s = await ProgramRun.open(browser(), siteUrl);
    const logged = [];
    browser().on((m) => {
        if (m.sessionId === s.page.sessionId && m.method === 'Log.entryAdded') logged.push(m.params.entry.text);
    });
    await s.page.send('Log.enable');
    await s.page.send('Page.reload');
    await s.page.waitFor('document.querySelector("#panel-texts p")?.textContent === "0ターン目"');
    await s.page.evaluate('new Promise((r) => setTimeout(r, 500))');
    assert.equal(await s.page.evaluate('document.querySelector("link[rel=manifest]")'), null);
    assert.equal(await s.page.evaluate('navigator.serviceWorker?.controller ?? null'), null);
    assert.deepEqual(logged, []);
    assert.deepEqual(s.page.errors, []);
    await s.close();
});

