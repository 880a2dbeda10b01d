// What the player types is what the record says, on the page in headless Chromium: HP typed with
// full-width digits, the window's title before and after a save or a load, "|" in every text of
// a wiki log, the HTML log at a phone's width, and a loaded log going on with the moves of its
// creatures and the state its last turn ended in.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const { ProgramRun, browserForTests, output } = require('./program_run.js');
const ids = require('./control_ids.js');
const { sjis, unsjis, literalNames, enterExampleTeams, playExampleTurns } = require('./example_match.js');

const browser = browserForTests('record-downloads');
const programName = 'たいせんき ver0.05';
const title = (s) => s.page.evaluate('document.title');

test('HP typed in full-width digits is stored as its number; the title names the saved file', async () => {
    const s = await ProgramRun.open(browser());
    assert.equal(await title(s), programName);
    await enterExampleTeams(s, literalNames());
    await s.click(ids.kStartButton);
    await s.type(ids.kSelfHpEdit, '６０');
    await s.type(ids.kOpponentHpEdit, '1０0');
    await s.click(ids.kNextTurnButton);
    await s.waitPainted(30, 85, '自分:A4＠I4 60％ 普通 ');
    assert.equal(await s.painted(30, 105), '相手:B3 100％ 普通 ');
    assert.equal(await title(s), programName);

    const saved = await s.save(ids.kSaveTextButton, '試合1');
    assert.equal(saved.name, '試合1.txt');
    const log = unsjis(saved.bytes);
    assert.ok(log.includes('【2ターン目(普通)】\r\n自分:A4＠I4 60％ 普通 \r\n相手:B3 100％ 普通 \r\n'), log);
    assert.equal(await title(s), `試合1.txt - ${programName}`);
    // A change marks the title, here when the recovery copy's timer finds it, about a second on.
    await s.type(ids.kFirstActionEdit, 'M1');
    await s.page.waitFor(`document.title === ${JSON.stringify(`*試合1.txt - ${programName}`)}`, 3000);
    // The window's region is named by the title too.
    assert.equal(await s.page.evaluate('document.getElementById("window").getAttribute("aria-label")'),
        `*試合1.txt - ${programName}`);

    // A load names the loaded file.
    const file = path.join(output, 'title-load.txt');
    fs.writeFileSync(file, saved.bytes);
    const t = await ProgramRun.open(browser());
    await t.load(file);
    await t.waitPainted(10, 10, '1ターン目');
    assert.equal(await title(t), `title-load.txt - ${programName}`);
    assert.deepEqual([...s.page.errors, ...t.page.errors], []);
    await s.close();
    await t.close();
});

// The texts of a row of the wiki's table, as the wiki reads it: the file decoded, the row split
// at its "|" characters, "&#124;" shown as "|".
function cells(row) {
    assert.ok(row.startsWith('|') && row.endsWith('|'), `not a row: ${row}`);
    return row.slice(1, -1).split('|').map((c) => c.replaceAll('&#124;', '|'));
}

test('a "|" typed into any text of the match stays inside its wiki table cell', async () => {
    const s = await ProgramRun.open(browser());
    const names = literalNames();
    for (const key of Object.keys(names)) names[key] = `${names[key]}|ポ|ケ`;
    await enterExampleTeams(s, names);
    await s.click(ids.kStartButton);
    await playExampleTurns(s, names);
    const saved = await s.save(ids.kSaveWikiButton, 'bars');
    const lines = unsjis(saved.bytes).split('\r\n');
    // The lists and the selection comment keep "|" as typed.
    assert.equal(lines[0], '&color(blue){＜P|ポ|ケ＞}');
    assert.equal(lines[2], '-A4|ポ|ケ＠I4|ポ|ケ');
    assert.equal(lines[10], '-B3|ポ|ケ');
    assert.equal(lines[17], 'X|ポ|ケ');
    const self = 'A4|ポ|ケ＠I4|ポ|ケ';
    const opponent = 'B3|ポ|ケ';
    const rows = [
        ['>', '>', `&color(blue){${self}} 100％ 普通 &br()&color(red){${opponent}} 100％ 普通 `],
        ['1ターン目(普通)', `BGCOLOR(#aaf):${self}`, 'M1|ポ|ケ'],
        ['~', `BGCOLOR(#faa):${opponent}`, 'M2|ポ|ケ'],
        ['>', '>', `&color(blue){${self}} 60％ 毒 &br()&color(red){${opponent}} 75％ 普通 Z|ポ|ケ`],
        ['2ターン目(雨)', `BGCOLOR(#faa):${opponent}`, 'M3|ポ|ケ'],
        ['~', `BGCOLOR(#aaf):${self}`, 'M4|ポ|ケ'],
        ['>', '>', 'Y|ポ|ケ'],
    ];
    assert.deepEqual(lines.slice(18, 25).map(cells), rows, lines.join('\n'));
    assert.deepEqual(lines.slice(25), ['']);
    await s.close();
});

