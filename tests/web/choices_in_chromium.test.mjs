// Choice questions in the exported page, in Debian's Chromium: each is a
// fieldset named by its question, of native radio buttons or check boxes
// and a judge button. Played by keyboard alone (Tab to a group, arrows in
// it, Space, Enter), measured for a finger at 390 px, audited with
// axe-core, and their lines go through the sheet, the kept answers and the
// results file and come back.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { exportQuiz, launchChromium, axeViolations } from './exported_page.mjs';

const out = path.join(process.env.MIRVO_TEST_OUT, 'choices_in_chromium');
const pictures = path.join(process.env.MIRVO_ROOT, 'tests/data/authoring');

// One typed question, then one of each choice: one right, several right,
// true or false, and shuffled.
const RIVERS = fs.readFileSync(path.join(process.env.MIRVO_ROOT, 'tests/data/choices/rivers.toml'), 'utf8')
  .replace('layout = "text"\n', 'layout = "text"\ncodes = ["UN", "DEUX", "TROIS", "QUATRE", "CINQ"]\n');

// A picture grid whose second question is a choice under its picture.
const COLOURS = `title = "Couleurs"
layout = "picture"

[[question]]
answer = "Rouge"
media = "red.jpg"

[[question]]
choices = ["Rouge", "Vert", "Bleu"]
answer = "Vert"
media = "green.gif"
`;

const cp1252 = (text) => Buffer.from(text.replace(/Œ/g, '\x8C'), 'latin1');
const verdictOf = (page, k) => page.textContent(`[data-verdict="${k}"]`);
const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e.dataset.action || e.value;
});
const ticked = (page, k) => page.$$eval(`fieldset[data-box="${k}"] input`, (all) => all.filter((i) => i.checked).map((i) => i.value));

let browser;
let riversUrl;
let coloursUrl;

async function open(context, url, width = 1280) {
  const page = await context.newPage();
  await page.setViewportSize({ width, height: 900 });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  return page;
}

async function downloaded(page, action) {
  const [download] = await Promise.all([page.waitForEvent('download'), action()]);
  return fs.readFileSync(await download.path());
}

