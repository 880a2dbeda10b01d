// The example match of the stored logs as a user types it on the page, and the byte-for-byte
// comparison of what the page saves with the stored logs.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const ids = require('./control_ids.js');

const fixtures = path.join(__dirname, '../fixtures');

const sjis = (text) => execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], { input: text });
const unsjis = (bytes) => new TextDecoder('shift_jis').decode(bytes);

// The first line where two logs differ, decoded.
function firstDifference(got, expected) {
    const a = unsjis(got).split('\n');
    const b = unsjis(expected).split('\n');
    for (let i = 0; i < Math.max(a.length, b.length); ++i) {
        if (a[i] !== b[i]) return `line ${i + 1}: got ${JSON.stringify(a[i])}, expected ${JSON.stringify(b[i])}`;
    }
    return 'same lines, different bytes';
}

function assertSameBytes(got, expected, what) {
    assert.ok(Buffer.compare(got, expected) === 0, `${what}: ${firstDifference(got, expected)}`);
}

// The example match's placeholders, and what the user types for them.
function literalNames() {
    const n = { P: 'P', Q: 'Q', X: 'X', Y: 'Y', Z: 'Z' };
    for (let k = 0; k < 6; ++k) for (const side of ['A', 'I', 'B']) n[side + k] = side + k;
    for (let m = 1; m <= 4; ++m) n['M' + m] = 'M' + m;
    return n;
}

function japaneseNames() {
    const n = { P: 'たろう', Q: 'ジロー', X: '雨パで行く\n様子見から', Y: '読み勝ち！\n次は交代', Z: 'こんらん' };
    const own = ['いぬ', 'ねこ', 'とり', 'さかな', 'うま', 'くま'];
    const items = ['木の実', 'お守り', '', '石', '羽根', '角'];
    const theirs = ['きつね', 'たぬき', 'さる', 'しか', 'へび', 'かめ'];
    for (let k = 0; k < 6; ++k) {
        n['A' + k] = own[k];
        n['I' + k] = items[k];
        n['B' + k] = theirs[k];
    }
    Object.assign(n, { M1: 'たいあたり', M2: 'ひっかく', M3: 'かみつく', M4: 'まもる' });
    return n;
}

// The stored example log with its placeholders replaced by names; the log holds ASCII letters
// only in the placeholders.
function expectedWith(example, names) {
    const text = unsjis(example).replace(/(?<![A-Za-z0-9])([A-Z][0-9]?)(?![A-Za-z0-9])/g,
        (_, key) => names[key].replace(/\n/g, '\r\n'));
    return sjis(text);
}

const fixture = (name) => fs.readFileSync(path.join(fixtures, name));

async function enterExampleTeams(s, n) {
    await s.type(ids.kSelfPlayerEdit, n.P);
    await s.type(ids.kOpponentPlayerEdit, n.Q);
    for (let k = 0; k < 6; ++k) {
        await s.type(ids.kSelfNameEdit + k, n['A' + k]);
        await s.type(ids.kSelfItemEdit + k, n['I' + k]);
        await s.type(ids.kOpponentNameEdit + k, n['B' + k]);
    }
    await s.type(ids.kCommentEdit, n.X);
    for (const id of [ids.kPickButton + 4, ids.kPickButton, ids.kPickButton + 2, ids.kLeadButton + 3]) await s.click(id);
}

// Turn 1 with the user first, its end state (A4 at 60 poisoned, B3 at 75 with Z), on to turn 2;
// turn 2 in rain with the opponent first and a comment, left on screen.
async function playExampleTurns(s, n) {
    await s.type(ids.kFirstActionEdit, n.M1);
    await s.type(ids.kSecondActionEdit, n.M2);
    await s.choose(ids.kSelfStatusList, 2);
    await s.type(ids.kSelfHpEdit, '60');
    await s.type(ids.kOpponentHpEdit, '75');
    await s.type(ids.kOpponentOtherStatusEdit, n.Z);
    await s.click(ids.kNextTurnButton);
    await s.choose(ids.kWeatherList, 2);
    await s.click(ids.kFirstMoverButton);
    await s.type(ids.kFirstActionEdit, n.M3);
    await s.type(ids.kSecondActionEdit, n.M4);
    await s.type(ids.kCommentEdit, n.Y);
}

module.exports = {
    sjis, unsjis, assertSameBytes, literalNames, japaneseNames, expectedWith, fixture,
    enterExampleTeams, playExampleTurns,
};
