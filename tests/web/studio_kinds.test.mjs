// The studio's edits of a question's kind and choices (web/studio/kinds.js),
// under node, each result written as a source by the authoring core and
// read back to the same keys: what the studio keeps is what a source says.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';

const require = createRequire(import.meta.url);
const root = process.env.MIRVO_ROOT;
const MirvoAuthoring = require(process.env.MIRVO_AUTHORING_JS);
const { wrap } = require(path.join(root, 'web/authoring_api.js'));

const api = wrap(await MirvoAuthoring());
const context = vm.createContext({});
vm.runInContext(`${fs.readFileSync(path.join(root, 'web/studio/kinds.js'), 'utf8')}; this.StudioKinds = StudioKinds;`, context);
const { StudioKinds } = context;
StudioKinds.setLimits(api.choiceLimits());
// Objects made in the script's own context compare as plain values here.
const plain = (v) => JSON.parse(JSON.stringify(v));

const seine = ['La Seine', 'La Loire', 'Le Rhône'];
const on = true;
const off = false;
// [what, question before, edit (a kind to switch to, or [edit, ...args]), question after]
const cases = [
  ['a typed answer becomes the first choice, ticked; the typed answer\'s keys go',
    { text: 'Fleuve ?', answer: 'La Seine', accept: ['Seine'], explanation: 'Paris' }, 'choice',
    { text: 'Fleuve ?', choices: ['La Seine', ''], answer: 'La Seine', explanation: 'Paris' }],
  ['a typed question without an answer gets empty choices', { text: 'Fleuve ?' }, 'choice',
    { text: 'Fleuve ?', choices: ['', ''] }],
  ['the first right choice becomes the typed answer', { choices: seine, answer: ['La Loire', 'Le Rhône'],
    shuffle: { raw: 'true' } }, 'typed', { answer: 'La Loire' }],
  ['no right choice, no typed answer', { choices: ['', 'b'], answer: '' }, 'typed', {}],
  ['with radio buttons a second right choice is accepted beside the answer', { choices: seine, answer: 'La Seine' },
    ['setRight', 2, on], { choices: seine, answer: 'La Seine', accept: ['Le Rhône'] }],
  ['the accepted ones in the choices\' order, the declared answer kept wherever it is',
    { choices: seine, answer: 'Le Rhône', accept: ['La Loire'] }, ['setRight', 0, on],
    { choices: seine, answer: 'Le Rhône', accept: ['La Seine', 'La Loire'] }],
  ['the answer unticked: the first accepted one becomes the answer',
    { choices: seine, answer: 'Le Rhône', accept: ['La Seine', 'La Loire'] }, ['setRight', 2, off],
    { choices: seine, answer: 'La Seine', accept: ['La Loire'] }],
  ['an accepted one unticked: accept goes with the last', { choices: seine, answer: 'La Seine', accept: ['La Loire'] },
    ['setRight', 1, off], { choices: seine, answer: 'La Seine' }],
  ['the answer lists the right ones in the choices\' order', { choices: seine, answer: ['Le Rhône'] }, ['setRight', 0, on],
    { choices: seine, answer: ['La Seine', 'Le Rhône'] }],
  ['unticking the last right one of a list keeps an empty list: check boxes still asked for',
    { choices: seine, answer: ['La Loire'] }, ['setRight', 1, off], { choices: seine, answer: [] }],
  ['unticking the one right choice leaves no answer', { choices: seine, answer: 'La Loire' }, ['setRight', 1, off],
    { choices: seine }],
  ['check boxes asked for with one right choice', { choices: seine, answer: 'La Loire' }, ['setSeveral', on],
    { choices: seine, answer: ['La Loire'] }],
  ['check boxes asked for with accepted choices: every right one to tick', { choices: seine, answer: 'Le Rhône',
    accept: ['La Seine'] }, ['setSeveral', on], { choices: seine, answer: ['La Seine', 'Le Rhône'] }],
  ['radio buttons again: the right ones stay, the first the answer, the others accepted',
    { choices: seine, answer: ['La Loire', 'Le Rhône'] }, ['setSeveral', off],
    { choices: seine, answer: 'La Loire', accept: ['Le Rhône'] }],
  ['an accepted choice rewritten, then moved: accept follows it, the answer keeps its place', { choices: seine,
    answer: 'Le Rhône', accept: ['La Seine'] }, ['setText', 0, 'La Garonne'],
  { choices: ['La Garonne', 'La Loire', 'Le Rhône'], answer: 'Le Rhône', accept: ['La Garonne'] }],
  ['the declared answer moved first is still the answer', { choices: seine, answer: 'Le Rhône', accept: ['La Seine'] },
    ['move', 2, 0], { choices: ['Le Rhône', 'La Seine', 'La Loire'], answer: 'Le Rhône', accept: ['La Seine'] }],
  ['an accepted name that is no choice (an opened source) is kept through other edits', { choices: seine,
    answer: 'La Seine', accept: ['Loire'] }, ['add'], { choices: [...seine, ''], answer: 'La Seine', accept: ['Loire'] }],
  ['the declared answer and the accepted choices become the typed answer and its accepted ones',
    { choices: seine, answer: 'Le Rhône', accept: ['La Seine'] }, 'typed', { answer: 'Le Rhône', accept: ['La Seine'] }],
  ['a right choice rewritten: the answer follows', { choices: seine, answer: ['La Seine', 'Le Rhône'] },
    ['setText', 0, 'La Garonne'], { choices: ['La Garonne', 'La Loire', 'Le Rhône'], answer: ['La Garonne', 'Le Rhône'] }],
  ['an empty choice ticked, then written: the answer follows it', { choices: ['', ''], answer: '' }, ['setText', 0, 'Oui'],
    { choices: ['Oui', ''], answer: 'Oui' }],
  ['a choice moved keeps its tick', { choices: seine, answer: 'La Seine' }, ['move', 0, 2],
    { choices: ['La Loire', 'Le Rhône', 'La Seine'], answer: 'La Seine' }],
  ['a right choice removed takes its name out of the answer', { choices: seine, answer: ['La Loire', 'Le Rhône'] },
    ['remove', 1], { choices: ['La Seine', 'Le Rhône'], answer: ['Le Rhône'] }],
  ['an answer naming no choice (an opened source) is kept through other edits…',
    { choices: seine, answer: 'La Sein' }, ['add'], { choices: [...seine, ''], answer: 'La Sein' }],
  ['…and goes once a choice is ticked', { choices: seine, answer: 'La Sein' }, ['setRight', 0, on],
    { choices: seine, answer: 'La Seine' }],
  ['an answer that is no text is kept through other edits too', { choices: seine, answer: { raw: 'true' } }, ['move', 0, 1],
    { choices: ['La Loire', 'La Seine', 'Le Rhône'], answer: { raw: 'true' } }],
  ['shuffle is the source\'s true, and nothing when off', { choices: seine, answer: 'La Seine' }, ['setShuffle', on],
    { choices: seine, answer: 'La Seine', shuffle: { raw: 'true' } }],
  ['shuffle off', { choices: seine, answer: 'La Seine', shuffle: { raw: 'true' } }, ['setShuffle', off],
    { choices: seine, answer: 'La Seine' }],
];

