// The converter's index page as a reader uses it in headless Chromium: texts decoded, the
// statistics sorted by clicking their column headings, the counts leading to their lists, and
// nothing run or built from a name that looks like markup.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Browser } = require('./web/chromium.js');

const CONVERT = process.env.BATTLENOTE_CONVERT;
const FIXTURES = path.join(__dirname, 'fixtures');

// Every occurrence of a name in a Shift_JIS log replaced by another (ASCII on both sides).
function renamed(log, from, to) {
    return Buffer.from(log.toString('latin1').split(from).join(to), 'latin1');
}

test('the index page in a browser', { skip: !CONVERT && 'no converter given' }, async () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'battlenote-index-'));
    const browser = await Browser.launch(work);
    try {
        const example = fs.readFileSync(path.join(FIXTURES, 'example.txt'));
        const hostile = '<img src=x onerror="window.injected=1">';
        const inputs = path.join(work, 'in');
        fs.mkdirSync(inputs);
        fs.writeFileSync(path.join(inputs, '試合1.txt'), example);
        fs.writeFileSync(path.join(inputs, '試合2.txt'), renamed(example, 'B3', hostile));
        fs.copyFileSync(path.join(FIXTURES, 'hand_edited.txt'), path.join(inputs, '試合10.txt'));
        fs.writeFileSync(path.join(inputs, '<b>x.txt'), renamed(example, 'B0', '<b>B0</b>'));
        const names = fs.readdirSync(inputs).map((n) => path.join(inputs, n));
        execFileSync(CONVERT, ['--to', 'html', '--index', '--out-dir', path.join(work, 'site'), ...names]);

        const page = await browser.newPage();
        await page.goto('file://' + path.join(work, 'site', 'index.html'));
        assert.deepStrictEqual(page.errors, []);
        assert.strictEqual(await page.evaluate('document.title'), '対戦ログ一覧');
        // The rows in natural order, each link under its page's name.
        assert.deepStrictEqual(await page.evaluate(
            `[...document.querySelectorAll('table')[0].querySelectorAll('a')].map((a) => a.textContent)`),
            ['<b>x.html', '試合1.html', '試合2.html', '試合10.html']);
        // Names that look like markup are texts: nothing ran, no element was made of them.
        assert.strictEqual(await page.evaluate('window.injected'), undefined);
        assert.strictEqual(await page.evaluate(`document.querySelectorAll('img, b').length`), 0);
        assert.ok((await page.evaluate('document.body.textContent')).includes(hostile));

        // The opponents' creatures: name, then three counts each with its share.
        const table = `document.querySelectorAll('table.stats')[0]`;
        const column = (c) => page.evaluate(
            `[...${table}.tBodies[0].rows].map((r) => r.cells[${c}].textContent)`);
        const numbers = async (c) => (await column(c)).map((t) => parseFloat(t));
        const descending = (list) => list.every((v, i) => i === 0 || list[i - 1] >= v);
        const ascending = (list) => list.every((v, i) => i === 0 || list[i - 1] <= v);
        const heading = (c) => `${table}.tHead.rows[0].cells[${c}]`;
        const shown = await column(0);
        assert.ok(shown.includes(hostile) && shown.includes('オオキノコ'), shown.join(' | '));

        // A count column: largest first, then the other way on a second click.
        for (const c of [3, 6, 4]) {
            await page.click(heading(c));
            const first = await numbers(c);
            assert.ok(descending(first), `column ${c}: ${first}`);
            assert.ok(first[0] > first[first.length - 1], `column ${c} should differ: ${first}`);
            assert.strictEqual(await page.evaluate(`${heading(c)}.getAttribute('aria-sort')`), 'descending');
            await page.click(heading(c));
            assert.ok(ascending(await numbers(c)), `column ${c} reversed`);
        }
        // The names: in the order of their Shift_JIS bytes (ASCII before katakana), reversed on
        // a second click.
        await page.click(heading(0));
        const byName = await column(0);
        assert.deepStrictEqual(byName.slice(0, 3), ['<b>B0</b>', hostile, 'B0']);
        assert.strictEqual(byName[byName.length - 1], 'ユメクイ');
        await page.click(heading(0));
        assert.deepStrictEqual(await column(0), [...byName].reverse());
        // The keyboard sorts as well.
        await page.evaluate(`${heading(1)}.focus()`);
        await page.key('Enter');
        assert.ok(descending(await numbers(1)));

        // A count leads to the list of its matches.
        const link = `[...${table}.querySelectorAll('a')].find((a) => a.closest('tr').cells[0].textContent === 'B3' && a.closest('td').cellIndex === 3)`;
        assert.strictEqual(await page.evaluate(`${link}.textContent`), '2');
        await page.click(link);
        await page.waitFor(`location.hash === '#' + ${link}.getAttribute('href').slice(1)`);
        const list = await page.evaluate(`[...document.querySelector(location.hash).nextElementSibling.querySelectorAll('a')].map((a) => a.textContent)`);
        assert.deepStrictEqual(list, ['<b>x.html', '試合1.html']);
        assert.deepStrictEqual(page.errors, []);
    } finally {
        await browser.close();
        fs.rmSync(work, { recursive: true, force: true });
    }
});
