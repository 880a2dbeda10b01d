// Time to the first painted frame of the web page in headless Chromium, and to the program
// ready for input, against two yardsticks timed the same way:
//   node bench/web_first_frame.js SITE-DIR RUNS
//   - a static page: the entry screen's controls at the same places, its panel texts and the
//     same style and fonts, written out from the running page, without the program: the floor
//     for any page that shows this window, and ready for input once shown;
//   - a blank page.
// Each load opens a new tab and reads, from the page's own clock, when the frame after its
// first painted one began (the "battlenote-first-frame" mark; the yardsticks mark the frame
// after their first). Ready: the first pick button is pressed as soon as it is in the page, and
// the time is when the frame after the one showing the press acted on began. Over http from
// 127.0.0.1, cold (each load in a fresh browser context: no cache, no service worker) and warm
// (the page from its service worker after a first visit, the yardsticks from the HTTP cache);
// and from file://, against the blank page. Loads of the three alternate. Prints the medians in
// milliseconds and the ratios.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { Browser } = require('../tests/web/chromium.js');
const { serveSite } = require('../tests/web/site_server.js');

const MARK = `new Promise((resolve) => {
    const seen = () => performance.getEntriesByName(NAME, 'mark')[0];
    if (seen()) { resolve(seen().startTime); return; }
    new PerformanceObserver((list, observer) => {
        if (seen()) { observer.disconnect(); resolve(seen().startTime); }
    }).observe({ type: 'mark', buffered: true });
})`;

const FRAME_MARK = (name) => `<script>requestAnimationFrame(() => requestAnimationFrame(() => ` +
    `performance.mark(${JSON.stringify(name)})));</script>`;

// Presses the first pick button the moment it is in the page with its caption, and marks the
// frame after the one that shows the press acted on. A second press takes the pick back, so
// that the page leaves no unsaved work (and no recovery copy for the next load to offer).
const PRESS = `new MutationObserver((changes, observer) => {
    const button = document.querySelector('#window button[data-id="1100"]');
    if (!button || !button.textContent) return;
    observer.disconnect();
    const caption = button.textContent;
    new MutationObserver((changes, observer) => {
        if (button.textContent === caption) return;
        observer.disconnect();
        requestAnimationFrame(() => requestAnimationFrame(() => {
            performance.mark('battlenote-pressed');
            button.click();
        }));
    }).observe(button, { childList: true, characterData: true, subtree: true });
    button.click();
}).observe(document, { childList: true, subtree: true });`;

// The first frame of a page, and with ready, also the time its first press was acted on.
async function firstFrame(browser, url, name, context, ready = false) {
    const { targetId } = await browser.send('Target.createTarget',
        context ? { url: 'about:blank', browserContextId: context } : { url: 'about:blank' });
    const page = await browser.attach(targetId);
    if (ready) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: PRESS });
    await page.send('Page.navigate', { url });
    const mark = (name) => page.evaluate(MARK.replace(/NAME/g, JSON.stringify(name))).catch(async () => {
        // The page may not have its document yet: ask again once it has.
        await page.waitFor('document.readyState !== "loading"');
        return page.evaluate(MARK.replace(/NAME/g, JSON.stringify(name)));
    });
    const ms = await mark(name);
    const pressed = ready ? await mark('battlenote-pressed') : null;
    // Where the time to the first press went: the page's scripts run and the module ready, the
    // program's start ended.
    const split = ready ? { module: await mark('battlenote-module-ready'), started: await mark('battlenote-started') } : null;
    if (ready) await page.waitFor('document.querySelector(\'#window button[data-id="1100"]\').textContent === "控"');
    await page.close();
    return ready ? { ms, pressed, ...split } : ms;
}

// A load after a first visit, in the browser's default context.
function warmFrame(browser, url, name, ready) {
    return firstFrame(browser, url, name, undefined, ready);
}

// A first load in a browser context of its own: nothing cached, no service worker.
async function coldFrame(browser, url, name, ready) {
    const { browserContextId } = await browser.send('Target.createBrowserContext');
    try {
        return await firstFrame(browser, url, name, browserContextId, ready);
    } finally {
        await browser.send('Target.disposeBrowserContext', { browserContextId });
    }
}

