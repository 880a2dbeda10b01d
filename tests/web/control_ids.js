// The identifiers of the page's controls under the names the program gives them, read from its
// own header so the tests never retype one.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const header = path.resolve(__dirname, '../../src/program/command_ids.h');
const ids = {};
for (const [, name, value] of fs.readFileSync(header, 'utf8')
    .matchAll(/^\s*inline\s+constexpr\s+int\s+(k\w+)\s*=\s*(\d+)\s*;/gm)) {
    ids[name] = Number(value);
}
if (Object.keys(ids).length === 0) throw new Error(`no control identifiers found in ${header}`);

module.exports = Object.freeze(ids);
