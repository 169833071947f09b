// The exported page in Debian's Firefox ESR, opened from disk: the text game
// that the Chromium tests and the Windows player play, with the same keys,
// the same verdicts and score, and the very sheet bytes the player writes;
// a sheet loads back into it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { exportQuiz } from './exported_page.mjs';
import { launchFirefox, openPage, downloaded } from './firefox.mjs';

const root = process.env.MIRVO_ROOT;
const out = path.join(process.env.MIRVO_TEST_OUT, 'page_in_firefox');
const fixture = path.join(root, 'tests/data/play_quiz');

const GREEN = 'rgb(0, 255, 0)';
const RED = 'rgb(255, 0, 0)';
const GOLD = 'rgb(255, 203, 38)';

const textOf = (page, selector) => page.$eval(selector, (e) => e.textContent);
const verdictOf = (page, k) => textOf(page, `[data-verdict="${k}"]`);
const colourOf = (page, k) => page.$eval(`[data-verdict="${k}"]`, (e) => getComputedStyle(e).backgroundColor);
const valuesOf = (page) => page.$$eval('input[data-box]', (boxes) => boxes.map((b) => b.value));

test('the text game in Firefox ESR: judged, scored, its sheet downloaded and loaded back', async () => {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  const url = exportQuiz(out, 'play_quiz', fs.readFileSync(path.join(fixture, 'quiz.toml'), 'utf8'));
  const browser = await launchFirefox(out);
  try {
    const page = await openPage(browser, url);
    assert.equal(await textOf(page, '#score'), ' 0 / 4');

    await page.click('[data-box="1"]');
    await page.keyboard.type('paris');
    await page.keyboard.press('Tab');               // judged on leaving
    assert.equal(await verdictOf(page, 1), 'BRAVO');
    assert.equal(await colourOf(page, 1), GREEN);
    assert.equal(await textOf(page, '#score'), ' 1 / 4');
    assert.equal(await textOf(page, '#code'), 'CODE-1');

    await page.keyboard.type('rom');
    await page.keyboard.press('Enter');             // judged in place
    assert.equal(await verdictOf(page, 2), 'Quasiment');
    assert.equal(await colourOf(page, 2), GOLD);
    await page.keyboard.press('Tab');
    await page.keyboard.type('Rome');
    await page.keyboard.press('F1');                // into every box not yet right
    assert.deepEqual(await valuesOf(page), ['paris', 'Rome', 'Rome', 'Rome']);
    assert.deepEqual([await verdictOf(page, 2), await verdictOf(page, 3), await verdictOf(page, 4)],
      ['BRAVO', 'BRAVO', 'FAUX']);
    assert.equal(await colourOf(page, 4), RED);
    assert.equal(await textOf(page, '#score'), ' 3 / 4');
    assert.equal(await textOf(page, '#code'), 'CODE-3');

    const sheet = await downloaded(browser, () => page.keyboard.press('F2'));
    assert.equal(sheet.name, 'play_quiz.txt');
    assert.deepEqual(sheet.bytes, fs.readFileSync(path.join(fixture, 'sheet_after_f2.txt')));

    await page.keyboard.press('Tab');               // box 4, its text selected
    await page.keyboard.type('madrid');
    await page.keyboard.press('Tab');
    assert.equal(await verdictOf(page, 4), 'BRAVO');
    const saved = await downloaded(browser, () => page.click('#save'));
    assert.deepEqual(saved.bytes, fs.readFileSync(path.join(fixture, 'sheet_after_close.txt')));

    // The sheet written before box 4 was right loads back, once the pupil
    // says it may replace the answers.
    const input = await page.$('#load');
    await input.uploadFile(path.join(fixture, 'sheet_after_f2.txt'));
    await page.waitForSelector('#load-replace', { visible: true });
    await page.click('#load-replace');
    await page.waitForFunction(() => document.querySelector('[data-verdict="4"]').textContent === 'FAUX');
    assert.deepEqual(await valuesOf(page), ['paris', 'Rome', 'Rome', 'Rome']);
    assert.equal(await textOf(page, '#score'), ' 3 / 4');

    assert.deepEqual(page.errors, []);
    assert.deepEqual(page.strayRequests, []);
  } finally {
    await browser.close();
  }
});

test('choice questions in Firefox ESR: chosen by keyboard, judged by Enter or the button, their sheet loaded back', async () => {
  const dir = path.join(out, 'choices');
  fs.mkdirSync(dir, { recursive: true });
  const url = exportQuiz(dir, 'fleuves', `title = "Fleuves"
layout = "text"

[[question]]
text = "Quel fleuve passe à Lyon ?"
choices = ["La Seine", "La Loire", "Le Rhône"]
answer = "Le Rhône"

[[question]]
text = "Lesquels se jettent dans la Méditerranée ?"
choices = ["Le Rhône", "La Seine", "L'Èbre", "Le Nil"]
answer = ["Le Rhône", "L'Èbre", "Le Nil"]
`);
  const browser = await launchFirefox(dir);
  try {
    const page = await openPage(browser, url);
    const ticked = (k) => page.$$eval(`fieldset[data-box="${k}"] input`, (all) => all.filter((i) => i.checked).map((i) => i.value));
    await page.focus('fieldset[data-box="1"] input[value="La Seine"]');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.deepEqual(await ticked(1), ['Le Rhône']);
    assert.equal(await verdictOf(page, 1), '?');     // choosing judges nothing
    await page.keyboard.press('Enter');
    assert.equal(await verdictOf(page, 1), 'BRAVO');
    assert.equal(await colourOf(page, 1), GREEN);

    await page.keyboard.press('Tab');               // the judge button
    await page.keyboard.press('Tab');               // the first check box
    await page.keyboard.press(' ');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press(' ');
    await page.click('fieldset[data-box="2"] [data-action="judge"]');
    assert.deepEqual(await ticked(2), ['Le Rhône', 'La Seine']);
    assert.equal(await verdictOf(page, 2), 'FAUX');
    assert.equal(await colourOf(page, 2), RED);
    assert.equal(await textOf(page, '#score'), ' 1 / 2');

    const sheet = await downloaded(browser, () => page.click('#save'));
    assert.deepEqual(sheet.bytes, Buffer.from('Le Rh\xF4ne\r\nLe Rh\xF4ne|La Seine\r\n', 'latin1'));
    await page.click('fieldset[data-box="2"] input[value="La Seine"]');
    await page.click('fieldset[data-box="2"] input[value="Le Nil"]');
    const input = await page.$('#load');
    const sheetFile = path.join(dir, 'saved.txt');
    fs.writeFileSync(sheetFile, sheet.bytes);
    await input.uploadFile(sheetFile);
    await page.waitForSelector('#load-replace', { visible: true });
    await page.click('#load-replace');
    await page.waitForSelector('#load-outcome', { visible: true });
    assert.deepEqual(await ticked(2), ['Le Rhône', 'La Seine']);
    assert.equal(await verdictOf(page, 2), 'FAUX');
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});