test('the HTML log reads at a phone\'s own width', async () => {
    const s = await ProgramRun.open(browser());
    await enterExampleTeams(s, literalNames());
    await s.click(ids.kStartButton);
    await playExampleTurns(s, literalNames());
    const saved = await s.save(ids.kSaveHtmlButton, 'phone');
    await s.close();
    const viewport = '<meta name="viewport" content="width=device-width, initial-scale=1">\r\n';
    const html = saved.bytes.toString('latin1');
    assert.ok(html.includes(`charset=Shift_JIS">\r\n${viewport}<title>`), html.slice(0, 300));
    const files = { saved: html, 'without the viewport line': html.replace(viewport, '') };
    const widths = {};
    for (const [name, text] of Object.entries(files)) {
        const file = path.join(output, `phone-${name.replaceAll(' ', '-')}.html`);
        fs.writeFileSync(file, Buffer.from(text, 'latin1'));
        const page = await browser().newPage({ width: 390, height: 844, touch: true });
        await page.goto(pathToFileURL(file).href);
        widths[name] = await page.evaluate('window.innerWidth');
        await page.close();
    }
    // A page without the line is laid out for a desktop's 980 pixels and shrunk to fit.
    assert.deepEqual(widths, { saved: 390, 'without the viewport line': 980 });
});

// player.txt with the user's creatures in another order than the log lists them.
function playerFileReversed() {
    let lines = 'P\n';
    for (let k = 5; k >= 0; --k) {
        lines += `A${k}\nI${k}\n`;
        for (let j = 1; j <= 4; ++j) lines += `A${k}の技${j}\n`;
    }
    return sjis(lines);
}

test('a loaded log takes the preset moves of its creatures by name, whatever the order of player.txt', async () => {
    const player = path.join(output, 'player-reversed.txt');
    fs.writeFileSync(player, playerFileReversed());
    const log = path.join(output, 'moves-follow.txt');
    fs.writeFileSync(log, fs.readFileSync(path.join(__dirname, '../fixtures/example.txt')));
    const s = await ProgramRun.open(browser());
    await s.page.setFiles('document.getElementById("player-input")', [player]);
    await s.page.waitFor('!document.getElementById("player-reload").hidden');
    await s.page.click('document.getElementById("player-reload")');
    await s.page.waitFor(`${s.control(ids.kSelfPlayerEdit)}?.value === 'P'`);
    await s.load(log);
    await s.waitPainted(10, 10, '1ターン目');
    // The log's lead is A4: its moves, not those of player.txt's first row (A5).
    assert.equal(await s.text(ids.kPresetMoveButton), 'A4の技1');
    assert.equal(await s.text(ids.kPresetMoveButton + 3), 'A4の技4');
    // On the last turn read, a log from elsewhere ends as that turn began.
    await s.click(ids.kNextTurnButton);
    await s.waitPainted(10, 10, '2ターン目');
    assert.deepEqual([await s.text(ids.kSelfStatusList), await s.text(ids.kSelfHpEdit),
        await s.text(ids.kOpponentHpEdit),
        await s.text(ids.kOpponentOtherStatusEdit)], ['毒', '60', '75', 'Z']);
    // The second pick, A0, chosen for the next turn.
    await s.choose(ids.kSelfCreatureList, 1);
    await s.click(ids.kNextTurnButton);
    await s.waitPainted(10, 10, '3ターン目');
    assert.equal(await s.text(ids.kPresetMoveButton), 'A0の技1');
    await s.page.evaluate('document.getElementById("player-forget").click()');
    await s.close();
});

test('a log saved, closed and loaded again goes on from the state its last turn ended in', async () => {
    let saved;
    {
        const s = await ProgramRun.open(browser());
        await enterExampleTeams(s, literalNames());
        await s.click(ids.kStartButton);
        await playExampleTurns(s, literalNames());
        await s.type(ids.kSelfHpEdit, '45');
        await s.type(ids.kOpponentHpEdit, '30');
        await s.type(ids.kOpponentOtherStatusEdit, 'ねむけ');
        saved = await s.save(ids.kSaveTextButton, 'remembered');
        await s.close();
    }
    const file = path.join(output, 'remembered.txt');
    fs.writeFileSync(file, saved.bytes);
    const s = await ProgramRun.open(browser());
    await s.load(file);
    await s.waitPainted(10, 10, '1ターン目');
    await s.click(ids.kNextTurnButton);
    await s.waitPainted(10, 10, '2ターン目');
    assert.deepEqual([await s.text(ids.kSelfHpEdit), await s.text(ids.kOpponentHpEdit),
        await s.text(ids.kOpponentOtherStatusEdit)], ['45', '30', 'ねむけ']);
    assert.deepEqual(s.page.errors, []);
    await s.close();
});
