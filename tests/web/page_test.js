// The web page end to end in headless Chromium: the example match typed in and saved in all
// three formats, byte for byte as the stored logs; a saved log loaded back and continued; the
// refusal to start; Tab on both screens; player.txt kept in the browser; edits that refuse what
// code page 932 cannot hold; the page's code page 932 against iconv's; screenshots of both screens.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { ProgramRun, browserForTests, root, site, output } = require('./program_run.js');
const ids = require('./control_ids.js');
const { serveSite } = require('./site_server.js');
const {
    sjis, unsjis, assertSameBytes, literalNames, japaneseNames, expectedWith, fixture,
    enterExampleTeams, playExampleTurns,
} = require('./example_match.js');

const fixtures = path.join(root, 'tests/fixtures');
const browser = browserForTests('downloads');

test('the example match saves as the stored text, wiki and HTML logs', async () => {
    const s = await ProgramRun.open(browser());
    await enterExampleTeams(s, literalNames());
    await s.click(ids.kStartButton);
    await s.waitPainted(10, 10, '1ターン目');
    await playExampleTurns(s, literalNames());

    // Three saves in a row: each stores turn 2 and stays on it, every control as it was. A name
    // typed without extension gets the format's own, and the next dialog offers the name as it
    // was typed.
    const onTurn2 = [[ids.kFirstActionEdit, 'M3'], [ids.kSecondActionEdit, 'M4'], [ids.kCommentEdit, 'Y'],
        [ids.kFirstMoverButton, '相手'], [ids.kWeatherList, '雨'], [ids.kSelfHpEdit, '60'],
        [ids.kOpponentHpEdit, '75']];
    const saves = [];
    for (const [id, name] of [[ids.kSaveTextButton, 'example'], [ids.kSaveWikiButton, 'example-wiki'], [ids.kSaveHtmlButton, 'example']]) {
        saves.push(await s.save(id, name));
        for (const [control, shown] of onTurn2) assert.equal(await s.text(control), shown, `control ${control} after ${id}`);
        assert.equal(await s.painted(10, 10), '2ターン目');
    }
    const [text, wiki, html] = saves;
    // Moving on stays the user's own step.
    await s.click(ids.kNextTurnButton);
    await s.waitPainted(10, 10, '3ターン目');
    assert.equal(await s.text(ids.kFirstActionEdit), '');

    const cases = [
        [text, 'example.txt', 'example.txt', 'txt形式ログ(*.txt)', ''],
        [wiki, 'example-wiki.txt', 'example.wiki.txt', 'wiki形式ログ(*.txt)', 'example'],
        [html, 'example.html', 'example.html', 'html形式ログ(*.htm)', 'example-wiki'],
    ];
    for (const [saved, name, expected, type, offered] of cases) {
        assert.deepEqual(saved.dialog, { title: '保存', type, name: offered });
        assert.equal(saved.name, name);
        assertSameBytes(saved.bytes, fixture(expected), name);
    }
    assert.deepEqual(s.page.errors, []);
    await s.close();
});

test('the values after the actions follow the creature the user chooses, but for what was typed', async () => {
    const s = await ProgramRun.open(browser());
    await enterExampleTeams(s, literalNames());
    await s.click(ids.kStartButton);
    await s.waitPainted(10, 10, '1ターン目');
    await s.type(ids.kOpponentHpEdit, '40');
    await s.choose(ids.kOpponentStatusList, 1);
    await s.type(ids.kOpponentOtherStatusEdit, 'Z');
    await s.click(ids.kNextTurnButton);
    await s.waitPainted(10, 10, '2ターン目');
    const opponent = async () => [await s.text(ids.kOpponentHpEdit),
        await s.page.evaluate(`${s.control(ids.kOpponentStatusList)}.selectedIndex`), await s.text(ids.kOpponentOtherStatusEdit)];
    await s.choose(ids.kOpponentCreatureList, 5);  // the lead fainted; one never in play comes in
    assert.deepEqual(await opponent(), ['100', 0, '']);
    await s.choose(ids.kOpponentCreatureList, 3);  // the lead again, as it began the turn
    assert.deepEqual(await opponent(), ['40', 1, 'Z']);
    await s.type(ids.kOpponentHpEdit, '15');
    await s.choose(ids.kOpponentCreatureList, 4);
    assert.deepEqual(await opponent(), ['15', 0, '']);
    assert.deepEqual(s.page.errors, []);
    await s.close();
});

