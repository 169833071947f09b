// The exported page audited in Chromium with axe-core: no violation of any
// impact on a text, a picture, a two-answer, a sound and an answered page
// (its finish view showing), and with a picture enlarged, wide and on a
// phone; a keyboard walk that reaches every control with its focus visible
// and never under the sticky header; and what a phone needs: 16-pixel
// boxes, 44-pixel play and stop buttons, pictures as wide as the column
// that enlarge on a tap, no empty labels, pictures fetched as they come near.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { exportQuiz as exportTo, launchChromium, axeViolations as violations } from './exported_page.mjs';

const out = path.join(process.env.MIRVO_TEST_OUT, 'accessibility_in_chromium');
const pictures = path.join(process.env.MIRVO_ROOT, 'tests/data/pictures');
const exportQuiz = (name, toml) => exportTo(out, name, toml);
const clips = path.join(process.env.MIRVO_ROOT, 'tests/clips');

let browser;

const questions = (n, extra = () => '') =>
  Array.from({ length: n }, (_, i) => `\n[[question]]\ntext = "Question ${i + 1} & suite"\nanswer = "R${i + 1}"\n${extra(i)}`).join('');

const quizzes = {
  text: `title = "Texte"\ncreator = "Atelier"\nexplanation = "Répondez."\n${questions(12)}`,
  picture: `title = "Images"\nlayout = "picture"\nreveal = "both"\n${questions(4, (i) =>
    (i % 2 ? `media = "${pictures}/q180x135.gif"\n` : '') + `explanation = "Explication ${i + 1}"\n`)}`,
  'two-answers': `title = "Deux"\nlayout = "picture"\nanswers = 2\ncolumns = ["Mot", "Article"]\nreveal = "explanation"\n` +
    questions(6, (i) => `answer2 = "le"\nexplanation = "Le mot ${i + 1}"\n`),
  sound: `title = "Sons"\nlayout = "audio"\ncodes = ["A", "B"]\n${questions(2, (i) => `media = "${clips}/clip_${'ab'[i]}.mp3"\n`)}`,
};

// Controls a pupil can reach: shown and enabled.
const reachable = (page) => page.$$eval('button, input, a[href]', (all) =>
  all.filter((e) => !e.disabled && e.checkVisibility()).map((e) => e.id || e.dataset.box || e.className));

before(async () => {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

test('axe-core finds nothing on a text, a picture, a two-answer, a sound and an answered page, wide and narrow', async () => {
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
      if (await page.$('.picture-button:not([disabled]):not([hidden])')) {
        await page.click('.picture-button:not([disabled]):not([hidden])');
        await page.waitForSelector('#zoom[open]');
        assert.deepEqual(await violations(page), [], `${name} with a picture enlarged at ${width} px`);
      }
      await page.close();
    }
  }
});

test('Tab reaches every control, its focus ring shows and no box hides under the header', async () => {
  for (const name of ['text', 'picture']) {
    const url = exportQuiz('walk-' + name, quizzes[name]);
    for (const width of [1280, 360]) {
      const page = await browser.newPage({ viewport: { width, height: 640 } });
      await page.goto(url);
      await page.waitForSelector('body[data-ready]');
      const controls = await reachable(page);
      const reached = new Set();
      for (const key of ['Tab', 'Shift+Tab']) {
        for (let step = 0; step < controls.length + 2; step++) {
          await page.keyboard.press(key);
          const seen = await page.evaluate(() => {
            const e = document.activeElement;
            if (!e || e === document.body) return null;
            const style = getComputedStyle(e);
            const r = e.getBoundingClientRect();
            const header = document.querySelector('.header').getBoundingClientRect();
            const inHeader = e.closest('.header') !== null;
            return { id: e.id || e.dataset.box || e.className, ring: parseFloat(style.outlineWidth),
              covered: !inHeader && r.top < header.bottom, below: r.bottom > innerHeight };
          });
          if (!seen) continue;
          reached.add(seen.id);
          const where = `${name}: ${seen.id} at ${width} px`;
          assert.ok(seen.ring >= 2, `${where}: a focus ring of ${seen.ring} px`);
          assert.ok(!seen.covered, `${where} is under the header (${key})`);
          assert.ok(!seen.below, `${where} is below the window (${key})`);
        }
      }
      assert.deepEqual([...reached].sort(), [...new Set(controls)].sort(), `${name}: every control reached at ${width} px`);
      await page.close();
    }
  }
});

