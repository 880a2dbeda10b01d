// The window on tablet and phone screens (touch emulated, the page's viewport tag in force): at
// tablet sizes the whole window, the player.txt bar included, is on screen with no scrolling on
// both screens, and follows rotation; on a phone it fits the width, scrolls down where the
// height is short, and pinch zoom works. Screenshots of each size stay in the test output.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const { ProgramRun, browserForTests, siteUrl } = require('./program_run.js');
const ids = require('./control_ids.js');

const browser = browserForTests('screens');

// Where the page stands in its viewport: the scale of the window area, the page's scrolling
// room, and every shown control of the area and of the player.txt bar that lies outside.
function layout(s) {
    return s.page.evaluate(`(() => {
        const view = document.documentElement;
        const area = document.getElementById('window').getBoundingClientRect();
        const scale = area.width / 800;
        const outside = [];
        const moved = [];
        for (const e of document.querySelectorAll('#window [data-id], .player-file button, .player-file span')) {
            if (e.hidden) continue;
            const r = e.getBoundingClientRect();
            // Inside the area every control stands where the program put it, scaled.
            if (e.dataset.id && (Math.abs((r.left - area.left) / scale - parseFloat(e.style.left)) > 0.5 ||
                                 Math.abs((r.top - area.top) / scale - parseFloat(e.style.top)) > 0.5))
                moved.push(e.dataset.id);
            if (r.left < 0 || r.top < 0 || r.right > view.clientWidth + 0.5 || r.bottom > view.clientHeight + 0.5)
                outside.push((e.dataset.id || e.id || e.textContent) + ' at ' + [r.left, r.top, r.right, r.bottom].map(Math.round));
        }
        return {
            scale,
            moved,
            width: view.clientWidth,
            height: view.clientHeight,
            scrollX: view.scrollWidth - view.clientWidth,
            scrollY: view.scrollHeight - view.clientHeight,
            stage: document.getElementById('stage').offsetHeight,
            outside,
        };
    })()`);
}

// Turns or resizes the screen, and waits two frames: the page fits itself on the resize event.
async function resized(s, viewport) {
    await s.page.setViewport({ ...viewport, touch: true });
    await s.page.waitFor(`document.documentElement.clientWidth === ${viewport.width}`);
    await s.page.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
}

async function startMatch(s) {
    for (const id of [ids.kPickButton, ids.kPickButton + 1, ids.kPickButton + 2]) await s.tap(id);
    await s.tap(ids.kStartButton);
    await s.waitPainted(10, 10, '1ターン目');
}

test('at tablet sizes the whole window is on screen on both screens, and follows rotation', async () => {
    for (const [width, height, turned] of [[1280, 800], [1024, 768, [768, 1024]]]) {
        const s = await ProgramRun.open(browser(), siteUrl, { width, height, touch: true });
        const sizes = turned ? [[width, height], turned] : [[width, height]];
        for (const screen of ['entry', 'turn']) {
            if (screen === 'turn') await startMatch(s);
            for (const [w, h] of sizes) {
                await resized(s, { width: w, height: h });
                const at = await layout(s);
                const name = `${w}x${h} ${screen}`;
                assert.deepEqual(at.outside, [], name);
                assert.deepEqual(at.moved, [], name);
                assert.ok(at.scrollX <= 0 && at.scrollY <= 0, `${name} scrolls: ${JSON.stringify(at)}`);
                // Fitted in both directions: as large as the tighter one allows, text no smaller than 11 px.
                const expected = Math.min(w / 800, h / at.stage);
                assert.ok(Math.abs(at.scale - expected) < 0.005, `${name}: scale ${at.scale}, expected ${expected}`);
                assert.ok(at.scale * 16 >= 11, name);
                await s.screenshot(path.join('screens', `${w}x${h}_${screen}.png`));
            }
            // Back to the first orientation for the next screen.
            await resized(s, { width, height });
        }
        assert.deepEqual(s.page.errors, []);
        await s.close();
    }
});

test('on a phone the window fits the width, scrolls down where the height is short, and zooms', async () => {
    const s = await ProgramRun.open(browser(), siteUrl, { width: 390, height: 844, touch: true });
    // Upright: fitting both directions would give text below 11 px, so the width decides; the
    // whole height then fits as well.
    let at = await layout(s);
    assert.ok(Math.abs(at.scale - 390 / 800) < 0.005, `scale ${at.scale}`);
    assert.deepEqual(at.outside, []);
    assert.ok(at.scrollX <= 0 && at.scrollY <= 0, JSON.stringify(at));
    await s.screenshot(path.join('screens', '390x844_entry.png'));

    // On its side: the width decides again (16 px text at about 17 px), and the page scrolls
    // down to the bar, never sideways.
    await resized(s, { width: 844, height: 390 });
    at = await layout(s);
    assert.ok(Math.abs(at.scale - 844 / 800) < 0.005, `scale ${at.scale}`);
    assert.ok(at.scrollX <= 0, JSON.stringify(at));
    assert.ok(at.scrollY > 0, JSON.stringify(at));
    await s.screenshot(path.join('screens', '844x390_entry.png'));
    await s.page.evaluate('window.scrollTo(0, document.documentElement.scrollHeight)');
    at = await layout(s);
    assert.ok(!at.outside.some((what) => what.startsWith('player-pick')), at.outside.join('; '));
    await s.screenshot(path.join('screens', '844x390_entry_scrolled.png'));

    // Pinch zoom is the browser's as on any page (headless Chromium carries out a synthesized
    // pinch from its mouse source only; the page's limits apply alike).
    await s.page.send('Input.synthesizePinchGesture', { x: 200, y: 150, scaleFactor: 2, gestureSourceType: 'mouse' });
    assert.ok(await s.page.evaluate('visualViewport.scale') > 1.5);
    assert.deepEqual(s.page.errors, []);
    await s.close();
});