test('a Japanese match saves, loads back on a new page and goes on', async () => {
    const names = japaneseNames();
    let saved;
    {
        const s = await ProgramRun.open(browser());
        await s.page.send('Network.enable');
        const requests = [];
        browser().on((m) => {
            if (m.sessionId === s.page.sessionId && m.method === 'Network.requestWillBeSent') requests.push(m.params.request.url);
        });
        await enterExampleTeams(s, names);
        assert.equal(await s.text(ids.kCommentEdit), names.X);
        await s.screenshot('entry_screen.png');
        await s.click(ids.kStartButton);
        await s.waitPainted(30, 85, '自分:うま＠羽根 100％ 普通 ');
        await s.waitPainted(30, 105, '相手:しか 100％ 普通 ');
        await playExampleTurns(s, names);
        await s.screenshot('turn_screen.png');
        saved = await s.save(ids.kSaveTextButton, '対戦記録');
        assert.equal(saved.name, '対戦記録.txt');
        assertSameBytes(saved.bytes, expectedWith(fixture('example.txt'), names), saved.name);
        // Nothing was fetched or sent: the save is a download made in the page.
        assert.deepEqual(requests.filter((url) => !url.startsWith('blob:')), []);
        await s.close();
    }
    const log = path.join(output, saved.name);
    fs.writeFileSync(log, saved.bytes);

    const s = await ProgramRun.open(browser());
    const dialog = await s.load(log);
    assert.deepEqual(dialog, { title: '読み込み', type: 'txt形式ログ(*.txt)', name: '' });
    // Loaded turn 1 on screen, its start state in the panel; turn 1's end state is turn 2's start.
    await s.waitPainted(10, 10, '1ターン目');
    assert.equal(await s.exists(ids.kLoadButton), false);
    assert.equal(await s.painted(30, 85), '自分:うま＠羽根 100％ 普通 ');
    assert.equal(await s.painted(30, 105), '相手:しか 100％ 普通 ');
    const shown = [[ids.kFirstActionEdit, 'たいあたり'], [ids.kSecondActionEdit, 'ひっかく'],
        [ids.kFirstMoverButton, '自分'], [ids.kWeatherList, '普通'], [ids.kSelfCreatureList, 'うま＠羽根'],
        [ids.kSelfStatusList, '毒'], [ids.kSelfHpEdit, '60'], [ids.kOpponentHpEdit, '75'], [ids.kOpponentOtherStatusEdit, 'こんらん']];
    for (const [id, text] of shown) assert.equal(await s.text(id), text, `control ${id}`);
    await s.click(ids.kNextTurnButton);
    await s.waitPainted(30, 85, '自分:うま＠羽根 60％ 毒 ');
    assert.equal(await s.painted(30, 105), '相手:しか 75％ 普通 こんらん');
    assert.equal(await s.text(ids.kFirstMoverButton, 0), '相手');
    assert.equal(await s.text(ids.kCommentEdit), names.Y);
    // And goes on: a third turn, saved again under the name the dialog offers.
    await s.click(ids.kNextTurnButton);
    await s.type(ids.kFirstActionEdit, 'でんき');
    const again = await s.save(ids.kSaveTextButton, '対戦記録.txt');
    assert.equal(again.dialog.name, '対戦記録.txt');
    const earlier = expectedWith(fixture('example.txt'), names);
    assert.ok(Buffer.compare(again.bytes.subarray(0, earlier.length), earlier) === 0);
    const added = unsjis(again.bytes.subarray(earlier.length));
    assert.ok(added.startsWith('\r\n【3ターン目(雨)】\r\n'), added);
    // The opponent still acts first, as on turn 2.
    assert.ok(added.endsWith('相手＞でんき\r\n自分＞\r\n'), added);
    assert.deepEqual(s.page.errors, []);
    await s.close();
});