test('switching kind and editing choices give the question a source says, read back by the core as written', () => {
  for (const [what, before, change, after] of cases) {
    const next = typeof change === 'string' ? StudioKinds.switched(before, change)
      : StudioKinds.edits[change[0]](before, ...change.slice(1));
    assert.deepEqual(plain(next), after, what);
    const doc = { quiz: { title: 'Fleuves' }, questions: [next], media: {} };
    const read = api.readDocument(api.writeDocument(doc).source);
    assert.deepEqual(read.doc.questions, [after], `${what}: as written and read back`);
  }
});

test('what cannot be done leaves the very question: fewer choices than the least, more than the most, no such choice', () => {
  const { min, max } = StudioKinds.limits;
  assert.ok(min >= 2 && max > min, `limits ${min}..${max}`);
  const least = { choices: Array.from({ length: min }, (_, i) => `c${i}`) };
  const most = { choices: Array.from({ length: max }, (_, i) => `c${i}`) };
  const refused = [
    [least, 'remove', 0], [most, 'add'], [least, 'move', 0, -1], [least, 'move', min - 1, min], [least, 'setText', min, 'x'],
    [least, 'setRight', min, true], [least, 'setText', 0, 'c0'], [least, 'setShuffle', false],
  ];
  for (const [q, edit, ...args] of refused) assert.equal(StudioKinds.edits[edit](q, ...args), q, `${edit}(${args})`);
  assert.equal(StudioKinds.switched(least, 'choice'), least);
});
