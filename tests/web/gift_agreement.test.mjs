// `mirvo import` and npm's gift-pegjs (pinned in the lockfile), a GIFT parser
// nobody here wrote, read the same files: both must find the same
// short-answer questions with the same full-credit answers, the same
// multiple-choice questions with the same choices and right ones, and the
// same true/false questions, in order.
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
// strings and lists of them, which read as JSON. A choice question's answer
// is its right choice or the list of them.
function importedQuestions(toml) {
  const questions = [];
  for (const line of toml.split('\n')) {
    const m = /^(text|answer|accept|choices) = (.*)$/.exec(line);
    if (line === '[[question]]') questions.push({ text: '', answers: [] });
    if (!m) continue;
    const q = questions.at(-1);
    const value = JSON.parse(m[2]);
    if (m[1] === 'text') q.text = value;
    else if (m[1] === 'choices') q.choices = value;
    else if (m[1] === 'answer') q.answers.unshift(...[value].flat());
    else q.answers.push(...value);
  }
  return questions.map((q) => (q.choices ? { text: q.text, choices: q.choices, right: q.answers } : q));
}

// gift-pegjs's questions of the kinds mirvo imports: short-answer ones with
// the answers worth full marks (no weight, or 100%); multiple-choice ones
// with their choices and the right ones (marked "=" or of a positive
// weight); true/false ones as the two choices the import names them ("True"
// and "False": the tests run in English). Their texts in HTML keep the
// markup, which the import turns into plain text: only the other formats
// compare as texts.
function giftPegjsQuestions(text) {
  const stem = (q) => (q.stem.format === 'html' ? null : q.stem.text.trim());
  return gift
    .parse(text)
    .map((q) => {
      if (q.type === 'Short') {
        return {
          text: stem(q),
          answers: q.choices.filter((c) => c.weight === null || c.weight === 100).map((c) => c.text.text.trim()),
        };
      }
      if (q.type === 'MC') {
        const choices = q.choices.map((c) => c.text.text.trim());
        const right = q.choices.filter((c) => c.isCorrect || c.weight > 0).map((c) => c.text.text.trim());
        return { text: stem(q), choices, right };
      }
      if (q.type === 'TF') return { text: stem(q), choices: ['True', 'False'], right: [q.isTrue ? 'True' : 'False'] };
      return null;
    })
    .filter((q) => q && (q.choices || q.answers.length > 0));
}

for (const file of fs.readdirSync(data).filter((f) => f.endsWith('.gift'))) {
  test(`${file}: mirvo import and gift-pegjs find the same questions`, () => {
    const dir = path.join(out, path.basename(file, '.gift'));
    fs.rmSync(dir, { recursive: true, force: true });
    const r = spawnSync(cli, ['import', path.join(data, file), '-o', dir], { encoding: 'utf8' });
    assert.equal(r.status, 0, r.stderr);
    const ours = importedQuestions(fs.readFileSync(path.join(dir, file.replace(/\.gift$/, '.toml')), 'utf8'));
    const theirs = giftPegjsQuestions(fs.readFileSync(path.join(data, file), 'utf8'));
    assert.ok(theirs.length > 0);
    const judged = (q) => (q.choices ? { choices: q.choices, right: q.right } : { answers: q.answers });
    assert.deepEqual(ours.map(judged), theirs.map(judged));
    ours.forEach((q, i) => {
      if (theirs[i].text !== null) assert.equal(q.text, theirs[i].text);
    });
  });
}
