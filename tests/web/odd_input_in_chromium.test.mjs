// The exported page in Chromium with what a pupil may throw at it: characters
// an answer box cannot keep, a paste longer than a sheet line, and files
// that are no answer sheet given to "Charger des réponses"; a sheet replaces
// the answers only once asked, and can be undone. The pictures' texts come
// from the quiz. axe-core stays clean on the notice, the dialog and the undo.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { exportQuiz as exportTo, launchChromium, axeViolations as violations } from './exported_page.mjs';

const out = path.join(process.env.MIRVO_TEST_OUT, 'odd_input_in_chromium');
const pictures = path.join(process.env.MIRVO_ROOT, 'tests/data/pictures');
const exportQuiz = (name, toml) => exportTo(out, name, toml);

let browser;
let textQuiz;

async function openPage(url, width = 1280) {
  const page = await browser.newPage({ viewport: { width, height: 800 } });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  return page;
}

// The sheet the page keeps for the quiz, as bytes (it keeps them one
// character a byte); the hand-in's tries are kept beside it under their own key.
const keptSheet = (page) => page.evaluate(() => {
  const key = Object.keys(localStorage).find((k) => k.startsWith('mirvo:') && !k.endsWith(':hand-in'));
  return key ? Array.from(localStorage.getItem(key), (c) => c.charCodeAt(0)) : null;
});
const linesOf = (bytes) => Buffer.from(bytes).toString('latin1').split('\r\n');
const values = (page) => page.$$eval('input[data-box]', (all) => all.map((b) => b.value));
const announced = (page) => page.textContent('#announce');
// The dialog's answer reaches the page with its close event, a task after the
// click or key that closed it: a sheet has replaced the answers once its undo
// shows.
const loaded = (page) => page.waitForSelector('#load-undo', { state: 'visible', timeout: 5000 });

before(async () => {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  browser = await launchChromium();
  textQuiz = exportQuiz('text', 'title = "Mots"\n' + [1, 2, 3].map((i) =>
    `\n[[question]]\ntext = "Question ${i}"\nanswer = "R${i}"\n`).join(''));
});

after(async () => {
  await browser?.close();
});

