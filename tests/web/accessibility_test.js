// What a screen reader gets from the page, in headless Chromium: every focusable node of the
// window named as the program names its control (Accessibility.getFullAXTree), on both screens
// and after the picks and the first mover change; the status panel's lines in a live region;
// the page's own dialogs, whose focus goes in when they open and back to the button when they
// close; axe-core's WCAG 2.0, 2.1 and 2.2 A and AA rules (2.2's target size among them) without a
// violation on both screens, in the notice and in the file dialogs, at tablet sizes with touch,
// in light and dark colours.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { ProgramRun, browserForTests, root } = require('./program_run.js');
const ids = require('./control_ids.js');

// axe-core, installed from the npm registry by the web stage (scripts/test.d/web).
const axePath = process.env.BATTLENOTE_AXE ||
    path.join(root, 'build-web/npm/node_modules/axe-core/axe.min.js');
const browser = browserForTests('accessibility-downloads');

function entryNames(pick, lead) {
    const rows = [[ids.kSelfPlayerEdit, '自分の名前']];
    for (let k = 0; k < 6; ++k) {
        const n = k + 1;
        rows.push([ids.kSelfNameEdit + k, `自分の${n}匹目`], [ids.kSelfItemEdit + k, `自分の${n}匹目の持ち物`],
                  [ids.kPickButton + k, `自分の${n}匹目を選出: ${pick[k]}`],
                  [ids.kLeadButton + k, `相手の${n}匹目を先発に${k === lead ? ': 先発' : ''}`]);
    }
    rows.push([ids.kOpponentPlayerEdit, '相手の名前']);
    for (let k = 0; k < 6; ++k) rows.push([ids.kOpponentNameEdit + k, `相手の${k + 1}匹目`]);
    rows.push([ids.kStartButton, '勝負開始'], [ids.kLoadButton, 'ファイルから読み込み'], [ids.kCommentEdit, '選出コメント']);
    return rows;
}

function turnNames(opponentFirst) {
    const [first, second] = opponentFirst ? ['相手', '自分'] : ['自分', '相手'];
    return [
        [ids.kWeatherList, '天気'], [ids.kFirstMoverButton, `先攻: ${first}`],
        [ids.kFirstActionEdit, `先攻の行動 (${first})`], [ids.kFirstMoverButton, `後攻: ${second}`],
        [ids.kSecondActionEdit, `後攻の行動 (${second})`], [ids.kSelfCreatureList, '行動後の自分の手持ち'],
        [ids.kSelfStatusList, '行動後の自分の状態'], [ids.kSelfOtherStatusEdit, '行動後の自分のその他の状態'],
        [ids.kSelfHpEdit, '行動後の自分のHP'], [ids.kOpponentCreatureList, '行動後の相手の手持ち'],
        [ids.kOpponentStatusList, '行動後の相手の状態'], [ids.kOpponentOtherStatusEdit, '行動後の相手のその他の状態'],
        [ids.kOpponentHpEdit, '行動後の相手のHP'], [ids.kCommentEdit, 'コメント'],
        [ids.kNextTurnButton, 'ターンを進める'], [ids.kPreviousTurnButton, 'ターンを戻す'],
        [ids.kSaveTextButton, 'ファイルに出力'], [ids.kSaveWikiButton, 'wiki形式で出力'],
        [ids.kSaveHtmlButton, 'html形式で出力'], [ids.kPresetMoveButton, '技1: 未設定'],
        [ids.kPresetMoveButton + 1, '技2: 未設定'], [ids.kPresetMoveButton + 2, '技3: 未設定'],
        [ids.kPresetMoveButton + 3, '技4: 未設定'], [ids.kSwitchMarkButton, '先攻の行動に交換'],
        [ids.kSwitchMarkButton + 1, '後攻の行動に交換'], [ids.kFailureMarkButton, '先攻の行動を失敗に'],
        [ids.kFailureMarkButton + 1, '後攻の行動を失敗に'],
    ];
}

// The computed accessible tree: each control of the window (by identifier, in creation order)
// with its name and whether it is focusable, and the names of every other focusable node.
async function accessibleTree(page) {
    const { root: document } = await page.send('DOM.getDocument', { depth: 0 });
    const { nodeIds } = await page.send('DOM.querySelectorAll', { nodeId: document.nodeId, selector: '#window [data-id]' });
    const controls = [];
    for (const nodeId of nodeIds) {
        const { node } = await page.send('DOM.describeNode', { nodeId });
        const attributes = node.attributes;
        controls.push({ backend: node.backendNodeId, id: Number(attributes[attributes.indexOf('data-id') + 1]) });
    }
    const { nodes } = await page.send('Accessibility.getFullAXTree');
    const byBackend = new Map(nodes.filter((n) => !n.ignored).map((n) => [n.backendDOMNodeId, n]));
    const focusable = (n) => (n.properties || []).some((p) => p.name === 'focusable' && p.value.value);
    return {
        controls: controls.map((c) => {
            const n = byBackend.get(c.backend);
            return [c.id, n ? n.name?.value ?? '' : null, n ? focusable(n) : false];
        }),
        unnamed: nodes.filter((n) => !n.ignored && focusable(n) && !(n.name?.value ?? '').trim() &&
                                     n.role?.value !== 'option')
            .map((n) => n.role?.value),
        status: nodes.filter((n) => !n.ignored && n.role?.value === 'status'),
    };
}

async function expectNames(page, expected, what) {
    const tree = await accessibleTree(page);
    assert.deepEqual(tree.controls.map(([id, name]) => [id, name]), expected, what);
    assert.ok(tree.controls.every(([, , focusable]) => focusable), `${what}: every control is focusable`);
    assert.deepEqual(tree.unnamed, [], `${what}: focusable nodes without a name`);
}