function median(values) {
    const v = [...values].sort((a, b) => a - b);
    const m = Math.floor(v.length / 2);
    return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The entry screen as the page shows it, written out as a page of its own without the program:
// the same style sheet, the controls with their places, the panel's texts where it paints them.
async function staticPage(browser, url) {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitFor('document.querySelector("#panel-texts p")');
    const body = await page.evaluate(`(() => {
        const fit = document.getElementById('fit');
        const stage = document.getElementById('stage');
        const texts = Array.from(document.querySelectorAll('#panel-texts p'), (p) =>
            '<span style="position:absolute;left:' + p.dataset.x + 'px;top:' + p.dataset.y +
            'px;background:#fff;white-space:pre">' + p.textContent + '</span>').join('');
        const controls = Array.from(document.querySelectorAll('#window [data-id]'), (e) => e.outerHTML).join('');
        return '<div id="fit" class="fit" style="' + fit.style.cssText + '"><div id="stage" class="stage" style="' +
            stage.style.cssText + '"><div id="window" class="window">' + texts + controls + '</div>' +
            document.querySelector('.player-file').outerHTML + '</div></div>' +
            Array.from(document.querySelectorAll('dialog'), (d) => d.outerHTML).join('');
    })()`);
    await page.close();
    return '<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8">' +
        '<meta name="viewport" content="width=device-width, initial-scale=1"><title>たいせんき</title>' +
        '<link rel="stylesheet" href="battlenote.css"></head><body>' + body +
        FRAME_MARK('static-first-frame') + '</body></html>';
}

(async () => {
    const site = path.resolve(process.argv[2]);
    const runs = Number(process.argv[3] || 15);
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'battlenote-web-bench-'));
    const yardsticks = path.join(work, 'yardsticks');
    fs.mkdirSync(yardsticks);
    fs.copyFileSync(path.join(site, 'battlenote.css'), path.join(yardsticks, 'battlenote.css'));
    fs.writeFileSync(path.join(yardsticks, 'blank.html'), '<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8">' +
        '<title>blank</title></head><body>' + FRAME_MARK('blank-first-frame') + '</body></html>');
    const browser = await Browser.launch(work);
    // The yardsticks on an origin of their own, so that the page's service worker never sees
    // them; cacheable, as a static host's files are.
    const server = await serveSite(site);
    const other = await serveSite(yardsticks, {}, { 'Cache-Control': 'max-age=3600' });
    try {
        fs.writeFileSync(path.join(yardsticks, 'static.html'), await staticPage(browser, server.base + 'index.html'));
        const pages = {
            http: [server.base + 'index.html', 'battlenote-first-frame'],
            static: [other.base + 'static.html', 'static-first-frame'],
            blank: [other.base + 'blank.html', 'blank-first-frame'],
            file: [pathToFileURL(path.join(site, 'index.html')).href, 'battlenote-first-frame'],
            fileBlank: [pathToFileURL(path.join(yardsticks, 'blank.html')).href, 'blank-first-frame'],
        };
        const times = { cold: {}, warm: {}, file: {} };
        const time = async (kind, key, measure) => {
            const [url, mark] = pages[key];
            if (key !== 'http') {
                (times[kind][key] ??= []).push(await measure(browser, url, mark));
                return;
            }
            const { ms, pressed, module, started } = await measure(browser, url, mark, true);
            (times[kind][key] ??= []).push(ms);
            (times[kind].ready ??= []).push(pressed);
            (times[kind].module ??= []).push(module);
            (times[kind].started ??= []).push(started);
        };
        // A first visit of each in the default context: the page's service worker keeps its
        // files, the yardsticks enter the HTTP cache; the file:// pages are read once.
        for (const key of Object.keys(pages)) await firstFrame(browser, ...pages[key]);
        const page = await browser.newPage();
        await page.goto(pages.http[0]);
        await page.waitFor('navigator.serviceWorker.controller !== null');
        await page.close();
        for (let i = 0; i < runs; ++i) {
            for (const key of ['http', 'static', 'blank']) await time('cold', key, coldFrame);
            for (const key of ['http', 'static', 'blank']) await time('warm', key, warmFrame);
            await time('file', 'file', firstFrame);
            await time('file', 'fileBlank', firstFrame);
        }
        const m = (kind, key) => median(times[kind][key]);
        for (const kind of ['cold', 'warm']) {
            console.log(`${kind}: page ${m(kind, 'http').toFixed(1)} ms (ready for input ${m(kind, 'ready').toFixed(1)} ms), ` +
                `static page ${m(kind, 'static').toFixed(1)} ms, blank page ${m(kind, 'blank').toFixed(1)} ms (medians of ${runs})`);
            console.log(`  ${kind} start: the page's scripts run and the module ready ${m(kind, 'module').toFixed(1)} ms, ` +
                `the program's start ended ${m(kind, 'started').toFixed(1)} ms`);
        }
        console.log(`file://: page ${m('file', 'file').toFixed(1)} ms, blank page ${m('file', 'fileBlank').toFixed(1)} ms`);
        for (const kind of ['cold', 'warm']) {
            console.log(`web_first_frame_ratio_static_${kind} ${(m(kind, 'http') / m(kind, 'static')).toFixed(3)}`);
            console.log(`web_first_frame_ratio_blank_${kind} ${(m(kind, 'http') / m(kind, 'blank')).toFixed(3)}`);
            console.log(`web_ready_ratio_static_${kind} ${(m(kind, 'ready') / m(kind, 'static')).toFixed(3)}`);
        }
        console.log(`web_first_frame_ratio ${(m('file', 'file') / m('file', 'fileBlank')).toFixed(3)}`);
    } finally {
        await server.close();
        await other.close();
        await browser.close();
        fs.rmSync(work, { recursive: true, force: true });
    }
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