test('a log saved by Notepad in UTF-16 loads, with a notice of the character code page 932 lacks', async () => {
    const names = japaneseNames();
    const text = unsjis(expectedWith(fixture('example.txt'), names)).replace('様子見から', '様子見から한');
    const log = path.join(output, 'notepad.txt');
    fs.writeFileSync(log, Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, 'utf16le')]));
    const s = await ProgramRun.open(browser());
    await s.load(log);
    assert.deepEqual(await s.closeNotice(), ['', '一部の文字は変換できないため「？」に置き換えました']);
    await s.waitPainted(10, 10, '1ターン目');
    assert.equal(await s.painted(30, 85), '自分:うま＠羽根 100％ 普通 ');
    assert.equal(await s.text(ids.kFirstActionEdit), 'たいあたり');
    const saved = await s.save(ids.kSaveTextButton, 'again');
    assertSameBytes(saved.bytes, sjis(text.replace('様子見から한', '様子見から？')), saved.name);
    assert.deepEqual(s.page.errors, []);
    await s.close();
});

// A log re-saved in UTF-8 without a mark by an editor that cut its last character, with a
// selection comment line that begins like a turn heading and holds 、y (whose UTF-8 form holds
// the code page 932 bytes of 【): every line stays where it was, the cut character becomes ？
// with the notice, and a save writes the log as it was, the same bytes as on every backend.
test('a UTF-8 log with a note like a heading and a cut last character loads whole', async () => {
    const names = japaneseNames();
    const text = unsjis(expectedWith(fixture('example.txt'), names))
        .replace('様子見から', '様子見から\r\n【2ターン目の反省】、y');
    const log = path.join(output, 'utf8.txt');
    fs.writeFileSync(log, Buffer.concat([Buffer.from(text, 'utf8'), Buffer.from([0xe3, 0x81])]));
    const s = await ProgramRun.open(browser());
    await s.load(log);
    assert.deepEqual(await s.closeNotice(), ['', '一部の文字は変換できないため「？」に置き換えました']);
    await s.waitPainted(10, 10, '1ターン目');
    assert.equal(await s.text(ids.kWeatherList), '普通');
    await s.click(ids.kNextTurnButton);
    await s.waitPainted(30, 85, '自分:うま＠羽根 60％ 毒 ');
    assert.equal(await s.text(ids.kCommentEdit), '読み勝ち！\n次は交代\n？');
    const saved = await s.save(ids.kSaveTextButton, 'again-utf8');
    assertSameBytes(saved.bytes, sjis(text + '？\r\n'), saved.name);
    assert.deepEqual(s.page.errors, []);
    await s.close();
});

// The example log with a last comment of a line cut after the lead byte of み and the file cut
// after a lead byte: each half character shows as "・" and is saved as one, the same bytes as on
// every backend.
test('a log cut after a lead byte loads and saves with a middle dot for each half character', async () => {
    const example = fixture('example.txt');
    const head = example.subarray(0, example.length - 3);
    assert.equal(example.subarray(head.length).toString('latin1'), 'Y\r\n');
    const log = path.join(output, 'cut.txt');
    fs.writeFileSync(log, Buffer.concat([head, sjis('読'), Buffer.from('\x82\r\nY\x82', 'latin1')]));

    const s = await ProgramRun.open(browser());
    await s.load(log);
    await s.waitPainted(10, 10, '1ターン目');
    await s.click(ids.kNextTurnButton);
    assert.equal(await s.text(ids.kCommentEdit), '読・\nY・');
    const saved = await s.save(ids.kSaveTextButton, 'saved');
    assert.equal(saved.name, 'saved.txt');
    assertSameBytes(saved.bytes, Buffer.concat([head, sjis('読・\r\nY・\r\n')]), saved.name);
    assert.deepEqual(s.page.errors, []);
    await s.close();
});