// axe-core's WCAG 2.0, 2.1 and 2.2 A and AA rules over the whole page, as it stands.
async function expectNoViolations(page, what) {
    const violations = await page.evaluate(`axe.run(document, { runOnly: { type: 'tag',
        values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] } })
        .then((r) => r.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', ')))`);
    assert.deepEqual(violations, [], what);
}

// The same rules in the light and the dark colours.
async function expectNoViolationsInColours(page, what) {
    for (const dark of [false, true]) {
        await page.setColours({ dark });
        await expectNoViolations(page, `${what}, ${dark ? 'dark' : 'light'}`);
    }
    await page.setColours();
}

// The identifier of the window control that has the focus, or the id of the dialog it is in.
function focusIn(page) {
    return page.evaluate(`(() => { const e = document.activeElement;
        const dialog = e && e.closest('dialog');
        if (dialog) return dialog.id;
        return e && e.dataset.id ? Number(e.dataset.id) : null; })()`);
}

test('controls, panel and dialogs speak to a screen reader', async () => {
    const s = await ProgramRun.open(browser());
    const { page } = s;
    await page.evaluate(fs.readFileSync(axePath, 'utf8') + '\n;true');

    await expectNames(page, entryNames(['控え', '控え', '控え', '控え', '控え', '控え'], 0), 'entry screen');
    // The live region's lines, each as the panel paints it.
    const status = () => page.evaluate(`[...document.querySelector('[role=status]').children]
        .map((line) => line.textContent).join('\\n')`);
    assert.equal(await status(), '0ターン目');
    await expectNoViolations(page, 'entry screen');

    // The notice of a refused start: the focus goes into it and back to the button.
    await s.click(ids.kStartButton);
    await page.waitFor('document.getElementById("notice").open');
    assert.equal(await focusIn(page), 'notice');
    await expectNoViolations(page, 'notice');
    await s.closeNotice();
    assert.equal(await focusIn(page), ids.kStartButton);

    // The loading dialog, cancelled with Escape.
    await s.click(ids.kLoadButton);
    await page.waitFor('document.getElementById("file-dialog").open');
    assert.equal(await focusIn(page), 'file-dialog');
    await expectNoViolations(page, 'load dialog');
    await page.key('Escape');
    await page.waitFor('!document.getElementById("file-dialog").open');
    assert.equal(await focusIn(page), ids.kLoadButton);

    for (const id of [ids.kPickButton + 4, ids.kPickButton + 1, ids.kPickButton + 5, ids.kLeadButton + 3]) await s.click(id);
    await expectNames(page, entryNames(['控え', '2番目', '控え', '控え', '1番目', '3番目'], 3), 'after the picks');

    await s.click(ids.kStartButton);
    await s.waitPainted(10, 10, '1ターン目');
    await expectNames(page, turnNames(false), 'turn screen');
    await page.waitFor('document.querySelector("[role=status]").textContent.startsWith("1ターン目")');
    const lines = await Promise.all([[10, 10], [20, 40], [30, 85], [30, 105]].map(([x, y]) => s.painted(x, y)));
    assert.equal(await status(), lines.join('\n'));
    const tree = await accessibleTree(page);
    assert.equal(tree.status.length, 1, 'one live region');
    await expectNoViolations(page, 'turn screen');

    // The rows' order flips, and the names follow.
    await s.click(ids.kFirstMoverButton, 1);
    await expectNames(page, turnNames(true), 'opponent first');

    // The save dialog, cancelled.
    await s.click(ids.kSaveTextButton);
    await page.waitFor('document.getElementById("file-dialog").open');
    assert.equal(await focusIn(page), 'file-dialog');
    await expectNoViolations(page, 'save dialog');
    await page.click('document.getElementById("file-cancel")');
    await page.waitFor('!document.getElementById("file-dialog").open');
    assert.equal(await focusIn(page), ids.kSaveTextButton);

    await s.click(ids.kNextTurnButton);
    await page.waitFor('document.querySelector("[role=status]").textContent.startsWith("2ターン目")');
    assert.deepEqual(page.errors, []);
    await s.close();
});

test('no WCAG 2.2 A or AA violation at tablet sizes with touch, in light and dark colours', async () => {
    for (const [width, height] of [[1024, 768], [768, 1024], [1280, 800]]) {
        const size = `${width}x${height}`;
        const s = await ProgramRun.open(browser(), undefined, { width, height, touch: true });
        const { page } = s;
        await page.evaluate(fs.readFileSync(axePath, 'utf8') + '\n;true');
        await expectNoViolationsInColours(page, `${size} entry screen`);

        await s.tap(ids.kStartButton);
        await page.waitFor('document.getElementById("notice").open');
        await expectNoViolationsInColours(page, `${size} notice`);
        await s.closeNotice();

        await s.tap(ids.kLoadButton);
        await page.waitFor('document.getElementById("file-dialog").open');
        await expectNoViolationsInColours(page, `${size} load dialog`);
        await page.key('Escape');
        await page.waitFor('!document.getElementById("file-dialog").open');

        for (const id of [ids.kPickButton, ids.kPickButton + 1, ids.kPickButton + 2, ids.kStartButton]) await s.tap(id);
        await s.waitPainted(10, 10, '1ターン目');
        await expectNoViolationsInColours(page, `${size} turn screen`);

        await s.tap(ids.kSaveTextButton);
        await page.waitFor('document.getElementById("file-dialog").open');
        await expectNoViolationsInColours(page, `${size} save dialog`);
        await page.click('document.getElementById("file-cancel")');
        await page.waitFor('!document.getElementById("file-dialog").open');
        assert.deepEqual(page.errors, []);
        await s.close();
    }
});
