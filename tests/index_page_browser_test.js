// The converter's index page as a reader uses it in headless Chromium: texts decoded, the rows
// and the statistics sorted by clicking their column headings and by the keyboard, the counts
// leading to their lists on pages of their own, the pages of rows of a large archive, the page
// without scripts, the drawings legible in light and dark colours, and nothing run, built or
// turned around by a name that looks like markup or holds a bidirectional control.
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
const RLO = '\u202E';

// Every occurrence of a name in a Shift_JIS log replaced by another (ASCII on both sides).
function renamed(log, from, to) {
    return Buffer.from(log.toString('latin1').split(from).join(to), 'latin1');
}

// The example log with another opponent (the player's name between ＜ and ＞).
function opponent(log, name) {
    return renamed(log, '\x81\x83Q\x81\x84', `\x81\x83${name}\x81\x84`);
}

// Converts the logs of a folder into site/ with an index, dates read in UTC.
function convertAll(work, inputs, extra = []) {
    const names = fs.readdirSync(inputs).map((n) => path.join(inputs, n));
    const site = path.join(work, 'site');
    execFileSync(CONVERT, ['--to', 'html', '--index', '--out-dir', site, ...extra, ...names],
        { env: { ...process.env, TZ: 'UTC0' }, maxBuffer: 1 << 24 });
    return site;
}

async function clickInView(page, expression) {
    await page.evaluate(`(${expression}).scrollIntoView({ block: 'center' })`);
    await page.click(expression);
}

const descending = (list) => list.every((v, i) => i === 0 || list[i - 1] >= v);
const ascending = (list) => list.every((v, i) => i === 0 || list[i - 1] <= v);

