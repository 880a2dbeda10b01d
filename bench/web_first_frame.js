// Time to the first painted frame of the web page in headless Chromium, against a blank page
// timed the same way:  node bench/web_first_frame.js SITE-DIR RUNS
// Each run opens a new tab from file:// and reads, from the page's own clock, when the frame
// after its first painted one began (the page's "battlenote-first-frame" mark; the blank page
// marks the frame after its first). Runs of the two alternate. Prints the medians in
// milliseconds and their ratio.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { Browser } = require('../tests/web/chromium.js');

const MARK = `new Promise((resolve) => {
    const seen = () => performance.getEntriesByName(NAME, 'mark')[0];
    if (seen()) { resolve(seen().startTime); return; }
    new PerformanceObserver((list, observer) => {
        if (seen()) { observer.disconnect(); resolve(seen().startTime); }
    }).observe({ type: 'mark', buffered: true });
})`;

async function firstFrame(browser, url, name) {
    const page = await browser.newPage();
    await page.send('Page.navigate', { url });
    const ms = await page.evaluate(MARK.replace(/NAME/g, JSON.stringify(name))).catch(async () => {
        // The page may not have its document yet: ask again once it has.
        await page.waitFor('document.readyState !== "loading"');
        return page.evaluate(MARK.replace(/NAME/g, JSON.stringify(name)));
    });
    await page.close();
    return ms;
}

function median(values) {
    const v = [...values].sort((a, b) => a - b);
    const m = Math.floor(v.length / 2);
    return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

(async () => {
    const site = path.resolve(process.argv[2]);
    const runs = Number(process.argv[3] || 15);
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'battlenote-web-bench-'));
    const blank = path.join(work, 'blank.html');
    fs.writeFileSync(blank, '<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8"><title>blank</title></head>' +
        '<body><script>requestAnimationFrame(() => requestAnimationFrame(() => ' +
        'performance.mark("blank-first-frame")));</script></body></html>');
    const browser = await Browser.launch(work);
    try {
        const app = pathToFileURL(path.join(site, 'index.html')).href;
        const bare = pathToFileURL(blank).href;
        await firstFrame(browser, app, 'battlenote-first-frame');
        await firstFrame(browser, bare, 'blank-first-frame');
        const times = { app: [], blank: [] };
        for (let i = 0; i < runs; ++i) {
            times.app.push(await firstFrame(browser, app, 'battlenote-first-frame'));
            times.blank.push(await firstFrame(browser, bare, 'blank-first-frame'));
        }
        const a = median(times.app);
        const b = median(times.blank);
        console.log(`medians: page ${a.toFixed(1)} ms, blank page ${b.toFixed(1)} ms`);
        console.log(`web_first_frame_ratio ${(a / b).toFixed(3)}`);
    } finally {
        await browser.close();
        fs.rmSync(work, { recursive: true, force: true });
    }
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
