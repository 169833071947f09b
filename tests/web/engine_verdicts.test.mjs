// The web page's engine (the player's rules compiled to WebAssembly) run
// under node on a quiz that `mirvo export` wrote: every verdict equals what
// `mirvo judge` (the same rules compiled natively) prints for the same pair,
// and the answer sheet comes out and goes back in as the player's does.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(import.meta.url);
const cli = process.env.MIRVO_CLI;
const root = process.env.MIRVO_ROOT;
const out = path.join(process.env.MIRVO_TEST_OUT, 'engine_verdicts');
const MirvoEngine = require(process.env.MIRVO_ENGINE_JS);
const { wrap } = require(path.join(root, 'web/engine_api.js'));

// typed: what the browser box holds; judged: what an ANSI box would hold of
// it, which is what `mirvo judge` is asked (the same text when left out).
const pairs = [
  { expected: 'Paris', typed: 'Paris' },
  { expected: 'Paris', typed: '  paris ' },             // blanks around and case: still right
  { expected: 'Paris', typed: 'parsi' },                // two edits, but the same letters
  { expected: 'Paris', typed: 'Pari' },
  { expected: 'Paris', typed: 'Parisss' },
  { expected: 'Paris', typed: 'Londres' },
  { expected: 'Paris', typed: '' },
  { expected: 'Paris', typed: '   ' },
  { expected: 'Constantinople', typed: 'Constantin' },  // shorter, contained, over 70 %
  { expected: 'Constantinople', typed: 'Constanti' },   // over half
  { expected: 'Constantinople', typed: 'Con' },
  { expected: 'Rome', typed: 'Rome antique' },          // contains the answer
  { expected: 'Saint-Pierre-et-Miquelon', typed: 'Sains-Pierre-ex-Miqueloo' },
  { expected: 'Saint-Pierre-et-Miquelon', typed: 'Saint-Pierre-ex-Miqueloo' },
  { expected: 'Bogotá', typed: 'bogotá' },
  { expected: 'Bogotá', typed: 'BOGOTÁ' },              // an accented capital is its small letter
  { expected: 'Bogotá', typed: 'Bogota' },
  { expected: 'école', typed: 'ÉCOLE' },
  { expected: 'école', typed: 'ECOLE' },                // the accent still counts
  { expected: 'Ça', typed: 'ça' },
  { expected: "L'Œuvre", typed: "l'œuvre" },           // bytes from the 0x80 row
  { expected: "l'œuvre", typed: "L'ŒUVRE" },
  { expected: 'Haÿ', typed: 'HAŸ' },
  { expected: 'Paris', typed: 'Parīs', judged: 'Par?s' }, // no Windows-1252 byte for ī
  { expected: 'Paris', typed: 'Paris😀', judged: 'Paris?' },
  { expected: "y a de l'idée", typed: "y a de l'idee" },
  { expected: 'Vatican', typed: 'x'.repeat(300), judged: 'x'.repeat(259) }, // a box is read up to 259
];

// Accepted answers and accents ignored: the same rules, read from the page's
// "PATCH" 106.
const optionPairs = [
  { expected: 'Paris', accept: ['Lutèce'], typed: 'lutece' },
  { expected: 'Paris', accept: ['Lutèce'], typed: 'Lutec' },        // nearest candidate's hint
  { expected: 'Jules Verne', accept: ['Verne'], typed: 'verne' },
  { expected: 'Jules Verne', accept: ['Verne'], typed: 'Jules Vern' },
  { expected: 'Montréal', typed: 'MONTREAL' },
  { expected: 'Étienne', typed: 'etienne' },
  { expected: 'cœur', typed: 'coeur' },
  { expected: 'Noël', accept: ['Nowel', 'Christmas'], typed: 'chrismas' },
];

