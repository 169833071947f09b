// The exported page audited in Chromium with axe-core: no violation of any
// impact on a text, a picture, a two-answer and an answered page, wide and on
// a phone; and a keyboard walk that reaches every control with its focus
// visible and never under the sticky header.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { exportQuiz as exportTo, launchChromium, axeViolations as violations } from './exported_page.mjs';

const out = path.join(process.env.MIRVO_TEST_OUT, 'accessibility_in_chromium');
const pictures = path.join(process.env.MIRVO_ROOT, 'tests/data/pictures');
const exportQuiz = (name, toml) => exportTo(out, name, toml);

let browser;

const questions = (n, extra = () => '') =>
  Array.from({ length: n }, (_, i) => `\n[[question]]\ntext = "Question ${i + 1} & suite"\nanswer = "R${i + 1}"\n${extra(i)}`).join('');

const quizzes = {
  text: `title = "Texte"\ncreator = "Atelier"\nexplanation = "Répondez."\n${questions(12)}`,
  picture: `title = "Images"\nlayout = "picture"\nreveal = "both"\n${questions(4, (i) =>
    (i % 2 ? `media = "${pictures}/q180x135.gif"\n` : '') + `explanation = "Explication ${i + 1}"\n`)}`,
  'two-answers': `title = "Deux"\nlayout = "picture"\nanswers = 2\ncolumns = ["Mot", "Article"]\nreveal = "explanation"\n` +
    questions(6, (i) => `answer2 = "le"\nexplanation = "Le mot ${i + 1}"\n`).replaceAll('answer = "R', 'answer = "R'),
};

before(async () => {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

test('axe-core finds nothing on a text, a picture, a two-answer and an answered page, wide and narrow', async () => {
  for (const [name, toml] of Object.entries(quizzes)) {
    const url = exportQuiz(name, toml);
    for (const width of [1280, 360]) {
      const page = await browser.newPage({ viewport: { width, height: 800 } });
      await page.goto(url);
      await page.waitForSelector('body[data-ready]');
      assert.deepEqual(await violations(page), [], `${name} at ${width} px`);
      // Answered: every verdict colour shows, explanations are revealed.
      const boxes = await page.$$('input[data-box]');
      const typed = ['R1', 'le', 'x', 'R2', 'R3x', 'zz'];
      for (let k = 0; k < boxes.length; k++) {
        await boxes[k].fill(typed[k % typed.length]);
        await boxes[k].press('Enter');
      }
      assert.deepEqual(await violations(page), [], `${name} answered at ${width} px`);
      await page.close();
    }
  }
});

test('Tab reaches every control, its focus ring shows and no box hides under the header', async () => {
  const url = exportQuiz('walk', quizzes.text);
  for (const width of [1280, 360]) {
    const page = await browser.newPage({ viewport: { width, height: 640 } });
    await page.goto(url);
    await page.waitForSelector('body[data-ready]');
    // The controls a pupil sees (a closed dialog's and a hidden undo are not).
    const controls = await page.$$eval('button, input', (all) => all.filter((e) => e.checkVisibility()).length);
    const reached = new Set();
    for (const key of ['Tab', 'Shift+Tab']) {
      for (let step = 0; step < controls + 2; step++) {
        await page.keyboard.press(key);
        const seen = await page.evaluate(() => {
          const e = document.activeElement;
          if (!e || e === document.body) return null;
          const style = getComputedStyle(e);
          const r = e.getBoundingClientRect();
          const header = document.querySelector('.header').getBoundingClientRect();
          const inHeader = e.closest('.header') !== null;
          return { id: e.id || e.dataset.box, ring: parseFloat(style.outlineWidth), covered: !inHeader && r.top < header.bottom,
            below: r.bottom > innerHeight };
        });
        if (!seen) continue;
        reached.add(seen.id);
        assert.ok(seen.ring >= 2, `${seen.id} at ${width} px: a focus ring of ${seen.ring} px`);
        assert.ok(!seen.covered, `${seen.id} at ${width} px is under the header (${key})`);
        assert.ok(!seen.below, `${seen.id} at ${width} px is below the window (${key})`);
      }
    }
    assert.equal(reached.size, controls, `every control reached at ${width} px`);
    await page.close();
  }
});
