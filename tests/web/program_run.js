// The program on one page of headless Chromium, with the user's actions on its controls by
// identifier: type, click, choose, press Tab, answer the notice and the file dialogs.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { before, after } = require('node:test');

const { Browser } = require('./chromium.js');
const ids = require('./control_ids.js');

const root = path.resolve(__dirname, '../..');
const site = path.resolve(process.env.BATTLENOTE_SITE || path.join(root, 'build-web/site'));
const output = path.resolve(process.env.BATTLENOTE_OUTPUT || path.join(root, 'build-web/test-output'));
const siteUrl = pathToFileURL(path.join(site, 'index.html')).href;

class ProgramRun {
    // Opens the page (by default from file://) and waits until the entry screen is painted.
    static async open(browser, url = siteUrl, viewport = {}) {
        const run = new ProgramRun(browser, await browser.newPage(viewport));
        await run.page.goto(url);
        await run.started();
        return run;
    }

    // Waits until the entry screen is painted. A recovery copy that an earlier page of the same
    // browser left is declined: the start asks about it first.
    async started() {
        await this.page.waitFor('document.querySelector("#panel-texts p") || document.getElementById("question").open');
        if (await this.page.evaluate('document.getElementById("question").open')) await this.answerQuestion(false);
        await this.page.waitFor('document.querySelector("#panel-texts p")');
    }

    // Answers the start-up question Yes or No; gives its caption and text.
    async answerQuestion(yes) {
        await this.page.waitFor('document.getElementById("question").open');
        const seen = await this.page.evaluate(`[document.getElementById('question-caption').textContent,
            document.getElementById('question-text').textContent]`);
        await this.page.click(`document.querySelector('#question button[value="${yes ? 'yes' : 'no'}"]')`);
        await this.page.waitFor('!document.getElementById("question").open');
        await this.settled();
        return seen;
    }

    constructor(browser, page) {
        this.browser = browser;
        this.page = page;
    }

    async reload() {
        await this.page.goto(siteUrl);
        await this.started();
    }

    control(id, nth = 0) {
        return `document.querySelectorAll('#window [data-id="${id}"]')[${nth}]`;
    }

    exists(id, nth = 0) {
        return this.page.evaluate(`!!${this.control(id, nth)}`);
    }

    // What a control shows: an edit's text (line ends as \n), a button's caption as drawn, the
    // chosen item as the list draws it (a no-break space read as the space it shows).
    text(id, nth = 0) {
        return this.page.evaluate(`(() => { const e = ${this.control(id, nth)};
            if (e.tagName === 'SELECT') return e.selectedOptions[0] ? e.selectedOptions[0].text.replace(/\u00a0/g, ' ') : '';
            return e.tagName === 'BUTTON' ? e.innerText : e.value; })()`);
    }

    // Replaces an edit's contents with text, as typed or committed by an input method.
    async type(id, text) {
        await this.page.evaluate(`(() => { const e = ${this.control(id)}; e.focus(); e.select(); })()`);
        await this.page.insertText(text);
    }

    // Waits until the program has done what the last action asked (the window is no longer
    // busy) or waits for an answer in a dialog.
    settled() {
        return this.page.waitFor('document.getElementById("window").getAttribute("aria-busy") !== "true"');
    }

    async click(id, nth = 0) {
        await this.page.click(this.control(id, nth));
        await this.settled();
    }

    async tap(id, nth = 0) {
        await this.page.tap(this.control(id, nth));
        await this.settled();
    }

    async choose(id, index) {
        await this.page.evaluate(`(() => { const e = ${this.control(id)}; e.selectedIndex = ${index};
            e.dispatchEvent(new Event('change', { bubbles: true })); })()`);
        await this.settled();
    }

    async tab(shift = false) {
        await this.page.key('Tab', { shift });
        await this.settled();
    }

    // Presses a key where the focus is (see Page.key) and waits for what it asked of the program.
    async key(key, modifiers = {}) {
        await this.page.key(key, modifiers);
        await this.settled();
    }