test('the index page in a browser', { skip: !CONVERT && 'no converter given' }, async () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'battlenote-index-'));
    const browser = await Browser.launch(work);
    try {
        const example = fs.readFileSync(path.join(FIXTURES, 'example.txt'));
        const hostile = '<img src=x onerror="window.injected=1">';
        const inputs = path.join(work, 'in');
        fs.mkdirSync(inputs);
        // Each file's time, out of the order of the names.
        const files = [
            ['試合1.txt', example, '2026-05-03T10:00:00Z'],
            ['試合2.txt', opponent(renamed(example, 'B3', hostile), 'Z'), '2026-05-01T08:30:00Z'],
            ['試合10.txt', fs.readFileSync(path.join(FIXTURES, 'hand_edited.txt')), '2026-05-04T23:59:00Z'],
            ['<b>x.txt', renamed(example, 'B0', '<b>B0</b>'), '2026-05-02T12:00:00Z'],
            [`rtl${RLO}txt.exe.txt`, opponent(example, 'M'), '2026-04-30T00:00:00Z'],
        ];
        for (const [name, bytes, time] of files) {
            fs.writeFileSync(path.join(inputs, name), bytes);
            fs.utimesSync(path.join(inputs, name), new Date(time), new Date(time));
        }
        const site = convertAll(work, inputs);

        const page = await browser.newPage();
        await page.goto('file://' + path.join(site, 'index.html'));
        assert.deepStrictEqual(page.errors, []);
        assert.strictEqual(await page.evaluate('document.title'), '対戦ログ一覧');
        assert.strictEqual(await page.evaluate(`document.querySelector('meta[name=viewport]').content`),
            'width=device-width, initial-scale=1');

        // The rows in natural order, each link under its page's name, every name isolated; a
        // bidirectional control shows as a mark and acts on nothing.
        const rows = `document.querySelector('table.rows')`;
        const links = () => page.evaluate(`[...${rows}.tBodies[0].querySelectorAll('a')].map((a) => a.textContent)`);
        const byName = ['<b>x.html', 'rtl⟨U+202E⟩txt.exe.html', '試合1.html', '試合2.html', '試合10.html'];
        assert.deepStrictEqual(await links(), byName);
        assert.strictEqual(await page.evaluate(`document.body.textContent.includes('${RLO}')`), false);
        assert.strictEqual(await page.evaluate(
            `[...${rows}.tBodies[0].rows].every((r) => [...r.cells].slice(1, 8).every((c) => c.firstElementChild && (c.firstElementChild.tagName === 'BDI' || c.firstElementChild.firstElementChild.tagName === 'BDI')))`), true);
        // Names that look like markup are texts: nothing ran, no element was made of them.
        assert.strictEqual(await page.evaluate('window.injected'), undefined);
        assert.strictEqual(await page.evaluate(`document.querySelectorAll('img, b').length`), 0);
        assert.ok((await page.evaluate('document.body.textContent')).includes(hostile));

        // The rows sorted by each sortable heading, by click and again the other way; ties keep
        // the order of the names.
        const heading = (k) => `${rows}.querySelector('th[data-k=${k}]')`;
        const sortCases = [
            // date: newest first, then oldest first
            ['d', 'descending', ['試合10.html', '試合1.html', '<b>x.html', '試合2.html', 'rtl⟨U+202E⟩txt.exe.html'],
                ['rtl⟨U+202E⟩txt.exe.html', '試合2.html', '<b>x.html', '試合1.html', '試合10.html']],
            // opponent: M, Q, Q, Z, じろう; then the other way (Q's two still by name)
            ['p', 'ascending', ['rtl⟨U+202E⟩txt.exe.html', '<b>x.html', '試合1.html', '試合2.html', '試合10.html'],
                ['試合10.html', '試合2.html', '<b>x.html', '試合1.html', 'rtl⟨U+202E⟩txt.exe.html']],
            // turns: every match has 2, so the order of the names decides both ways
            ['t', 'descending', byName, byName],
            ['n', 'ascending', byName, [...byName].reverse()],
        ];
        for (const [k, order, first, second] of sortCases) {
            await clickInView(page, heading(k));
            assert.deepStrictEqual(await links(), first, `rows by ${k}`);
            assert.strictEqual(await page.evaluate(`${heading(k)}.getAttribute('aria-sort')`), order);
            await clickInView(page, heading(k));
            assert.deepStrictEqual(await links(), second, `rows by ${k}, the other way`);
        }
        // The keyboard sorts as well.
        await page.evaluate(`${heading('d')}.focus()`);
        await page.key('Enter');
        assert.deepStrictEqual(await links(), sortCases[0][2]);
        assert.strictEqual(await page.evaluate(`${heading('d')}.getAttribute('aria-sort')`), 'descending');

        // Dates as the file manager shows them (here in UTC), and a drawing with its words.
        const cells = (name) => page.evaluate(`[...${rows}.tBodies[0].rows].find((r) => r.cells[1].textContent === '${name}')`
            + `.cells[0].textContent`);
        assert.strictEqual(await cells('試合1.html'), '2026-05-03 10:00');
        assert.strictEqual(await page.evaluate(`[...${rows}.querySelectorAll('svg')].map((s) => s.getAttribute('aria-label'))[2]`),
            '自分 100→60％、相手 100→75％、2ターン');

        // The opponents' creatures: name, then three counts each with its share.
        const table = `document.querySelectorAll('table.stats')[0]`;
        const column = (c) => page.evaluate(
            `[...${table}.tBodies[0].rows].map((r) => r.cells[${c}].textContent)`);
        const numbers = async (c) => (await column(c)).map((t) => parseFloat(t));
        const statsHeading = (c) => `${table}.tHead.rows[0].cells[${c}]`;
        const shown = await column(0);
        assert.ok(shown.includes(hostile) && shown.includes('オオキノコ'), shown.join(' | '));

        // A count column: largest first, then the other way on a second click.
        for (const c of [3, 6, 4]) {
            await clickInView(page, statsHeading(c));
            const first = await numbers(c);
            assert.ok(descending(first), `column ${c}: ${first}`);
            assert.ok(first[0] > first[first.length - 1], `column ${c} should differ: ${first}`);
            assert.strictEqual(await page.evaluate(`${statsHeading(c)}.getAttribute('aria-sort')`), 'descending');
            await clickInView(page, statsHeading(c));
            assert.ok(ascending(await numbers(c)), `column ${c} reversed`);
        }
        // The names: in the order of their Shift_JIS bytes (ASCII before katakana), reversed on
        // a second click.
        await clickInView(page, statsHeading(0));
        const names = await column(0);
        assert.deepStrictEqual(names.slice(0, 3), ['<b>B0</b>', hostile, 'B0']);
        assert.strictEqual(names[names.length - 1], 'ユメクイ');
        await clickInView(page, statsHeading(0));
        assert.deepStrictEqual(await column(0), [...names].reverse());

        // A count leads to the list of its matches on a page of its own: each entry names the
        // date and the opponent, leads to the match's page and has its file name as its title.
        const link = `[...${table}.querySelectorAll('a')].find((a) => a.closest('tr').cells[0].textContent === 'B3' && a.closest('td').cellIndex === 3)`;
        assert.strictEqual(await page.evaluate(`${link}.textContent`), '3');
        await clickInView(page, link);
        await page.waitFor(`location.pathname.includes('/index/lists-') && document.readyState === 'complete'`);
        const list = await page.evaluate(`[...document.querySelector(decodeURIComponent(location.hash)).nextElementSibling.querySelectorAll('a')].map((a) => [a.textContent, a.title, a.href.slice(a.href.lastIndexOf('/') + 1)])`);
        assert.deepStrictEqual(list, [
            ['2026-05-02 12:00　Q', '<b>x.html', '%3Cb%3Ex.html'],
            ['2026-04-30 00:00　M', 'rtl⟨U+202E⟩txt.exe.html', 'rtl%E2%80%AEtxt.exe.html'],
            ['2026-05-03 10:00　Q', '試合1.html', '%E8%A9%A6%E5%90%881.html'],
        ]);
        assert.deepStrictEqual(page.errors, []);

        // Without scripts the page is whole: every row, every count a link to its list.
        const plain = await browser.newPage();
        await plain.send('Emulation.setScriptExecutionDisabled', { value: true });
        await plain.goto('file://' + path.join(site, 'index.html'));
        assert.deepStrictEqual(await plain.evaluate(`[...document.querySelector('table.rows').tBodies[0].querySelectorAll('a')].map((a) => a.textContent)`), byName);
        assert.ok(await plain.evaluate(`document.querySelectorAll('table.stats a[href^="index/lists-"]').length`) > 10);

        // The drawings' lines stand out from the page in light and dark colours (3:1, as
        // graphics need), and the two sides differ.
        const contrast = `(() => {
            const rgb = (c) => c.match(/[0-9.]+/g).slice(0, 3).map(Number);
            const lum = (c) => { const [r, g, b] = rgb(c).map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; }); return 0.2126 * r + 0.7152 * g + 0.0722 * b; };
            const probe = document.createElement('div'); probe.style.background = 'Canvas'; document.body.append(probe);
            const canvas = getComputedStyle(probe).backgroundColor; probe.remove();
            const ratio = (a, b) => { const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };
            const s = getComputedStyle(document.querySelector('svg path.s')).stroke;
            const o = getComputedStyle(document.querySelector('svg path.o')).stroke;
            return { s: ratio(s, canvas), o: ratio(o, canvas), differ: s !== o };
        })()`;
        for (const dark of [false, true]) {
            await page.setColours({ dark });
            await page.goto('file://' + path.join(site, 'index.html'));
            const seen = await page.evaluate(contrast);
            assert.ok(seen.s >= 3 && seen.o >= 3 && seen.differ, `${dark ? 'dark' : 'light'}: ${JSON.stringify(seen)}`);
        }
    } finally {
        await browser.close();
        fs.rmSync(work, { recursive: true, force: true });
    }
});