test('the entry screen tabs in creation order and refuses to start without three picks', async () => {
    const s = await ProgramRun.open(browser());
    await s.click(ids.kSelfPlayerEdit);
    const order = [];
    for (let k = 0; k < 6; ++k) order.push(ids.kSelfNameEdit + k, ids.kSelfItemEdit + k, ids.kPickButton + k, ids.kLeadButton + k);
    order.push(ids.kOpponentPlayerEdit, ids.kOpponentNameEdit, ids.kOpponentNameEdit + 1,
        ids.kOpponentNameEdit + 2, ids.kOpponentNameEdit + 3, ids.kOpponentNameEdit + 4,
        ids.kOpponentNameEdit + 5, ids.kStartButton, ids.kLoadButton, ids.kCommentEdit, ids.kSelfPlayerEdit);
    for (const id of order) {
        await s.tab();
        assert.equal(await s.focusedId(), id);
    }
    await s.tab(true);
    assert.equal(await s.focusedId(), ids.kCommentEdit);
    // The page's own order is the same: the elements stand in creation order, none ahead of
    // the others by a tab index of its own.
    assert.deepEqual(await s.page.evaluate(`[...document.querySelectorAll('#window [data-id]')]
        .filter((e) => e.tabIndex !== 0).map((e) => e.dataset.id)`), []);
    assert.deepEqual(await s.page.evaluate(`[...document.querySelectorAll('#window [data-id]')]
        .map((e) => Number(e.dataset.id))`), [ids.kSelfPlayerEdit, ...order.slice(0, -1)]);
    // Tab in the selection comment, made last, leaves it for the controls around it and types
    // nothing.
    for (const [shift, id] of [[false, ids.kSelfPlayerEdit], [true, ids.kLoadButton]]) {
        await s.click(ids.kCommentEdit);
        await s.tab(shift);
        assert.equal(await s.focusedId(), id);
    }
    assert.equal(await s.text(ids.kCommentEdit), '');

    // A file without a first turn is refused with a notice; a cancelled dialog does nothing.
    await s.load(path.join(fixtures, 'no_turns.txt'));
    assert.deepEqual(await s.closeNotice(), ['', '1ターン目がないため読み込めません']);
    await s.click(ids.kLoadButton);
    await s.page.waitFor('document.getElementById("file-dialog").open');
    await s.page.click('document.getElementById("file-cancel")');
    await s.page.waitFor('!document.getElementById("file-dialog").open');
    assert.equal(await s.exists(ids.kLoadButton), true);

    await s.type(ids.kSelfNameEdit, 'いぬ');
    await s.click(ids.kPickButton + 4);
    await s.click(ids.kPickButton);
    assert.equal(await s.text(ids.kPickButton + 4), '１');
    assert.equal(await s.text(ids.kPickButton), '２');
    assert.deepEqual(await s.notice(ids.kStartButton), ['', '3匹選出されていません']);
    // Still the entry screen, with what was typed.
    assert.equal(await s.text(ids.kSelfNameEdit), 'いぬ');
    assert.equal(await s.exists(ids.kFirstActionEdit), false);
    assert.equal(await s.painted(10, 10), '0ターン目');
    // The third pick lets it start.
    await s.click(ids.kPickButton + 2);
    await s.click(ids.kStartButton);
    assert.equal(await s.exists(ids.kStartButton), false);
    assert.equal(await s.exists(ids.kSelfPlayerEdit), false);
    assert.equal(await s.exists(ids.kFirstActionEdit), true);
    await s.waitPainted(10, 10, '1ターン目');
    await s.close();
});

// player.txt as the Qt backend's tests write it: names, items and four moves a creature.
function playerFile() {
    const own = ['いぬ', 'ねこ', 'とり', 'さかな', 'うま', 'くま'];
    let lines = 'たろう\n';
    own.forEach((name, k) => {
        lines += `${name}\n持ち物${k}\n`;
        for (let j = 1; j <= 4; ++j) lines += `${name}の技${j}\r\n`;
    });
    return sjis(lines);
}