test('a box says at once what it cannot keep, keeps it on screen, and saves what the sheet holds', async () => {
  const rows = [
    { name: 'Japanese', typed: '日本', saved: '??', notice: /Impossible à garder tel quel : 日 本\..*« \? »/ },
    { name: 'an emoji among letters', typed: 'chat 🐱🐱', saved: 'chat ??', notice: /: 🐱\./ },
    { name: 'a Polish letter', typed: 'łódź', saved: '?\xF3d?', notice: /: ł ź\./ },
    { name: 'Windows-1252 letters are kept', typed: 'été € œ', saved: '\xE9t\xE9 \x80 \x9C', notice: null },
    { name: 'a 10,000-character paste', typed: 'x'.repeat(10000), shown: 'x'.repeat(259), saved: 'x'.repeat(259),
      notice: /Case pleine : 259 caractères au plus\./ },
  ];
  const page = await openPage(textQuiz);
  for (const row of rows) {
    const box = page.locator('#box-1');
    await box.fill('');
    await box.focus();
    await page.keyboard.insertText(row.typed);
    assert.equal(await box.inputValue(), row.shown ?? row.typed, `${row.name}: the box shows what was typed`);
    const notice = page.locator('#notice-1');
    if (row.notice) {
      assert.equal(await notice.isVisible(), true, `${row.name}: the notice shows`);
      assert.match(await notice.textContent(), row.notice, row.name);
      assert.match(await box.getAttribute('aria-describedby'), /\bnotice-1\b/, `${row.name}: the box names its notice`);
      assert.equal(await announced(page), await notice.textContent(), `${row.name}: the notice is announced`);
    } else {
      assert.equal(await notice.isVisible(), false, `${row.name}: no notice`);
      assert.doesNotMatch(await box.getAttribute('aria-describedby'), /notice/, row.name);
    }
    await box.press('Enter');
    assert.equal(linesOf(await keptSheet(page))[0], row.saved, `${row.name}: the line saved`);
  }
  // A box that the pupil empties says nothing any more.
  await page.locator('#box-1').fill('');
  assert.equal(await page.locator('#notice-1').isVisible(), false);
  await page.locator('#box-2').fill('日本');
  assert.deepEqual(await violations(page), [], 'with a notice shown');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('"Charger des réponses" refuses what is no sheet, asks before replacing, and undoes', async () => {
  const page = await openPage(textQuiz);
  for (const [k, typed] of [[1, 'avant 1'], [3, 'avant 3']]) {
    await page.fill(`#box-${k}`, typed);
    await page.press(`#box-${k}`, 'Enter');
  }
  const before = await values(page);
  const beforeSheet = await keptSheet(page);
  const give = (name, bytes) => page.setInputFiles('#load', { name, mimeType: 'text/plain', buffer: Buffer.from(bytes) });
  const outcome = () => page.textContent('#load-outcome-text');

  const refused = [
    { name: 'binary bytes', bytes: fs.readFileSync(path.join(pictures, 'q180x135.gif')),
      says: /n’est pas une feuille de réponses : il ne contient pas que des lignes de texte/ },
    { name: 'an empty file', bytes: [], says: /Ce fichier est vide/ },
    { name: 'more lines than boxes', bytes: Buffer.from('a\r\nb\r\nc\r\nd\r\ne\r\n'), says: /il a 5 lignes pour 3 cases/ },
    { name: 'Unix line ends', bytes: Buffer.from('a\nb\n'), says: /pas que des lignes de texte/ },
  ];
  for (const row of refused) {
    await page.evaluate(() => { document.querySelector('#load-outcome-text').textContent = ''; });
    await give(row.name + '.txt', row.bytes);
    await page.waitForFunction(() => document.querySelector('#load-outcome-text').textContent !== '');
    assert.match(await outcome(), row.says, row.name);
    assert.match(await outcome(), /Vos réponses n’ont pas changé\./, row.name);
    assert.equal(await announced(page), await outcome(), `${row.name}: announced`);
    assert.equal(await page.isVisible('#load-dialog'), false, `${row.name}: nothing asked`);
    assert.equal(await page.isVisible('#load-undo'), false, `${row.name}: nothing to undo`);
    assert.deepEqual(await values(page), before, `${row.name}: the answers stay`);
    assert.deepEqual(await keptSheet(page), beforeSheet, `${row.name}: the saved answers stay`);
  }
  assert.deepEqual(await violations(page), [], 'with a refusal shown');

  // A sheet of this quiz: the question first, with the keyboard; Escape keeps.
  const sheet = Buffer.from('R1\r\n\r\nR3\r\n', 'latin1');
  await give('sheet.txt', sheet);
  await page.waitForSelector('#load-dialog[open]');
  assert.match(await page.textContent('#load-dialog-text'),
    /Ce fichier contient 2 réponses pour 3 cases\. Elles remplaceront vos 2 réponses actuelles\./);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'load-keep', 'the safe choice has the focus');
  assert.deepEqual(await violations(page), [], 'with the dialog open');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#load-dialog:not([open])', { state: 'attached' });
  assert.deepEqual(await values(page), before, 'Escape keeps the answers');
  assert.match(await outcome(), /Vos réponses n’ont pas changé/);

  await give('sheet.txt', sheet);
  await page.waitForSelector('#load-dialog[open]');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'load-replace');
  await page.keyboard.press('Enter');
  await loaded(page);
  assert.deepEqual(await values(page), ['R1', '', 'R3']);
  assert.equal(await outcome(), 'Réponses chargées : 2 sur 3.');
  assert.equal(await announced(page), 'Réponses chargées : 2 sur 3. Score 2 / 3');
  assert.deepEqual(linesOf(await keptSheet(page)), ['R1', '', 'R3', '']);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'load-undo', 'the undo has the focus');
  assert.deepEqual(await violations(page), [], 'with the undo shown');

  // Undo brings back the answers and what is saved.
  await page.keyboard.press('Enter');
  assert.deepEqual(await values(page), before);
  assert.deepEqual(await keptSheet(page), beforeSheet);
  assert.match(await outcome(), /Chargement annulé/);
  assert.equal(await page.isVisible('#load-undo'), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'load-button');

  // Typing after a load ends the undo: it would throw the new answer away.
  await give('sheet.txt', sheet);
  await page.waitForSelector('#load-dialog[open]');
  await page.click('#load-replace');
  await loaded(page);
  await page.fill('#box-2', 'nouveau');
  assert.equal(await page.isVisible('#load-undo'), false);

  // With every box empty there is nothing to lose, so nothing to ask.
  const fresh = await openPage(textQuiz);
  await fresh.setInputFiles('#load', { name: 'sheet.txt', mimeType: 'text/plain', buffer: sheet });
  await fresh.waitForFunction(() => document.querySelector('#box-1').value === 'R1');
  assert.equal(await fresh.isVisible('#load-dialog'), false);
  assert.equal(await fresh.isVisible('#load-undo'), true);
  assert.deepEqual(fresh.errors, []);
  await fresh.close();
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the pictures say what the quiz maker wrote, or the page\'s own words', async () => {
  const url = exportQuiz('alts', 'title = "Arbres"\nlayout = "picture"\nreveal = "picture"\n' +
    `\n[[question]]\nanswer = "chêne"\nmedia = "${pictures}/q180x135.gif"\nalt = "Un arbre & ses feuilles lobées"\n` +
    `answer_picture = "${pictures}/q210x262.gif"\nanswer_alt = "Un gland"\n` +
    `\n[[question]]\nanswer = "hêtre"\nmedia = "${pictures}/q180x135.gif"\nanswer_picture = "${pictures}/q210x262.gif"\n`);
  const page = await openPage(url);
  const alts = () => page.$$eval('img.picture', (all) => all.map((i) => i.alt));
  assert.deepEqual(await alts(), ['Un arbre & ses feuilles lobées', 'Image de la question 2']);
  for (const [k, typed] of [[1, 'chêne'], [2, 'hêtre']]) {
    await page.fill(`#box-${k}`, typed);
    await page.press(`#box-${k}`, 'Enter');
  }
  assert.deepEqual(await alts(), ['Un gland', 'Image de la réponse 2']);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('on a phone the notice, the dialog and the undo pass axe-core too', async () => {
  const page = await openPage(textQuiz, 360);
  await page.fill('#box-1', 'avant');
  await page.press('#box-1', 'Enter');
  await page.focus('#box-2');
  await page.keyboard.insertText('chat 🐱');
  assert.deepEqual(await violations(page), [], 'with a notice');
  await page.setInputFiles('#load', { name: 'sheet.txt', mimeType: 'text/plain', buffer: Buffer.from('R1\r\nR2\r\n') });
  await page.waitForSelector('#load-dialog[open]');
  assert.deepEqual(await violations(page), [], 'with the dialog open');
  await page.click('#load-replace');
  await loaded(page);
  assert.deepEqual(await violations(page), [], 'with the undo');
  assert.deepEqual(page.errors, []);
  await page.close();
});