test('on a phone: 16-pixel boxes, 44-pixel play and stop, pictures as wide as the column, no empty labels', async () => {
  const rows = [
    // quiz, width, what is measured, what it must be
    ['text', 360, () => getComputedStyle(document.querySelector('[data-box="1"]')).fontSize, '16px'],
    ['picture', 360, () => getComputedStyle(document.querySelector('[data-box="1"]')).fontSize, '16px'],
    ['sound', 360, () => [...document.querySelectorAll('.media')].every((b) => {
      const r = b.getBoundingClientRect();
      return r.width >= 44 && r.height >= 44;
    }), true],
    // Beside a clip's buttons, a box and its verdict stay inside their cell.
    ['sound', 1280, () => [...document.querySelectorAll('.cell')].every((cell) => {
      const right = cell.getBoundingClientRect().right;
      return [...cell.querySelectorAll('.box, .verdict')].every((e) => e.getBoundingClientRect().right <= right);
    }), true],
    // The 180 x 135 picture grows with the phone's column, its shape kept;
    // the player's 260-pixel box holds it on a wide screen.
    ['picture', 360, () => {
      const r = document.querySelector('.cell:nth-child(2) .picture').getBoundingClientRect();
      return [r.width > 300, Math.round(r.width * 135 / 180) === Math.round(r.height)];
    }, [true, true]],
    ['picture', 1280, () => {
      const r = document.querySelector('.cell:nth-child(2) .picture').getBoundingClientRect();
      return [Math.round(r.width), Math.round(r.height)];
    }, [260, 195]],
    // No creator, no codes: neither "Par :" nor "Code :" shows.
    ['picture', 360, () => [document.querySelector('.creator').checkVisibility(),
      document.querySelector('.code-line').checkVisibility()], [false, false]],
    ['text', 1280, () => document.querySelector('.creator').checkVisibility(), true],
  ];
  for (const [name, width, measure, expected] of rows) {
    const page = await browser.newPage({ viewport: { width, height: 800 } });
    await page.goto(exportQuiz(name, quizzes[name]));
    await page.waitForSelector('body[data-ready]');
    await page.waitForFunction(() => [...document.images].every((i) => !i.getAttribute('src') || i.complete));
    assert.deepEqual(await page.evaluate(measure), expected, `${name} at ${width} px: ${measure}`);
    await page.close();
  }
});

