// The entry screen in the page itself, in headless Chromium: before the program has run (its
// module's request held back by the server, or no script run at all) the page shows the entry
// screen as the running program shows it, every control named for screen readers; what the user
// types and presses before the program runs is there once it runs, and saved; player.txt kept
// by the browser fills the fields the user left alone. Screenshots stay in the test output.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { ProgramRun, browserForTests, site, output } = require('./program_run.js');
const ids = require('./control_ids.js');
const { serveSite } = require('./site_server.js');
const { sjis, unsjis } = require('./example_match.js');

const browser = browserForTests('first-frame');

// What the window shows, control by control: kind, place, size, caption or text, Tab stop,
// name, in the order of the page.
function controlsShown(page) {
    return page.evaluate(`[...document.querySelectorAll('#window [data-id]')].filter((e) => !e.hidden).map((e) => {
        const area = document.getElementById('window').getBoundingClientRect();
        const r = e.getBoundingClientRect();
        const scale = area.width / 800;
        return [e.dataset.id, e.tagName, Math.round((r.left - area.left) / scale), Math.round((r.top - area.top) / scale),
                Math.round(r.width / scale), Math.round(r.height / scale), e.tagName === 'BUTTON' ? e.textContent : e.value,
                e.tabIndex, e.getAttribute('aria-label')];
    })`);
}

// The number of pixels of either of two screenshots of the same size that the other shows
// nowhere within a pixel of the same place, compared in a page of the browser. Texts and edges
// drawn on the canvas and on the page are placed and smoothed a little apart (up to about 48
// levels, a pixel at a scale below 1); a text or a border missing or moved differs by far more.
async function differingPixels(a, b) {
    const page = await browser().newPage();
    const count = await page.evaluate(`(async () => {
        const pixels = async (png) => {
            const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
            const canvas = new OffscreenCanvas(image.width, image.height);
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            return { width: image.width, height: image.height,
                     data: context.getImageData(0, 0, image.width, image.height).data };
        };
        const [x, y] = await Promise.all([${JSON.stringify(a)}, ${JSON.stringify(b)}].map(pixels));
        if (x.width !== y.width || x.height !== y.height) return Infinity;
        const near = (from, to, i, j) => Math.max(Math.abs(from.data[i] - to.data[j]),
            Math.abs(from.data[i + 1] - to.data[j + 1]), Math.abs(from.data[i + 2] - to.data[j + 2])) <= 64;
        const shownNear = (from, to, px, py) => {
            for (let dy = -1; dy <= 1; ++dy) {
                for (let dx = -1; dx <= 1; ++dx) {
                    const qx = px + dx;
                    const qy = py + dy;
                    if (qx < 0 || qy < 0 || qx >= to.width || qy >= to.height) continue;
                    if (near(from, to, (py * from.width + px) * 4, (qy * to.width + qx) * 4)) return true;
                }
            }
            return false;
        };
        let differing = 0;
        for (let py = 0; py < x.height; ++py) {
            for (let px = 0; px < x.width; ++px) {
                if (!shownNear(x, y, px, py) || !shownNear(y, x, px, py)) ++differing;
            }
        }
        return differing;
    })()`);
    await page.close();
    return count;
}

// The page's title, the window's name and the player.txt bar, which the start gives as well.
const AROUND_THE_WINDOW = `JSON.stringify([document.title, document.getElementById('window').getAttribute('aria-label'),
    document.getElementById('player-state').textContent, document.getElementById('player-forget').disabled])`;

async function screenshot(page, name) {
    const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
    fs.mkdirSync(path.join(output, 'first-frame'), { recursive: true });
    fs.writeFileSync(path.join(output, 'first-frame', name), Buffer.from(data, 'base64'));
    return data;
}

// Opens the page from server, whose module is held back, and waits until the page's scripts
// have run: the program has not.
async function openHeld(server, page) {
    await page.send('Page.navigate', { url: server.base + 'index.html' });
    await page.waitFor('globalThis.battlenotePage && document.fonts.status === "loaded"');
    await page.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
    assert.equal(await page.evaluate('Module.calledRun === true'), false, 'the program has not run');
    return page;
}

test('the first frame holds the entry screen as the running program shows it', async () => {
    for (const [dark, viewport] of [[false, { width: 1024, height: 768, touch: true }], [true, { width: 768, height: 1024, touch: true }]]) {
        const server = await serveSite(site, {}, {}, ['battlenote.wasm']);
        try {
            const page = await browser().newPage(viewport);
            await openHeld(server, page);
            await page.setColours({ dark });
            const name = `${viewport.width}x${viewport.height}${dark ? '_dark' : ''}`;
            const before = await screenshot(page, `${name}_before_the_program.png`);
            const held = await controlsShown(page);
            const status = await page.evaluate('document.getElementById("panel-status").textContent');
            const around = await page.evaluate(AROUND_THE_WINDOW);

            server.release();
            const s = new ProgramRun(browser(), page);
            await s.started();
            await s.canvasShown();
            await page.evaluate('document.activeElement.blur()');
            await page.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
            const after = await screenshot(page, `${name}_running.png`);
            // The same controls at the same places with the same captions and names.
            assert.deepEqual(held, await controlsShown(page), name);
            assert.equal(held.length, 35);
            assert.equal(status, await page.evaluate('document.getElementById("panel-status").textContent'));
            assert.equal(around, await page.evaluate(AROUND_THE_WINDOW));
            // The panel's texts held by the page stand where the program paints them.
            const differing = await differingPixels(before, after);
            assert.ok(differing < 20, `${name}: ${differing} pixels differ`);
            assert.deepEqual(page.errors, []);
            await page.close();
        } finally {
            await server.close();
        }
    }
});