before(async () => {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  for (const f of ['red.jpg', 'green.gif']) fs.copyFileSync(path.join(pictures, f), path.join(out, f));
  riversUrl = exportQuiz(out, 'fleuves', RIVERS);
  coloursUrl = exportQuiz(out, 'couleurs', COLOURS);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

test('each choice question is a fieldset named by its question, of radio buttons or check boxes and a judge button', async () => {
  const context = await browser.newContext();
  const page = await open(context, riversUrl);
  const groups = await page.$$eval('fieldset[data-box]', (all) => all.map((f) => ({
    box: f.dataset.box,
    legend: f.querySelector('legend').textContent,
    inputs: [...f.querySelectorAll('input')].map((i) => i.type + ':' + i.value),
    judge: f.querySelectorAll('[data-action="judge"]').length,
    verdict: document.querySelector(`[data-verdict="${f.dataset.box}"]`).textContent,
  })));
  assert.deepEqual(groups.slice(0, 3), [
    { box: '2', legend: 'Quel fleuve passe à Lyon ?', inputs: ['radio:La Seine', 'radio:La Loire', 'radio:Le Rhône'],
      judge: 1, verdict: '?' },
    { box: '3', legend: 'Lesquels se jettent dans la Méditerranée ?',
      inputs: ['checkbox:Le Rhône', 'checkbox:La Seine', "checkbox:L'Èbre", 'checkbox:Le Nil'], judge: 1, verdict: '?' },
    { box: '4', legend: 'La Loire est le plus long fleuve de France.', inputs: ['radio:Vrai', 'radio:Faux'], judge: 1,
      verdict: '?' },
  ]);
  // The shuffled question shows its own four choices, in some order.
  assert.deepEqual(groups[3].inputs.slice().sort(),
    ['radio:En Autriche', 'radio:En France', 'radio:En Italie', 'radio:En Suisse']);
  assert.equal(await page.$$eval('input[data-box]', (all) => all.length), 1);
  await context.close();
});

test('by keyboard alone: Tab to a group, arrows within it, Space ticks; only Enter or the judge button judges', async () => {
  const context = await browser.newContext();
  const page = await open(context, riversUrl);
  await page.focus('[data-box="1"]');
  await page.keyboard.type('paris');
  await page.keyboard.press('Tab');                      // the typed box is judged on leaving
  assert.equal(await verdictOf(page, 1), 'BRAVO');
  assert.equal(await focused(page), 'La Seine');         // the radio group, on its first choice
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(await ticked(page, 2), ['Le Rhône']);
  assert.equal(await verdictOf(page, 2), '?', 'choosing judged');
  await page.keyboard.press('Enter');
  assert.equal(await verdictOf(page, 2), 'BRAVO');
  assert.equal(await page.textContent('#announce'),
    'Réponse à la question 2 : Quel fleuve passe à Lyon ? : BRAVO. Score 2 / 5');
  assert.equal((await page.textContent('#score')).trim(), '2 / 5');

  await page.keyboard.press('Tab');                      // the group's judge button
  assert.equal(await focused(page), 'judge');
  await page.keyboard.press('Tab');                      // the check boxes
  assert.equal(await focused(page), 'Le Rhône');
  await page.keyboard.press('Space');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  assert.equal(await focused(page), "L'Èbre");
  await page.keyboard.press('Space');
  assert.equal(await verdictOf(page, 3), '?');
  await page.keyboard.press('Enter');
  assert.equal(await verdictOf(page, 3), 'Incomplet');
  assert.match(await page.$eval('[data-verdict="3"]', (e) => e.className), /tone-hint/);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Space');
  await page.keyboard.press('ArrowDown');                // round the group and back
  assert.equal(await focused(page), 'Le Rhône');
  await page.keyboard.press('ArrowUp');
  assert.equal(await focused(page), 'Le Nil');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');                    // the judge button
  assert.equal(await verdictOf(page, 3), 'BRAVO');
  assert.equal((await page.textContent('#score')).trim(), '3 / 5');

  await page.keyboard.press('Tab');
  await page.keyboard.press('ArrowRight');               // Vrai -> Faux
  await page.click('fieldset[data-box="4"] [data-action="judge"]');
  assert.deepEqual(await ticked(page, 4), ['Faux']);
  assert.equal(await verdictOf(page, 4), 'FAUX');
  assert.match(await page.$eval('[data-verdict="4"]', (e) => e.className), /tone-wrong/);
  assert.equal(await page.textContent('#code'), 'TROIS');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the sheet holds the ticked choices as text, is refused when a line names no choice, and comes back', async () => {
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await open(context, riversUrl);
  await page.fill('[data-box="1"]', 'Lyon');
  await page.check('fieldset[data-box="3"] input[value="Le Nil"]');
  await page.check('fieldset[data-box="3"] input[value="Le Rhône"]');
  await page.check('fieldset[data-box="4"] input[value="Vrai"]');
  await page.click('fieldset[data-box="4"] [data-action="judge"]');
  const sheet = await downloaded(page, () => page.click('#save'));
  const expected = cp1252('Lyon\r\n\r\nLe Rhône|Le Nil\r\nVrai\r\n\r\n');
  assert.deepEqual(sheet, expected);

  // A line naming a choice its question lacks: refused with its line, nothing changes.
  for (const bad of ['Lyon\r\nLa Garonne\r\n', 'Lyon\r\n\r\nLe Nil|Le Nil\r\n']) {
    await page.setInputFiles('#load', { name: 'autre.txt', mimeType: 'text/plain', buffer: cp1252(bad) });
    await page.waitForSelector('#load-outcome:not([hidden])');
    const line = bad.split('\r\n').findIndex((l) => l.includes('La Garonne') || l.includes('|')) + 1;
    assert.equal(await page.textContent('#load-outcome-text'), 'Ce fichier n’est pas la feuille de réponses de ce ' +
      `quiz : sa ligne ${line} nomme un choix que la question n’a pas. Vos réponses n’ont pas changé.`);
    assert.deepEqual(await ticked(page, 3), ['Le Rhône', 'Le Nil']);
    await page.evaluate(() => { document.getElementById('load-outcome').hidden = true; });
  }

  // Reloaded: the kept answers come back ticked and judged.
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  assert.deepEqual(await ticked(page, 3), ['Le Rhône', 'Le Nil']);
  assert.deepEqual(await ticked(page, 4), ['Vrai']);
  assert.deepEqual([await verdictOf(page, 3), await verdictOf(page, 4)], ['Incomplet', 'BRAVO']);

  // The results file holds each choice box's line as its answer.
  await page.click('header [data-action="results"]');
  await page.fill('[data-field="pupil"]', 'Léa');
  // A choice box with nothing ticked is a blank box, counted before the hand-in.
  await page.click('[data-action="download-results"]');
  assert.match(await page.textContent('#results-said'), /^2 cases sur 5 sont vides\./);
  const results = JSON.parse(await downloaded(page, () => page.click('[data-action="download-results"]')));
  assert.deepEqual(results.boxes.map((b) => [b.answer, b.verdict]),
    [['Lyon', 'FAUX'], ['', '?'], ['Le Rhône|Le Nil', 'Incomplet'], ['Vrai', 'BRAVO'], ['', '?']]);

  // Another browser: the sheet loads into an empty page.
  const fresh = await browser.newContext();
  const other = await open(fresh, riversUrl);
  await other.setInputFiles('#load', { name: 'fleuves.txt', mimeType: 'text/plain', buffer: sheet });
  await other.waitForFunction(() => document.querySelector('[data-verdict="4"]').textContent === 'BRAVO');
  assert.deepEqual(await ticked(other, 3), ['Le Rhône', 'Le Nil']);
  assert.equal(await other.inputValue('[data-box="1"]'), 'Lyon');
  assert.equal(await other.textContent('#load-outcome-text'), 'Réponses chargées : 3 sur 5.');
  assert.deepEqual([...page.errors, ...other.errors], []);
  await fresh.close();
  await context.close();
});

test('at 390 px every choice and judge button is at least 44 px tall; axe-core finds nothing, judged or not', async () => {
  const context = await browser.newContext();
  for (const [url, width] of [[riversUrl, 390], [coloursUrl, 390], [riversUrl, 1280], [coloursUrl, 1280]]) {
    const page = await open(context, url, width);
    const short = await page.$$eval('.choice, [data-action="judge"]', (all) => all
      .map((e) => [e.textContent, e.getBoundingClientRect().height]).filter(([, h]) => h < 44));
    if (width === 390) assert.deepEqual(short, [], `${url} at ${width} px`);
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(wide <= width, `${url} is ${wide} px wide at ${width} px`);
    assert.deepEqual(await axeViolations(page), [], `${url} at ${width} px`);
    const k = await page.$eval('fieldset[data-box]', (f) => f.dataset.box);
    await page.check(`fieldset[data-box="${k}"] input >> nth=1`);
    await page.click(`fieldset[data-box="${k}"] [data-action="judge"]`);
    assert.notEqual(await verdictOf(page, k), '?');
    assert.deepEqual(await axeViolations(page), [], `${url} at ${width} px, judged`);
    await page.close();
  }
  await context.close();
});