test('player.txt is picked once, kept, and forgotten; the turn screen tabs, marks and moves', async () => {
    const player = path.join(output, 'player.txt');
    fs.writeFileSync(player, playerFile());
    const s = await ProgramRun.open(browser());
    await s.page.setFiles('document.getElementById("player-input")', [player]);
    await s.page.waitFor('!document.getElementById("player-reload").hidden');
    await s.page.click('document.getElementById("player-reload")');
    await s.page.waitFor(`${s.control(ids.kSelfPlayerEdit)}?.value === 'たろう'`);
    assert.equal(await s.text(ids.kSelfNameEdit + 4), 'うま');
    assert.equal(await s.text(ids.kSelfItemEdit + 4), '持ち物4');
    // Kept in the browser: a later visit has it too.
    await s.reload();
    assert.equal(await s.text(ids.kSelfPlayerEdit), 'たろう');

    for (const id of [ids.kPickButton + 4, ids.kPickButton, ids.kPickButton + 2, ids.kStartButton]) await s.click(id);
    assert.equal(await s.text(ids.kPresetMoveButton), 'うまの技1');
    assert.equal(await s.text(ids.kPresetMoveButton + 3), 'うまの技4');
    await s.click(ids.kFirstActionEdit);
    for (const id of [ids.kFirstMoverButton, ids.kSecondActionEdit, ids.kSelfCreatureList,
        ids.kSelfStatusList, ids.kSelfOtherStatusEdit, ids.kSelfHpEdit, ids.kOpponentCreatureList,
        ids.kOpponentStatusList, ids.kOpponentOtherStatusEdit, ids.kOpponentHpEdit, ids.kCommentEdit,
        ids.kNextTurnButton, ids.kPreviousTurnButton, ids.kSaveTextButton, ids.kSaveWikiButton,
        ids.kSaveHtmlButton,
        ids.kPresetMoveButton, ids.kPresetMoveButton + 1, ids.kPresetMoveButton + 2,
        ids.kPresetMoveButton + 3, ids.kSwitchMarkButton, ids.kSwitchMarkButton + 1, ids.kFailureMarkButton,
        ids.kFailureMarkButton + 1, ids.kWeatherList, ids.kFirstMoverButton, ids.kFirstActionEdit]) {
        await s.tab();
        assert.equal(await s.focusedId(), id);
    }
    await s.tab(true);
    assert.equal(await s.focusedId(), ids.kFirstMoverButton);

    // The user's side acts first: a preset move fills the first row and moves on.
    await s.click(ids.kPresetMoveButton + 1);
    assert.equal(await s.text(ids.kFirstActionEdit), 'うまの技2');
    assert.equal(await s.focusedId(), ids.kSecondActionEdit);
    // Either first-mover button swaps the sides; then the second row is the user's.
    await s.click(ids.kFirstMoverButton, 0);
    assert.deepEqual([await s.text(ids.kFirstMoverButton, 0), await s.text(ids.kFirstMoverButton, 1)], ['相手', '自分']);
    await s.click(ids.kPresetMoveButton + 2);
    assert.equal(await s.text(ids.kSecondActionEdit), 'うまの技3');
    assert.equal(await s.focusedId(), ids.kFirstActionEdit);
    await s.click(ids.kFirstMoverButton, 1);
    assert.deepEqual([await s.text(ids.kFirstMoverButton, 0), await s.text(ids.kFirstMoverButton, 1)], ['自分', '相手']);
    // A switch mark replaces the row and leaves the caret after the arrow.
    await s.click(ids.kSwitchMarkButton);
    assert.equal(await s.focusedId(), ids.kFirstActionEdit);
    await s.page.insertText('さかな');
    assert.equal(await s.text(ids.kFirstActionEdit), '交換→さかな');
    // A failure mark appends and moves to the other row.
    await s.click(ids.kFailureMarkButton + 1);
    assert.equal(await s.text(ids.kSecondActionEdit), 'うまの技3→失敗');
    assert.equal(await s.focusedId(), ids.kFirstActionEdit);

    // Forgotten, the next visit starts empty.
    await s.page.click('document.getElementById("player-forget")');
    await s.reload();
    assert.equal(await s.text(ids.kSelfPlayerEdit), '');
    assert.equal(await s.text(ids.kSelfNameEdit + 4), '');
    await s.close();
});