test('a large archive: the first rows on the index, the others on pages of their own', { skip: !CONVERT && 'no converter given' }, async () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'battlenote-index-'));
    const browser = await Browser.launch(work);
    try {
        const example = fs.readFileSync(path.join(FIXTURES, 'example.txt'));
        const inputs = path.join(work, 'in');
        fs.mkdirSync(inputs);
        const count = 230;
        for (let i = 1; i <= count; ++i) {
            fs.writeFileSync(path.join(inputs, `m${i}.txt`), opponent(example, `O${i % 70}`));
        }
        const site = convertAll(work, inputs);
        const page = await browser.newPage();
        await page.goto('file://' + path.join(site, 'index.html'));
        const rowLinks = `[...document.querySelector('table.rows').tBodies[0].querySelectorAll('a')].map((a) => a.textContent)`;
        const first = await page.evaluate(rowLinks);
        assert.deepStrictEqual([first.length, first[0], first[49]], [50, 'm1.html', 'm50.html']);
        // 70 opponents: the first 30 on the index, all of them a link away.
        assert.strictEqual(await page.evaluate(`document.querySelectorAll('table.stats')[2].tBodies[0].rows.length`), 30);
        await clickInView(page, `[...document.querySelectorAll('a')].find((a) => a.getAttribute('href') === 'index/table-3.html')`);
        await page.waitFor(`location.pathname.endsWith('/index/table-3.html') && document.readyState === 'complete'`);
        assert.strictEqual(await page.evaluate(`document.querySelector('table.stats').tBodies[0].rows.length`), 70);
        // Its counts lead to their lists, which lead back to the pages of the matches.
        await clickInView(page, `document.querySelector('table.stats').tBodies[0].rows[0].cells[1].querySelector('a')`);
        await page.waitFor(`location.pathname.includes('/index/lists-6-') && document.readyState === 'complete'`);
        const entry = await page.evaluate(`document.querySelector(decodeURIComponent(location.hash)).nextElementSibling.querySelector('a').href`);
        assert.ok(fs.existsSync(new URL(entry).pathname), entry);

        // The third page of rows, reached from the links under the first.
        await page.goto('file://' + path.join(site, 'index.html'));
        await clickInView(page, `[...document.querySelectorAll('nav a')].find((a) => a.textContent === '3')`);
        await page.waitFor(`location.pathname.endsWith('/index/rows-3.html') && document.readyState === 'complete'`);
        const third = await page.evaluate(rowLinks);
        assert.deepStrictEqual([third.length, third[0], third[49]], [50, 'm101.html', 'm150.html']);
        assert.strictEqual(await page.evaluate(`document.querySelector('nav [aria-current=page]').textContent`), '3');
        // The last page holds the rest.
        await clickInView(page, `[...document.querySelectorAll('nav a')].find((a) => a.textContent === '5')`);
        await page.waitFor(`location.pathname.endsWith('/index/rows-5.html') && document.readyState === 'complete'`);
        const last = await page.evaluate(rowLinks);
        assert.deepStrictEqual([last.length, last[0], last[29]], [30, 'm201.html', 'm230.html']);
        // Its rows lead to the matches' pages beside the index.
        await clickInView(page, `document.querySelector('table.rows').tBodies[0].querySelector('a')`);
        await page.waitFor(`location.pathname.endsWith('/site/m201.html') && document.readyState === 'complete'`);
        assert.deepStrictEqual(page.errors, []);
    } finally {
        await browser.close();
        fs.rmSync(work, { recursive: true, force: true });
    }
});