test('with no script run at all the page shows the entry screen with every control named', async () => {
    const server = await serveSite(site);
    try {
        const page = await browser().newPage({ width: 1280, height: 800, touch: true });
        await page.send('Emulation.setScriptExecutionDisabled', { value: true });
        await page.send('Page.navigate', { url: server.base + 'index.html' });
        await new Promise((r) => setTimeout(r, 500));
        await screenshot(page, 'no_script.png');
        const { nodes } = await page.send('Accessibility.getFullAXTree');
        const named = nodes.filter((n) => !n.ignored && ['textbox', 'button'].includes(n.role?.value))
            .map((n) => n.name?.value ?? '');
        // 30 edits and the 14 buttons of the window, the bar's two buttons and the dialogs' own
        // are none of these until shown; every one has its name.
        assert.ok(named.includes('自分の名前') && named.includes('相手の6匹目') && named.includes('選出コメント') &&
                  named.includes('自分の1匹目を選出: 控え') && named.includes('相手の1匹目を先発に: 先発'), named.join(', '));
        assert.deepEqual(named.filter((n) => n.trim() === ''), []);
        const status = nodes.find((n) => !n.ignored && n.role?.value === 'status');
        assert.ok(status, 'the live region is there');
        await page.close();
    } finally {
        await server.close();
    }
});

// player.txt as the browser keeps it (the page's local storage, one character a byte).
function keptPlayerFile() {
    let lines = 'たろう\n';
    for (const [k, name] of ['いぬ', 'ねこ', 'とり', 'さかな', 'うま', 'くま'].entries()) {
        lines += `${name}\n持ち物${k}\n`;
        for (let j = 1; j <= 4; ++j) lines += `${name}の技${j}\n`;
    }
    return String.fromCharCode(...sjis(lines));
}

test('typing and presses before the program runs stay, count and are saved; player.txt fills the rest', async () => {
    const held = await serveSite(site, { 'blank.html': '<!DOCTYPE html><title>blank</title>' }, {}, ['battlenote.wasm']);
    try {
        // player.txt kept by an earlier visit.
        const page = await browser().newPage({ width: 1024, height: 768, touch: true });
        await page.goto(held.base + 'blank.html');
        await page.evaluate(`localStorage.setItem('battlenote:player.txt', ${JSON.stringify(keptPlayerFile())})`);
        await openHeld(held, page);
        const s = new ProgramRun(browser(), page);
        // Typed into the player's name (which player.txt would fill), a creature of the
        // opponent's and the comment; three picks and a lead pressed, before the program runs.
        await s.type(ids.kSelfPlayerEdit, 'はなこ');
        await s.type(ids.kOpponentNameEdit, 'しか');
        await s.type(ids.kCommentEdit, '先に\n打つ');
        for (const id of [ids.kPickButton + 2, ids.kPickButton, ids.kPickButton + 5, ids.kLeadButton + 2]) await s.tap(id);
        assert.equal(await s.text(ids.kPickButton + 2), '控');

        held.release();
        await s.started();
        await page.waitFor(`${s.control(ids.kPickButton + 5)}.textContent === '３'`);
        assert.deepEqual(await Promise.all([ids.kPickButton + 2, ids.kPickButton, ids.kPickButton + 5,
            ids.kPickButton + 1].map((id) => s.text(id))), ['１', '２', '３', '控']);
        assert.equal(await s.text(ids.kLeadButton + 2), '先発');
        assert.equal(await s.text(ids.kLeadButton), '');
        assert.equal(await s.text(ids.kSelfPlayerEdit), 'はなこ');
        assert.equal(await s.text(ids.kOpponentNameEdit), 'しか');
        assert.equal(await s.text(ids.kCommentEdit), '先に\n打つ');
        // The fields the user left alone are player.txt's.
        assert.equal(await s.text(ids.kSelfNameEdit), 'いぬ');
        assert.equal(await s.text(ids.kSelfItemEdit + 5), '持ち物5');

        // What was typed before the program ran is unsaved work: the recovery copy keeps it.
        await page.waitFor(`Object.keys(localStorage).some((k) => k.startsWith('battlenote:copy:') &&
            localStorage.getItem(k).includes(${JSON.stringify(String.fromCharCode(...sjis('はなこ')))}))`, 5000);

        await s.click(ids.kStartButton);
        await s.waitPainted(10, 10, '1ターン目');
        const saved = await s.save(ids.kSaveTextButton, 'early');
        const text = unsjis(saved.bytes);
        assert.match(text, /はなこ/);
        assert.match(text, /しか/);
        assert.match(text, /先に\r\n打つ/);
        assert.match(text, /とり/);
        assert.deepEqual(page.errors, []);
        await page.close();
    } finally {
        await held.close();
    }
});
