// The page in the system's colours, in headless Chromium: dark when the system asks for dark
// (the window area, the controls, the painted status panel, the bar, the notice and the file
// dialog), the panel in the system's own colours when it forces them, a change of colours while
// the page runs repainting the panel, and the page's and the manifest's theme colours following.
// The contrast of the page's texts is axe-core's (accessibility_test.js); the panel is a canvas,
// so its contrast is measured here from its pixels. Screenshots stay in the test output.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { ProgramRun, browserForTests, site } = require('./program_run.js');
const ids = require('./control_ids.js');

const browser = browserForTests('colours');

// Relative luminance and contrast ratio of colours as [r, g, b] in 0..255 (WCAG's formulas).
function luminance([r, g, b]) {
    const linear = (c) => {
        c /= 255;
        return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

function contrast(a, b) {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
}

// What the panel shows around the text painted at (x, y) (in the window's coordinates): the
// ground (its most common colour) and the ink (its colour farthest from the ground), read
// from the canvas's pixels.
async function panelColours(s, x, y, width = 80, height = 16) {
    await s.canvasShown();
    return s.page.evaluate(`(() => {
        const canvas = document.getElementById('panel');
        const ratio = canvas.width / 800;
        const data = canvas.getContext('2d').getImageData(Math.round(${x} * ratio), Math.round(${y} * ratio),
            Math.round(${width} * ratio), Math.round(${height} * ratio)).data;
        const counts = new Map();
        for (let i = 0; i < data.length; i += 4) {
            const key = data[i] + ',' + data[i + 1] + ',' + data[i + 2];
            counts.set(key, (counts.get(key) || 0) + 1);
        }
        const colours = [...counts.keys()].map((k) => k.split(',').map(Number));
        const ground = [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
        const distance = (c) => Math.abs(c[0] - ground[0]) + Math.abs(c[1] - ground[1]) + Math.abs(c[2] - ground[2]);
        const ink = colours.reduce((far, c) => distance(c) > distance(far) ? c : far, ground);
        return { ground, ink };
    })()`);
}

// A colour the page computes for a CSS colour value, as [r, g, b].
function computed(s, expression) {
    return s.page.evaluate(`(() => {
        const probe = document.createElement('div');
        probe.style.cssText = ${JSON.stringify(expression)};
        document.body.append(probe);
        const style = getComputedStyle(probe);
        const colours = [style.color, style.backgroundColor].map((c) => c.match(/\\d+/g).slice(0, 3).map(Number));
        probe.remove();
        return colours;
    })()`);
}

// The colour an element's box is drawn in, as [r, g, b].
function background(s, selector) {
    return s.page.evaluate(`getComputedStyle(document.querySelector(${JSON.stringify(selector)}))
        .backgroundColor.match(/\\d+/g).slice(0, 3).map(Number)`);
}

const dark = (c) => luminance(c) < 0.1;

async function startMatch(s) {
    for (const id of [ids.kPickButton, ids.kPickButton + 1, ids.kPickButton + 2]) await s.click(id);
    await s.click(ids.kStartButton);
    await s.waitPainted(10, 10, '1ターン目');
}

test('in dark colours the window, its controls, the panel and the dialogs are dark and readable', async () => {
    const page = await browser().newPage({ width: 1024, height: 768, touch: true });
    await page.setColours({ dark: true });
    const s = new ProgramRun(browser(), page);
    await page.goto(require('./program_run.js').siteUrl);
    await s.started();
    await s.type(ids.kSelfPlayerEdit, 'あきら');

    for (const what of ['#window', 'body', `#window [data-id="${ids.kSelfPlayerEdit}"]`,
        `#window [data-id="${ids.kStartButton}"]`])
        assert.ok(dark(await background(s, what)), `${what} is dark`);
    // The turn line and a label of the entry screen, as painted.
    for (const [x, y] of [[10, 10], [10, 250]]) {
        const { ground, ink } = await panelColours(s, x, y);
        assert.ok(dark(ground), `panel at (${x}, ${y}): ground ${ground}`);
        assert.ok(contrast(ground, ink) >= 4.5, `panel at (${x}, ${y}): ${ground} against ${ink}`);
    }
    await s.screenshot(path.join('colours', 'dark_entry.png'));

    await s.click(ids.kStartButton);
    await page.waitFor('document.getElementById("notice").open');
    assert.ok(dark(await background(s, '#notice')));
    await s.screenshot(path.join('colours', 'dark_notice.png'));
    await s.closeNotice();

    await startMatch(s);
    const { ground, ink } = await panelColours(s, 30, 85, 200);
    assert.ok(dark(ground) && contrast(ground, ink) >= 4.5, `turn screen panel: ${ground} against ${ink}`);
    await s.screenshot(path.join('colours', 'dark_turn.png'));

    await s.click(ids.kSaveTextButton);
    await page.waitFor('document.getElementById("file-dialog").open');
    assert.ok(dark(await background(s, '#file-dialog')));
    await s.screenshot(path.join('colours', 'dark_save_dialog.png'));
    await page.click('document.getElementById("file-cancel")');
    await page.waitFor('!document.getElementById("file-dialog").open');

    // The system turns light while the page runs: the panel follows on its next frame.
    await page.setColours({ dark: false });
    await page.waitFor(`(() => { const c = document.getElementById('panel');
        return c.getContext('2d').getImageData(2, 2, 1, 1).data[0] > 200; })()`);
    const light = await panelColours(s, 30, 85, 200);
    assert.deepEqual(light.ground, [255, 255, 255]);
    assert.ok(contrast(light.ground, light.ink) >= 4.5);
    assert.deepEqual(page.errors, []);
    await s.close();
});

test('in forced colours the panel is painted in the system\'s text colour on its ground', async () => {
    for (const dark of [false, true]) {
        const page = await browser().newPage({ width: 1280, height: 800, touch: true });
        await page.setColours({ dark, forced: true });
        const s = new ProgramRun(browser(), page);
        await page.goto(require('./program_run.js').siteUrl);
        await s.started();
        const [canvasText, canvasColour] = await computed(s, 'color: CanvasText; background-color: Canvas');
        const { ground, ink } = await panelColours(s, 10, 10);
        assert.deepEqual(ground, canvasColour, 'the ground is Canvas');
        assert.deepEqual(ink, canvasText, 'the ink is CanvasText');
        await s.screenshot(path.join('colours', `forced${dark ? '_dark' : ''}_entry.png`));
        await startMatch(s);
        assert.deepEqual(await panelColours(s, 30, 85, 200), { ground: canvasColour, ink: canvasText });
        await s.screenshot(path.join('colours', `forced${dark ? '_dark' : ''}_turn.png`));
        assert.deepEqual(page.errors, []);
        await s.close();
    }
});

test('the page\'s and the manifest\'s theme colours follow the dark colours', async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    const page = await browser().newPage();
    const themes = {};
    for (const dark of [false, true]) {
        await page.setColours({ dark });
        await page.goto(require('./program_run.js').siteUrl);
        // The browser takes the first theme colour whose media matches.
        themes[dark ? 'dark' : 'light'] = await page.evaluate(`[...document.querySelectorAll('meta[name=theme-color]')]
            .find((m) => !m.media || matchMedia(m.media).matches).content`);
    }
    assert.equal(themes.light, manifest.theme_color);
    assert.equal(themes.dark, manifest.color_scheme_dark.theme_color);
    assert.notEqual(themes.dark, themes.light);
    assert.ok(luminance(manifest.color_scheme_dark.background_color.match(/[0-9a-f]{2}/gi).map((h) => parseInt(h, 16))) < 0.1);
    await page.close();
});