    // The identifier of the control with the focus, 0 for none.
    focusedId() {
        return this.page.evaluate('Number(document.activeElement.dataset.id || 0)');
    }

    // The text painted with its top-left corner at (x, y), once painted; null when there is none.
    painted(x, y) {
        return this.page.evaluate(
            `document.querySelector('#panel-texts p[data-x="${x}"][data-y="${y}"]')?.textContent ?? null`);
    }

    // Waits until the program is done and the frame after it has been painted: what a command
    // would have changed on the panel is there to be read.
    async painting() {
        await this.settled();
        await this.page.evaluate('new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))');
    }

    // Waits until the canvas shows the panel: on the entry screen, the panel the page holds
    // shows it until the page is quiet.
    async canvasShown() {
        await this.page.waitFor('!document.getElementById("panel-first")');
    }

    // Waits until (x, y) shows text: the panel is painted on the next frame after a command.
    async waitPainted(x, y, text) {
        const expression = `document.querySelector('#panel-texts p[data-x="${x}"][data-y="${y}"]')?.textContent`;
        try {
            await this.page.waitFor(`${expression} === ${JSON.stringify(text)}`, 3000);
        } catch (error) {
            throw new Error(`(${x}, ${y}) shows ${JSON.stringify(await this.page.evaluate(expression))}, not ${JSON.stringify(text)}`);
        }
    }

    // Clicks a button whose command shows the notice; gives the notice's caption and text and
    // closes it with OK.
    async notice(id) {
        await this.click(id);
        return this.closeNotice();
    }

    async closeNotice() {
        await this.page.waitFor('document.getElementById("notice").open');
        const seen = await this.page.evaluate(`[document.getElementById('notice-caption').textContent,
            document.getElementById('notice-text').textContent]`);
        await this.page.click('document.querySelector("#notice button")');
        await this.page.waitFor('!document.getElementById("notice").open');
        await this.settled();
        return seen;
    }

    dialogTexts() {
        return this.page.evaluate(`({ title: document.getElementById('file-title').textContent,
            type: document.getElementById('file-type').selectedOptions[0].text,
            name: document.getElementById('file-name').value })`);
    }

    // Saves through button id, typing name into the save dialog; gives what the dialog showed
    // and the download: its name and bytes.
    save(id, name) {
        return this.saveBy(() => this.click(id), name);
    }

    // The same, the save dialog opened by the action given (a button, a key).
    async saveBy(action, name) {
        const before = this.browser.downloads.length;
        await action();
        await this.page.waitFor('document.getElementById("file-dialog").open');
        const dialog = await this.dialogTexts();
        await this.page.evaluate('(() => { const e = document.getElementById("file-name"); e.focus(); e.select(); })()');
        await this.page.insertText(name);
        await this.page.click('document.getElementById("file-ok")');
        const file = await this.browser.download(before);
        return { dialog, ...file };
    }

    // Loads a file through the loading button and the loading dialog, picking it in the dialog's file
    // field; gives what the dialog showed.
    async load(file) {
        await this.click(ids.kLoadButton);
        await this.page.waitFor('document.getElementById("file-dialog").open');
        const dialog = await this.dialogTexts();
        await this.page.setFiles('document.getElementById("file-pick")', [file]);
        await this.page.click('document.getElementById("file-ok")');
        await this.page.waitFor('!document.getElementById("file-dialog").open');
        await this.settled();
        return dialog;
    }

    async screenshot(name) {
        fs.mkdirSync(output, { recursive: true });
        await this.page.screenshot(path.join(output, name));
    }

    async close() {
        await this.page.close();
    }
}

// One browser for a test file's tests: started before them, its downloads going to folder in
// the test output, and closed after them. Returns a function that gives the running browser.
function browserForTests(folder) {
    let browser;
    before(async () => {
        const downloads = path.join(output, folder);
        fs.mkdirSync(downloads, { recursive: true });
        browser = await Browser.launch(downloads);
    });
    after(async () => {
        if (browser) await browser.close();
    });
    return () => browser;
}

module.exports = { ProgramRun, browserForTests, root, site, output, siteUrl };
