// How soon the converter's index page shows its first screen in headless Chromium, for a large
// archive against a small one, loads alternated in one run:
//   node bench/index_first_screen.js SMALL-SITE LARGE-SITE RUNS
// Each load opens index.html from file:// in a new tab and reads, from the page's own clock, its
// first contentful paint and the end of its load event (the whole page parsed, laid out and its
// script run). Prints the medians in milliseconds and the large archive's ratios to the small's.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { Browser } = require('../tests/web/chromium.js');

const TIMES = `new Promise((resolve) => {
    const read = () => {
        const paint = performance.getEntriesByName('first-contentful-paint')[0];
        const load = performance.getEntriesByType('navigation')[0];
        if (paint && load && load.loadEventEnd > 0) resolve({ paint: paint.startTime, load: load.loadEventEnd });
        else setTimeout(read, 5);
    };
    read();
})`;

async function load(browser, url) {
    const page = await browser.newPage();
    await page.send('Page.navigate', { url });
    await page.waitFor('document.readyState === "complete"', 120000);
    const times = await page.evaluate(TIMES);
    await page.close();
    return times;
}

function median(values) {
    const v = [...values].sort((a, b) => a - b);
    const m = Math.floor(v.length / 2);
    return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

async function main() {
    const [small, large, runsText] = process.argv.slice(2);
    const runs = Number(runsText || 9);
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'battlenote-index-bench-'));
    const browser = await Browser.launch(work);
    try {
        const sites = { small, large };
        const seen = { small: [], large: [] };
        // A first load of each warms the browser's own start-up out of the figures.
        for (const name of ['small', 'large']) await load(browser, pathToFileURL(path.join(sites[name], 'index.html')).href);
        for (let r = 0; r < runs; ++r) {
            for (const name of ['small', 'large']) {
                seen[name].push(await load(browser, pathToFileURL(path.join(sites[name], 'index.html')).href));
            }
        }
        const figure = {};
        for (const name of ['small', 'large']) {
            figure[name] = {
                paint: median(seen[name].map((t) => t.paint)),
                load: median(seen[name].map((t) => t.load)),
                bytes: fs.statSync(path.join(sites[name], 'index.html')).size,
            };
            console.log(`${name}: index.html ${figure[name].bytes} bytes, first contentful paint ` +
                `${figure[name].paint.toFixed(1)} ms, load ${figure[name].load.toFixed(1)} ms (medians of ${runs})`);
        }
        console.log(`index_first_paint_ratio ${(figure.large.paint / figure.small.paint).toFixed(2)}`);
        console.log(`index_load_ratio ${(figure.large.load / figure.small.load).toFixed(2)}`);
    } finally {
        await browser.close();
        fs.rmSync(work, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