// Columns of the status panel's canvas with ink in the band of the line painted at (x, y), for
// the text as painted and for the same text drawn as it is and with its spaces run together.
function panelInk(s, x, y) {
    return s.page.evaluate(`(() => {
        const canvas = document.getElementById('panel');
        const ratio = canvas.width / 800;
        const text = document.querySelector('#panel-texts p[data-x="${x}"][data-y="${y}"]').textContent;
        const band = [Math.round(${x} * ratio), Math.round(${y} * ratio), canvas.width - Math.round(${x} * ratio), Math.round(18 * ratio)];
        const columns = (context) => {
            const data = context.getImageData(...band).data;
            const ink = [];
            for (let i = 0; i < band[2]; ++i) {
                let dark = false;
                for (let j = 0; j < band[3] && !dark; ++j) dark = data[(j * band[2] + i) * 4] < 128;
                ink.push(dark ? 1 : 0);
            }
            return ink.join('');
        };
        const drawn = (t) => {
            const context = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
            context.fillStyle = '#fff';
            context.fillRect(0, 0, canvas.width, canvas.height);
            context.setTransform(ratio, 0, 0, ratio, 0, 0);
            context.font = canvas.getContext('2d').font;
            context.textBaseline = 'top';
            context.fillStyle = '#000';
            context.fillText(t, ${x}, ${y});
            return columns(context);
        };
        return { painted: columns(canvas.getContext('2d')), asTyped: drawn(text), runTogether: drawn(text.replace(/ +/g, ' ').trim()) };
    })()`);
}

// Leading, trailing and doubled spaces, in player.txt and typed: every control and the panel
// show them as they are (the browser runs spaces together unless told not to).
test('spaces show as typed on both screens: edits, drop-down lists, buttons and the panel', async () => {
    const player = path.join(output, 'player-spaces.txt');
    fs.writeFileSync(player, sjis('たろう\n 70かめ\n  木の実 \n 70  たいあたり\nひっかく  \nかみ  つく\nまもる\n'));
    const s = await ProgramRun.open(browser());
    await s.page.setFiles('document.getElementById("player-input")', [player]);
    await s.page.waitFor('!document.getElementById("player-reload").hidden');
    await s.page.click('document.getElementById("player-reload")');
    await s.page.waitFor(`${s.control(ids.kSelfNameEdit)}?.value === ' 70かめ'`);
    await s.type(ids.kOpponentNameEdit, 'かめ  ');
    await s.type(ids.kOpponentNameEdit + 1, '  さる');
    for (const [id, text] of [[ids.kSelfNameEdit, ' 70かめ'], [ids.kSelfItemEdit, '  木の実 '],
        [ids.kOpponentNameEdit, 'かめ  '], [ids.kOpponentNameEdit + 1, '  さる']])
        assert.equal(await s.text(id), text, `control ${id}`);
    await s.screenshot('spaces_entry.png');

    for (const id of [ids.kPickButton, ids.kPickButton + 1, ids.kPickButton + 2, ids.kLeadButton, ids.kStartButton]) await s.click(id);
    await s.waitPainted(10, 10, '1ターン目');
    const shown = [[ids.kSelfCreatureList, ' 70かめ＠  木の実 '], [ids.kOpponentCreatureList, 'かめ  '],
        [ids.kPresetMoveButton, ' 70  たいあたり'], [ids.kPresetMoveButton + 1, 'ひっかく  '],
        [ids.kPresetMoveButton + 2, 'かみ  つく'], [ids.kPresetMoveButton + 3, 'まもる']];
    for (const [id, text] of shown) assert.equal(await s.text(id), text, `control ${id}`);
    // The lists' other items too.
    const items = await s.page.evaluate(`Array.from(${s.control(ids.kOpponentCreatureList)}.options, (o) => o.text.replace(/\u00a0/g, ' '))`);
    assert.deepEqual(items.slice(0, 2), ['かめ  ', '  さる']);
    assert.equal(await s.painted(30, 85), '自分: 70かめ＠  木の実  100％ 普通 ');
    assert.equal(await s.painted(30, 105), '相手:かめ   100％ 普通 ');
    for (const y of [85, 105]) {
        const ink = await panelInk(s, 30, y);
        assert.notEqual(ink.asTyped, ink.runTogether, `line ${y}`);
        assert.equal(ink.painted, ink.asTyped, `line ${y}`);
    }
    await s.click(ids.kPresetMoveButton);
    assert.equal(await s.text(ids.kFirstActionEdit), ' 70  たいあたり');
    await s.screenshot('spaces_turn.png');
    const saved = await s.save(ids.kSaveTextButton, 'spaces');
    assert.ok(unsjis(saved.bytes).includes('\r\n 70かめ＠  木の実 \r\n'), unsjis(saved.bytes));
    assert.ok(unsjis(saved.bytes).includes('自分＞ 70  たいあたり\r\n'), unsjis(saved.bytes));
    assert.deepEqual(s.page.errors, []);
    await s.page.click('document.getElementById("player-forget")');
    await s.close();
});

