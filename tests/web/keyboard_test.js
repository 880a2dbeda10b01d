// The page with the keyboard alone: a match set up and started by Tab, Space and Enter; the
// shortcuts Ctrl+S, Ctrl+O and Ctrl+Enter (⌘ on a Mac) kept from the browser; the HP edits
// asking for the number keypad.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');

const { ProgramRun, browserForTests } = require('./program_run.js');
const ids = require('./control_ids.js');
const { sjis, enterExampleTeams, literalNames } = require('./example_match.js');

const browser = browserForTests('keyboard-downloads');

test('a match is set up and started with Tab, Space and Enter alone', async () => {
    const s = await ProgramRun.open(browser());
    // Nothing has the focus yet: Tab starts at the player's name.
    await s.tab();
    assert.equal(await s.focusedId(), ids.kSelfPlayerEdit);
    await s.page.insertText('P');
    // Each row: name, item, pick, lead. Picks 0 (Space), 2 (Enter) and 4 (Space); lead 3 (Enter).
    const pick = { 0: ' ', 2: 'Enter', 4: ' ' };
    const lead = { 3: 'Enter' };
    for (let k = 0; k < 6; ++k) {
        await s.tab();
        await s.page.insertText(`A${k}`);
        await s.tab();
        await s.page.insertText(`I${k}`);
        await s.tab();
        assert.equal(await s.focusedId(), ids.kPickButton + k);
        if (pick[k]) await s.key(pick[k]);
        await s.tab();
        assert.equal(await s.focusedId(), ids.kLeadButton + k);
        if (lead[k]) await s.key(lead[k]);
    }
    assert.deepEqual([await s.text(ids.kPickButton), await s.text(ids.kPickButton + 2),
        await s.text(ids.kPickButton + 4)], ['１', '２', '３']);
    assert.deepEqual([await s.text(ids.kLeadButton), await s.text(ids.kLeadButton + 3)], ['', '先発']);
    await s.tab();
    await s.page.insertText('Q');
    for (let k = 0; k < 6; ++k) {
        await s.tab();
        await s.page.insertText(`B${k}`);
    }
    await s.tab();
    assert.equal(await s.focusedId(), ids.kStartButton);
    await s.key('Enter');
    await s.waitPainted(10, 10, '1ターン目');
    assert.equal(await s.text(ids.kSelfCreatureList), 'A0＠I0');
    assert.equal(await s.text(ids.kOpponentCreatureList), 'B3');
    assert.deepEqual(s.page.errors, []);
    await s.close();
});

test('Ctrl+S, Ctrl+O and Ctrl+Enter act wherever the focus is and never reach the browser', async () => {
    const s = await ProgramRun.open(browser());
    // What the browser itself would see of each key: whether the page took it.
    await s.page.evaluate(`window.seenKeys = [];
        window.addEventListener('keydown', (e) => { if (e.ctrlKey || e.metaKey) seenKeys.push([e.key, e.defaultPrevented]); });`);
    const ctrl = (key) => s.key(key, { ctrl: true });
    const dialogOpen = () => s.page.evaluate('document.getElementById("file-dialog").open');

    // The entry screen has nothing to save and no turn to move on from; Ctrl+O opens the load
    // dialog, in which the shortcuts do nothing.
    await s.click(ids.kSelfNameEdit);
    await ctrl('s');
    await ctrl('Enter');
    assert.equal(await dialogOpen(), false);
    await s.painting();
    assert.equal(await s.painted(10, 10), '0ターン目');
    await ctrl('o');
    await s.page.waitFor('document.getElementById("file-dialog").open');
    assert.equal(await s.page.evaluate('document.getElementById("file-title").textContent'), '読み込み');
    await ctrl('s');
    assert.equal(await s.page.evaluate('document.getElementById("file-title").textContent'), '読み込み');
    await s.page.click('document.getElementById("file-cancel")');
    await s.page.waitFor('!document.getElementById("file-dialog").open');
    await s.settled();

    await enterExampleTeams(s, literalNames());
    await s.click(ids.kStartButton);
    await s.waitPainted(10, 10, '1ターン目');
    // From inside the turn comment, which takes no line break from it.
    await s.type(ids.kCommentEdit, 'C');
    await ctrl('Enter');
    await s.waitPainted(10, 10, '2ターン目');
    assert.equal(await s.text(ids.kCommentEdit), '');
    await ctrl('o');
    assert.equal(await dialogOpen(), false);
    await s.type(ids.kFirstActionEdit, 'M2');
    const saved = await s.saveBy(() => ctrl('s'), 'keys');
    assert.equal(saved.dialog.type, 'txt形式ログ(*.txt)');
    assert.equal(saved.name, 'keys.txt');
    assert.ok(saved.bytes.includes(sjis('\r\nC\r\n\r\n【2ターン目')), 'turn 1 ends with its comment as typed');
    assert.ok(saved.bytes.includes(sjis('＞M2\r\n')), 'turn 2 is stored by the save');

    assert.deepEqual(await s.page.evaluate('seenKeys'), [['s', true], ['Enter', true], ['o', true], ['s', true],
        ['Enter', true], ['o', true], ['s', true]]);
    assert.deepEqual(s.page.errors, []);
    await s.close();
});

test('on a Mac the shortcuts are taken with ⌘, and Ctrl is left to the system', async () => {
    const s = await ProgramRun.open(browser());
    const userAgent = await s.page.evaluate('navigator.userAgent');
    await s.page.send('Emulation.setUserAgentOverride', { userAgent, platform: 'MacIntel' });
    await enterExampleTeams(s, literalNames());
    await s.click(ids.kStartButton);
    await s.waitPainted(10, 10, '1ターン目');
    await s.click(ids.kFirstActionEdit);
    await s.key('Enter', { ctrl: true });
    await s.painting();
    assert.equal(await s.painted(10, 10), '1ターン目');
    await s.key('Enter', { meta: true });
    await s.waitPainted(10, 10, '2ターン目');
    await s.close();
});

test('the HP edits ask for the number keypad and take whatever is typed', async () => {
    const s = await ProgramRun.open(browser());
    const numeric = () => s.page.evaluate(`[...document.querySelectorAll('#window [inputmode]')]
        .map((e) => [e.dataset.id, e.inputMode])`);
    assert.deepEqual(await numeric(), []);
    await enterExampleTeams(s, literalNames());
    await s.click(ids.kStartButton);
    assert.deepEqual(await numeric(), [[String(ids.kSelfHpEdit), 'numeric'], [String(ids.kOpponentHpEdit), 'numeric']]);
    await s.type(ids.kSelfHpEdit, '６０');
    assert.equal(await s.text(ids.kSelfHpEdit), '６０');
    await s.close();
});
