// The web page's recovery copy in headless Chromium: a page reloaded in the middle of a turn
// offers its match back, restores it on Yes and saves the same bytes; a saved text log leaves
// nothing to offer; with the browser's storage off, one notice says that no copy can be kept and
// everything else works.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');

const { ProgramRun, browserForTests, siteUrl } = require('./program_run.js');
const ids = require('./control_ids.js');
const { assertSameBytes, japaneseNames, enterExampleTeams, playExampleTurns } = require('./example_match.js');

const browser = browserForTests('recovery-downloads');

// Reloads the page and waits for the new one's start.
async function reload(s) {
    await s.page.evaluate('window.reloading = true');
    await s.page.send('Page.reload');
    await s.page.waitFor('!window.reloading && document.readyState === "complete"');
}

test('a page reloaded in the middle of a turn comes back on Yes and saves the same bytes', async () => {
    const names = japaneseNames();
    const s = await ProgramRun.open(browser());
    await enterExampleTeams(s, names);
    await s.click(ids.kStartButton);
    await s.waitPainted(10, 10, '1ターン目');
    await playExampleTurns(s, names);
    const before = await s.save(ids.kSaveHtmlButton, 'before');
    await s.type(ids.kSelfOtherStatusEdit, names.Z);

    // The reload comes at once: the copy is the one written as the page went.
    await reload(s);
    const [caption, question] = await s.answerQuestion(true);
    assert.equal(caption, '復元');
    assert.match(question, new RegExp(`^保存されていない記録があります（相手: ${names.Q} さん、2ターン目、\\d+/\\d+ \\d+:\\d\\d）。復元しますか？$`));
    await s.waitPainted(10, 10, '2ターン目');
    assert.equal(await s.text(ids.kCommentEdit), names.Y);
    assert.equal(await s.text(ids.kSelfOtherStatusEdit), names.Z);
    await s.type(ids.kSelfOtherStatusEdit, '');
    const after = await s.save(ids.kSaveHtmlButton, 'after');
    assertSameBytes(after.bytes, before.bytes, 'the HTML log saved after the reload');

    // A text log holds the match: nothing is left to offer.
    await s.save(ids.kSaveTextButton, 'kept');
    await reload(s);
    await s.page.waitFor('document.querySelector("#panel-texts p") || document.getElementById("question").open');
    assert.equal(await s.page.evaluate('document.getElementById("question").open'), false);
    assert.equal(await s.exists(ids.kStartButton), true);
    assert.deepEqual(s.page.errors, []);
    await s.close();
});

test('with the browser\'s storage off one notice tells that no copy is kept, and the page works', async () => {
    const page = await browser().newPage();
    await page.send('Page.addScriptToEvaluateOnNewDocument', {
        source: `for (const name of ['localStorage', 'sessionStorage'])
            Object.defineProperty(window, name, { get() { throw new DOMException('storage is off', 'SecurityError'); } });`,
    });
    const s = new ProgramRun(browser(), page);
    await page.goto(siteUrl);
    assert.deepEqual(await s.closeNotice(),
                     ['', '復元用の記録を残せません。保存されていない記録は、終了すると失われます。']);
    await page.waitFor('document.querySelector("#panel-texts p")');
    const names = japaneseNames();
    await enterExampleTeams(s, names);
    await s.click(ids.kStartButton);
    await s.waitPainted(10, 10, '1ターン目');
    await s.type(ids.kFirstActionEdit, names.M1);
    // The copy's timer comes and goes without another word.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const saved = await s.save(ids.kSaveTextButton, 'no-storage');
    assert.ok(saved.bytes.length > 0);
    assert.equal(await page.evaluate('document.getElementById("notice").open'), false);
    await s.close();
});

test('a tab opened as a copy of a recording tab is a program of its own, and the first tab\'s copy stays for later', async () => {
    const first = await ProgramRun.open(browser());
    await first.type(ids.kOpponentPlayerEdit, 'Q');
    await first.page.waitFor(`Object.keys(localStorage).some((key) => key.startsWith('battlenote:copy:'))`, 3000);
    // A duplicated tab, or one opened by window.open, starts with a copy of the session storage.
    const slot = await first.page.evaluate(`sessionStorage.getItem('battlenote:slot')`);
    const page = await browser().newPage();
    await page.send('Page.addScriptToEvaluateOnNewDocument', {
        source: `sessionStorage.setItem('battlenote:slot', ${JSON.stringify(slot)});`,
    });
    const copy = new ProgramRun(browser(), page);
    await page.goto(siteUrl);
    await page.waitFor('document.querySelector("#panel-texts p") || document.getElementById("question").open');
    assert.equal(await page.evaluate('document.getElementById("question").open'), false);
    assert.equal(await copy.text(ids.kOpponentPlayerEdit), '');
    await copy.close();

    // The first tab ends; its copy is offered to the next start.
    await first.close();
    const next = new ProgramRun(browser(), await browser().newPage());
    await next.page.goto(siteUrl);
    await next.answerQuestion(true);
    assert.equal(await next.text(ids.kOpponentPlayerEdit), 'Q');
    await next.page.evaluate(`for (const key of Object.keys(localStorage))
        if (key.startsWith('battlenote:copy:')) localStorage.removeItem(key);`);
    await next.close();
});

test('a name typed just before a dialog opens is kept when the page goes while the dialog is open', async () => {
    const s = await ProgramRun.open(browser());
    // Only this page's copy is there to offer.
    await s.page.evaluate(`for (const key of Object.keys(localStorage))
        if (key.startsWith('battlenote:copy:')) localStorage.removeItem(key);`);
    await s.type(ids.kOpponentPlayerEdit, 'R');
    await s.click(ids.kLoadButton);
    await s.page.waitFor('document.getElementById("file-dialog").open');
    await reload(s);
    const [, question] = await s.answerQuestion(true);
    assert.match(question, /相手: R さん/);
    assert.equal(await s.text(ids.kOpponentPlayerEdit), 'R');
    await s.type(ids.kOpponentPlayerEdit, '');
    await s.close();
});