function judgeNatively(expected, typed, accept = [], ignoreAccents = false) {
  const args = ['judge', expected, typed];
  for (const a of accept) args.push('--accept', a);
  if (ignoreAccents) args.push('--ignore-accents');
  const run = spawnSync(cli, args, { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.trim();
}

// A text quiz whose question k expects rows[k - 1].expected (and accepts
// its accept list), exported, and an engine opened on the resources the
// page carries.
async function exportedEngine(name, rows, accents, quizCase) {
  const dir = path.join(out, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const toml = ['title = "Verdicts"', 'layout = "text"', 'reveal = "none"'];
  if (accents) toml.push(`accents = "${accents}"`);
  if (quizCase) toml.push(`case = "${quizCase}"`);
  rows.forEach((p, i) => {
    toml.push('', '[[question]]', `text = "Q${i + 1}"`, `answer = ${JSON.stringify(p.expected)}`);
    if (p.accept) toml.push(`accept = ${JSON.stringify(p.accept)}`);
    if (p.case) toml.push(`case = "${p.case}"`);
    if (p.accents) toml.push(`accents = "${p.accents}"`);
  });
  fs.writeFileSync(path.join(dir, 'verdicts.toml'), toml.join('\n') + '\n');
  const run = spawnSync(cli, ['export', 'verdicts.toml', '-o', 'verdicts.html'], { cwd: dir, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  const html = fs.readFileSync(path.join(dir, 'verdicts.html'), 'utf8');
  const json = html.match(/<script type="application\/json" id="mirvo-quiz">([^<]*)<\/script>/)[1];
  const quiz = JSON.parse(json);
  const engine = wrap(await MirvoEngine());
  const { Number_, Patch } = engine;
  const bytes = (b64) => new Uint8Array(Buffer.from(b64 || '', 'base64'));
  const opened = engine.open(bytes(quiz.patch[Patch.description]), bytes(quiz.patch[Patch.codes]),
                             bytes(quiz.patch[Patch.options]));
  assert.equal(opened, 0);
  return engine;
}

const engine = await exportedEngine('plain', pairs);
const { Number_ } = engine;

test('every verdict of the page is the one mirvo judge gives', () => {
  assert.equal(engine.number(Number_.boxes), pairs.length);
  const differences = [];
  pairs.forEach((p, i) => {
    engine.setTyped(i + 1, p.typed);
    const page = engine.judge(i + 1).word;
    const native = judgeNatively(p.expected, p.judged ?? p.typed);
    if (page !== native) differences.push(`${p.expected} / ${p.typed}: page ${page}, mirvo judge ${native}`);
  });
  assert.deepEqual(differences, []);
  // An all-capitals pupil is judged as one typing small letters.
  const word = (typed) => engine.judge(pairs.findIndex((p) => p.typed === typed) + 1).word;
  assert.deepEqual(['ÉCOLE', 'ECOLE', "L'ŒUVRE"].map(word), ['BRAVO', 'Quasiment', 'BRAVO']);
});

test('with accepted answers and accents ignored, the page still judges as mirvo judge', async () => {
  const withOptions = await exportedEngine('options', optionPairs, 'ignore');
  const differences = [];
  optionPairs.forEach((p, i) => {
    withOptions.setTyped(i + 1, p.typed);
    const page = withOptions.judge(i + 1).word;
    const native = judgeNatively(p.expected, p.typed, p.accept, true);
    if (page !== native) differences.push(`${p.expected} / ${p.typed}: page ${page}, mirvo judge ${native}`);
  });
  assert.deepEqual(differences, []);
  assert.equal(judgeNatively('Paris', 'lutece', ['Lutèce'], true), 'BRAVO');
});

test('a question judged by its own rules, the others by the quiz\'s, as mirvo judge with those rules', async () => {
  // The quiz wants capitals; question 2 does not, question 3 ignores accents too.
  const rows = [
    { expected: 'NaCl', typed: 'NACL' },
    { expected: 'NaCl', typed: 'NACL', case: 'ignore' },
    { expected: 'Élan', typed: 'elan', case: 'ignore', accents: 'ignore' },
    { expected: 'Élan', typed: 'elan' },
  ];
  const own = await exportedEngine('own_rules', rows, undefined, 'exact');
  const words = rows.map((p, i) => {
    own.setTyped(i + 1, p.typed);
    return own.judge(i + 1).word;
  });
  const native = rows.map((p) => {
    const args = ['judge', p.expected, p.typed];
    if ((p.case ?? 'exact') === 'exact') args.push('--exact-case');
    if (p.accents === 'ignore') args.push('--ignore-accents');
    const run = spawnSync(cli, args, { encoding: 'utf8' });
    return run.stdout.trim();
  });
  assert.deepEqual(words, native);
  assert.deepEqual(words, ['Majuscules', 'BRAVO', 'BRAVO', 'Quasiment']);
});

test('the sheet is the typed texts in Windows-1252, one CR LF line per box', () => {
  const sheet = Buffer.from(engine.sheet());
  // Latin-1 spells every byte but those of the 0x80 row.
  const row80 = { 'œ': '\x9C', 'Œ': '\x8C', 'Ÿ': '\x9F' };
  const cp1252 = (text) => Buffer.from(text.replace(/[œŒŸ]/g, (c) => row80[c]), 'latin1');
  const expected = pairs.map((p) => Buffer.concat([cp1252(p.judged ?? p.typed), Buffer.from('\r\n')]));
  assert.deepEqual(sheet, Buffer.concat(expected));
  assert.equal(sheet.indexOf(Buffer.from('bogot\xE1\r\n', 'latin1')) >= 0, true);
});

test('a loaded sheet fills the boxes line by line as the player reads it', () => {
  // Only CR ends a line and the bytes up to the next LF are passed over;
  // boxes past the sheet's end are emptied.
  engine.loadSheet(new Uint8Array(Buffer.from('ab\rcd\r\nef\r\nBogot\xE1\r\n', 'latin1')));
  const boxes = engine.number(Number_.boxes);
  const typed = Array.from({ length: boxes }, (_, i) => engine.typed(i + 1));
  assert.deepEqual(typed.slice(0, 4), ['ab', 'ef', 'Bogotá', '']);
  assert.equal(typed.slice(3).every((t) => t === ''), true);
});

// Choice questions: one right, several right, true or false, shuffled, and
// one to pick with another accepted.
const CHOICES = `${fs.readFileSync(path.join(process.env.MIRVO_ROOT, 'tests/data/choices/rivers.toml'), 'utf8')}
[[question]]
text = "Un fleuve de Paris ou de Lyon ?"
choices = ["La Loire", "La Seine", "Le Rhône"]
answer = "La Seine"
accept = ["Le Rhône"]
`;

// Each pupil's sheet, a line a box.
const choiceSheets = {
  right: ['Paris', 'Le Rhône', "Le Rhône|L'Èbre|Le Nil", 'Vrai', 'En Suisse', 'La Seine'],
  wrong: ['Lyon', 'La Seine', "La Seine|L'Èbre", 'Faux', 'En France', 'La Loire'],
  partly: ['paris', '', "L'Èbre|Le Rhône", '', 'En Italie', 'Le Rhône'],
  mixed: ['Rome', 'Le Rhône|La Seine', "Le Nil|L'Èbre|Le Rhône", 'Vrai|Faux', '', 'La Seine|Le Rhône'],
};
const sheetBytes = (lines) => new Uint8Array(Buffer.from(lines.map((l) => l + '\r\n').join(''), 'latin1'));

async function choiceEngine(dir) {
  const run = spawnSync(cli, ['export', 'choices.toml', '-o', 'choices.html'], { cwd: dir, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  const html = fs.readFileSync(path.join(dir, 'choices.html'), 'utf8');
  const quiz = JSON.parse(html.match(/<script type="application\/json" id="mirvo-quiz">([^<]*)<\/script>/)[1]);
  const choices = wrap(await MirvoEngine());
  const b = (b64) => new Uint8Array(Buffer.from(b64 || '', 'base64'));
  const { Patch } = choices;
  const patches = [Patch.description, Patch.codes, Patch.options, Patch.pictureTexts, Patch.kinds].map((p) => b(quiz.patch[p]));
  assert.ok(patches[4].length > 0, 'no question kinds in the page');
  return { engine: choices, patches };
}

test('choice boxes: the page judges every sheet as mirvo results does', async () => {
  const dir = path.join(out, 'choices');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'choices.toml'), CHOICES);
  const { engine: choices, patches } = await choiceEngine(dir);
  assert.equal(choices.open(...patches), 0);
  const page = {};
  for (const [pupil, lines] of Object.entries(choiceSheets)) {
    fs.writeFileSync(path.join(dir, pupil + '.txt'), sheetBytes(lines));
    choices.loadSheet(sheetBytes(lines));
    page[pupil] = lines.map((_, i) => choices.judge(i + 1).word);
  }
  const run = spawnSync(cli, ['results', 'choices.toml', ...Object.keys(choiceSheets).map((p) => p + '.txt')],
    { cwd: dir, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  const native = {};
  for (const line of run.stdout.split('\n')) {
    const pupil = Object.keys(choiceSheets).find((p) => line.startsWith(p + ' '));
    if (pupil) native[pupil] = line.split(' | ').map((cell, i) => (i === 0 ? cell.trim().split(/\s+/).pop() : cell.trim()));
  }
  assert.deepEqual(page, native);
  assert.deepEqual(page.partly.slice(1, 3), ['?', 'Incomplet']);
  assert.deepEqual(page.mixed.slice(1, 4), ['FAUX', 'BRAVO', 'FAUX']);
  // The accepted choice alone is right; both right ones picked are not.
  assert.deepEqual([page.right[5], page.partly[5], page.mixed[5]], ['BRAVO', 'BRAVO', 'FAUX']);
});

test('choice boxes: their choices in the shown order, the chosen set as the line, and lines that name no choice', async () => {
  const dir = path.join(out, 'choices');
  const { engine: choices, patches } = await choiceEngine(dir);
  choices.open(...patches);
  const { Kind, ChoiceMode } = choices;
  assert.deepEqual([1, 2, 3].map((k) => choices.kindOf(k)), [Kind.typed, Kind.choice, Kind.choice]);
  // Radio buttons where one is picked, whatever the number of right choices.
  assert.deepEqual([2, 3, 6].map((k) => choices.choiceMode(k)), [ChoiceMode.one, ChoiceMode.several, ChoiceMode.one]);
  assert.deepEqual(choices.choicesOf(1), []);
  // The written order unless shuffled; a shuffled one draws its own order from each start's seed.
  const orders = new Set();
  for (let seed = 1; seed <= 40; seed++) {
    choices.shuffle(seed);
    assert.deepEqual(choices.choicesOf(3).map((c) => c.text), ['Le Rhône', 'La Seine', "L'Èbre", 'Le Nil']);
    const shown = choices.choicesOf(5);
    assert.deepEqual(shown.map((c) => c.index).sort(), [0, 1, 2, 3]);
    assert.equal(shown.find((c) => c.index === 0).text, 'En Suisse');
    orders.add(shown.map((c) => c.index).join(''));
  }
  assert.ok(orders.size > 5, `only ${orders.size} orders in 40 starts`);

  choices.setChosen(3, 0b1101);
  assert.equal(choices.typed(3), "Le Rhône|L'Èbre|Le Nil");
  assert.equal(choices.chosen(3), 0b1101);
  assert.equal(choices.judge(3).word, 'BRAVO');
  choices.setChosen(3, 0b0001);
  assert.deepEqual([choices.judge(3).word, choices.judge(3).tone], ['Incomplet', 'hint']);

  const lines = (...l) => sheetBytes(l);
  assert.equal(choices.firstLineNotTaken(lines('x', 'Le Rhône', "Le Nil|L'Èbre")), 0);
  assert.equal(choices.firstLineNotTaken(lines('Le Nil', 'La Garonne')), 2);
  assert.equal(choices.firstLineNotTaken(lines('', '', 'Le Nil|Le Nil')), 3);
  assert.equal(choices.firstLineNotTaken(lines('', '', 'Le Nil|')), 3);
  // Kept answers that name no choice leave the box empty, never holding them.
  choices.loadSheet(lines('x', 'La Garonne', 'Le Nil'));
  assert.deepEqual([1, 2, 3].map((k) => choices.typed(k)), ['x', '', 'Le Nil']);
  assert.equal(choices.chosen(3), 0b1000);

  // Damaged kinds: said by name, and every question plays as typed.
  const opened = choices.open(patches[0], patches[1], patches[2], patches[3], new Uint8Array([1, 2, 3, 4]));
  assert.equal(opened, choices.Open.kindsUnreadable);
  assert.equal(choices.openMessage(choices.Open.kindsUnreadable), 'Erreur dans le décryptage des choix');
  assert.equal(choices.kindOf(2), Kind.typed);
  choices.setTyped(2, 'le rhône');
  assert.equal(choices.judge(2).word, 'BRAVO');
});
