// `mirvo import` and npm's gift-pegjs (pinned in the lockfile), a GIFT parser
// nobody here wrote, read the same files: both must find the same
// short-answer questions with the same full-credit answers, in order.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(import.meta.url);
const gift = require('gift-pegjs');
const cli = process.env.MIRVO_CLI;
const root = process.env.MIRVO_ROOT;
const out = path.join(process.env.MIRVO_TEST_OUT, 'gift_agreement');
const data = path.join(root, 'tests/data/import');

// The questions of a source mirvo import wrote: its texts are TOML basic
// strings, which read as JSON strings.
function importedQuestions(toml) {
  const questions = [];
  for (const line of toml.split('\n')) {
    const m = /^(text|answer|accept) = (.*)$/.exec(line);
    if (line === '[[question]]') questions.push({ text: '', answers: [] });
    if (!m) continue;
    const q = questions.at(-1);
    if (m[1] === 'text') q.text = JSON.parse(m[2]);
    else if (m[1] === 'answer') q.answers.unshift(JSON.parse(m[2]));
    else q.answers.push(...JSON.parse(m[2]));
  }
  return questions;
}

// gift-pegjs's short-answer questions with the answers worth full marks
// (no weight, or 100%). Their texts in HTML keep the markup, which the
// import turns into plain text: only the other formats compare as texts.
function giftPegjsQuestions(text) {
  return gift
    .parse(text)
    .filter((q) => q.type === 'Short')
    .map((q) => ({
      text: q.stem.format === 'html' ? null : q.stem.text.trim(),
      answers: q.choices.filter((c) => c.weight === null || c.weight === 100).map((c) => c.text.text.trim()),
    }))
    .filter((q) => q.answers.length > 0);
}

for (const file of fs.readdirSync(data).filter((f) => f.endsWith('.gift'))) {
  test(`${file}: mirvo import and gift-pegjs find the same short-answer questions`, () => {
    const dir = path.join(out, path.basename(file, '.gift'));
    fs.rmSync(dir, { recursive: true, force: true });
    const r = spawnSync(cli, ['import', path.join(data, file), '-o', dir], { encoding: 'utf8' });
    assert.equal(r.status, 0, r.stderr);
    const ours = importedQuestions(fs.readFileSync(path.join(dir, file.replace(/\.gift$/, '.toml')), 'utf8'));
    const theirs = giftPegjsQuestions(fs.readFileSync(path.join(data, file), 'utf8'));
    assert.ok(theirs.length > 0);
    assert.deepEqual(
      ours.map((q) => q.answers),
      theirs.map((q) => q.answers),
    );
    ours.forEach((q, i) => {
      if (theirs[i].text !== null) assert.equal(q.text, theirs[i].text);
    });
  });
}