test('a tapped picture opens larger and Escape, a tap or its button closes it, giving the focus back', async () => {
  const context = await browser.newContext({ viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(exportQuiz('zoom', quizzes.picture));
  await page.waitForSelector('body[data-ready]');
  const opener = '.cell:nth-child(2) .picture-button';
  await page.waitForFunction((s) => document.querySelector(s + ' img').complete, opener);
  // The first question has a text and no picture: nothing to enlarge.
  assert.equal(await page.$eval('.cell:nth-child(1) .picture-button', (b) => b.checkVisibility()), false);
  for (const close of [() => page.keyboard.press('Escape'), () => page.tap('#zoom-picture'),
    () => page.click('.zoom-close')]) {
    await page.tap(opener);
    await page.waitForSelector('#zoom[open]');
    const shown = await page.$eval('#zoom-picture', (i) => ({ alt: i.alt, wide: i.getBoundingClientRect().width,
      same: i.src === document.querySelector('.cell:nth-child(2) .picture').src }));
    assert.deepEqual(shown, { alt: 'Image de la question 2', wide: shown.wide, same: true });
    assert.ok(shown.wide > 320, `enlarged to ${shown.wide} px`);
    await close();
    await page.waitForSelector('#zoom:not([open])', { state: 'attached' });
    assert.equal(await page.evaluate(() => document.activeElement.className), 'picture-button');
  }
  await context.close();
});

test('once every box holds an answer, the finish view gives the score, the code and a link to each question not right', async () => {
  const page = await browser.newPage({ viewport: { width: 360, height: 640 } });
  await page.goto(exportQuiz('finish', `title = "Fin"\ncodes = ["UN", "DEUX", "TROIS"]\n${questions(3)}`));
  await page.waitForSelector('body[data-ready]');
  const finish = () => page.$eval('#finish', (f) => f.checkVisibility() && {
    score: f.querySelector('.finish-score').textContent,
    code: f.querySelector('.finish-code').checkVisibility() && f.querySelector('.finish-code').textContent,
    todo: [...f.querySelectorAll('a')].map((a) => [a.textContent, a.getAttribute('href')]),
  });
  for (const [k, typed] of [[1, 'R1'], [2, 'x']]) {
    await page.fill(`[data-box="${k}"]`, typed);
    await page.press(`[data-box="${k}"]`, 'Enter');
  }
  assert.equal(await finish(), false, 'a box is still empty');
  await page.fill('[data-box="3"]', 'R3x');
  await page.press('[data-box="3"]', 'Enter');
  assert.deepEqual(await finish(), { score: 'Score : 1 / 3', code: 'Code : UN',
    todo: [['Question 2 : Question 2 & suite', '#box-2'], ['Question 3 : Question 3 & suite', '#box-3']] });
  assert.match(await page.textContent('#announce'), /Toutes les réponses sont données/);
  await page.click('#finish a[href="#box-3"]');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'box-3');
  for (const [k, typed] of [[3, 'R3'], [2, 'R2']]) {
    await page.fill(`[data-box="${k}"]`, typed);
    await page.press(`[data-box="${k}"]`, 'Enter');
  }
  assert.deepEqual(await finish(), { score: 'Score : 3 / 3', code: 'Code : TROIS', todo: [] });
  assert.equal(await page.textContent('#finish-all-right'), 'Toutes les réponses sont justes.');
  // Emptied again: the view goes.
  await page.fill('[data-box="1"]', '');
  await page.press('[data-box="1"]', 'Enter');
  assert.equal(await finish(), false);
  await page.close();
});

test('pictures are fetched as they come near the window, laid out at their size before, kept answers\' ones too', async () => {
  // The last question's answer picture (210 x 262) shows once it is right.
  const many = `title = "Beaucoup"\nlayout = "picture"\nreveal = "picture"\n${questions(30, (i) =>
    `media = "${pictures}/q180x135.gif"\n` + (i === 29 ? `answer_picture = "${pictures}/q210x262.gif"\n` : ''))}`;
  const page = await browser.newPage({ viewport: { width: 1280, height: 700 } });
  const url = exportQuiz('many', many);
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  const last = '.cell:last-child .picture';
  const shown = () => page.$eval(last, (i) => {
    const r = i.getBoundingClientRect();
    return { src: i.hasAttribute('src'), size: [Math.round(r.width), Math.round(r.height)] };
  });
  const loaded = (width) => page.waitForFunction(([s, w]) => document.querySelector(s).complete &&
    document.querySelector(s).naturalWidth === w, [last, width]);
  await page.waitForFunction(() => document.querySelector('.cell .picture').complete);
  assert.deepEqual(await shown(), { src: false, size: [260, 195] });
  await page.$eval(last, (i) => i.scrollIntoView());
  await loaded(180);
  // Kept and judged again on the next visit, before the page has its pictures.
  await page.fill('[data-box="30"]', 'R30');
  await page.press('[data-box="30"]', 'Enter');
  await loaded(210);
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  assert.deepEqual(await shown(), { src: false, size: [208, 260] });
  await page.$eval(last, (i) => i.scrollIntoView());
  await loaded(210);
  await page.close();
});