test('edits refuse characters code page 932 cannot hold, however they come in', async () => {
    const s = await ProgramRun.open(browser());
    for (const id of [ids.kSelfPlayerEdit, ids.kCommentEdit]) {
        await s.page.evaluate(`${s.control(id)}.focus()`);
        // Typed or committed text: what code page 932 cannot hold is left out, and a wave dash
        // becomes the full-width tilde it is stored as.
        await s.page.insertText('A😀𠮷〜B');
        assert.equal(await s.text(id), 'A～B', `control ${id}`);
        // An input method's composition that ends in such a character commits nothing.
        await s.page.send('Input.imeSetComposition', { text: '😀', selectionStart: 2, selectionEnd: 2 });
        await s.page.insertText('😀');
        await s.page.insertText('C');
        assert.equal(await s.text(id), 'A～BC', `control ${id}`);
    }
    // What the edit shows is what the program stores: the player's name reaches the log so.
    for (const id of [ids.kPickButton, ids.kPickButton + 1, ids.kPickButton + 2, ids.kStartButton]) await s.click(id);
    await s.click(ids.kNextTurnButton);
    const saved = await s.save(ids.kSaveTextButton, 'refused');
    assert.ok(unsjis(saved.bytes).startsWith('【0ターン目】\r\n＜A～BC＞\r\n'), unsjis(saved.bytes));
    await s.close();
});

test('the page decodes and encodes every code as iconv does', async () => {
    const roundTrips = fs.readFileSync(path.join(path.dirname(site), 'tools/cp932-round-trips.json'), 'utf8');
    const s = await ProgramRun.open(browser());
    // For each code iconv decodes: the browser's decoder, then the page's table, give the code
    // iconv gives back for the same character.
    const wrong = await s.page.evaluate(`(() => {
        const decoder = new TextDecoder('shift_jis');
        const wrong = [];
        for (const [code, back] of ${roundTrips}) {
            const bytes = code > 0xff ? [code >> 8, code & 0xff] : [code];
            const got = battlenotePage.encode(decoder.decode(new Uint8Array(bytes)));
            const expected = back > 0xff ? [back >> 8, back & 0xff] : [back];
            if (got.join() !== expected.join()) wrong.push(code.toString(16) + ':' + Array.from(got, (b) => b.toString(16)).join(' '));
        }
        return wrong;
    })()`);
    assert.deepEqual(wrong, []);
    await s.close();
});

test('the page also runs from a static web server, fetching only its own files', async () => {
    const server = await serveSite(site);
    try {
        const s = await ProgramRun.open(browser(), server.base + 'index.html');
        assert.equal(await s.painted(10, 10), '0ターン目');
        const fetched = await s.page.evaluate('performance.getEntriesByType("resource").map((e) => e.name)');
        assert.deepEqual(fetched.filter((url) => !url.startsWith(server.base)), []);
        assert.deepEqual(s.page.errors, []);
        await s.close();
    } finally {
        await server.close();
    }
});
