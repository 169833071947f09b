// The studio's "Mes quiz" (several quizzes, one in the bin) and a second tab
// on the quiz the first edits (read-only, offering "Modifier ici"), in
// French and in English, 1280 and 360 pixels wide; and the editor on a
// phone. Headless Chromium, from the current build.
//
//   node docs/studio_screenshots.mjs
//
// writes docs/studio-library-{fr,en}-{1280,360}.png,
// docs/studio-readonly-{fr,en}-{1280,360}.png and docs/studio-360.png.
// Needs build/host/mirvo and the players in build/win32 and build/win64.
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import url from 'node:url';

const root = path.resolve(path.dirname(url.fileURLToPath(import.meta.url)), '..');
const target = path.join(root, 'docs');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mirvo-studio-shots-'));
const { chromium } = createRequire(path.join(root, 'package.json'))('playwright-core');

const made = spawnSync(path.join(root, 'build/host/mirvo'), ['studio', '-o', 'studio.html',
  '--player32', path.join(root, 'build/win32/mirvo-player.exe'), '--player64', path.join(root, 'build/win64/mirvo-player.exe')],
{ cwd: work, encoding: 'utf8' });
if (made.status !== 0) throw new Error(made.stderr);
const studioUrl = 'file://' + path.join(work, 'studio.html');
const picture = path.join(root, 'tests/data/authoring/red.jpg');

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
const open = async (context) => {
  const page = await context.newPage();
  await page.goto(studioUrl);
  await page.waitForSelector('body[data-ready]');
  return page;
};
const settled = (page) => page.evaluate(() => mirvoStudio.settled());
const q = (k, inner) => `[data-question="${k}"] ${inner}`;

// What a teacher of each language would have made: [title, layout, [[text, answer]]].
const quizzes = {
  fr: [
    ['Capitales d’Europe', 'text', [['Capitale de la France ?', 'Paris'], ['Capitale de l’Italie ?', 'Rome']]],
    ['Les couleurs', 'picture', [['De quelle couleur ?', 'rouge']]],
    ['Les verbes irréguliers', 'text', [['to be', 'être'], ['to go', 'aller'], ['to have', 'avoir']]],
    ['Brouillon', 'text', [['?', '?']]],
  ],
  en: [
    ['European capitals', 'text', [['Capital of France?', 'Paris'], ['Capital of Italy?', 'Rome']]],
    ['Colours', 'picture', [['Which colour?', 'red']]],
    ['Irregular verbs', 'text', [['être', 'to be'], ['aller', 'to go'], ['avoir', 'to have']]],
    ['Draft', 'text', [['?', '?']]],
  ],
};

async function makeQuizzes(page, list) {
  for (const [i, [title, layout, questions]] of list.entries()) {
    if (i > 0) {
      const before = await page.evaluate(() => mirvoStudio.doc());
      await page.click('[data-action="new"]');
      await page.waitForFunction((was) => mirvoStudio.doc() !== was && mirvoStudio.doc().questions.length === 1,
        before).catch(() => {});
      await page.waitForFunction(() => !document.querySelector('[data-field="title"]').disabled);
    }
    await page.fill('[data-field="title"]', title);
    if (layout !== 'text') await page.selectOption('[data-field="layout"]', layout);
    for (const [k, [text, answer]] of questions.entries()) {
      if (k > 0) {
        await page.click('[data-action="add-question"]');
        await page.waitForSelector(q(k + 1, '[data-field="text"]'));
      }
      await page.fill(q(k + 1, '[data-field="text"]'), text);
      await page.fill(q(k + 1, '[data-field="answer"]'), answer);
    }
    if (layout === 'picture') {
      await page.setInputFiles(q(1, '[data-media="media"]'), picture);
      await page.waitForFunction(() => /red\.jpg$/.test(document.querySelector('[data-question="1"] .media-name').textContent));
    }
    await settled(page);
  }
}

for (const [lang, locale] of [['fr', 'fr-FR'], ['en', 'en-GB']]) {
  for (const width of [1280, 360]) {
    const context = await browser.newContext({ viewport: { width, height: width === 1280 ? 800 : 740 }, locale });
    const page = await open(context);
    const list = quizzes[lang];
    await makeQuizzes(page, list);
    // The last one made goes to the bin.
    await page.click('[data-action="library"]');
    await page.waitForSelector('[data-library]:not([hidden]) [data-quiz-id]');
    const draft = list[list.length - 1][0];
    await page.locator('[data-library] > ul [data-quiz-id]', { hasText: draft }).first().locator('[data-action="delete-quiz"]').click();
    await page.waitForSelector('[data-bin] [data-quiz-id]');
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: path.join(target, `studio-library-${lang}-${width}.png`), fullPage: true });

    // A second tab on the quiz the first edits, changed last so that a new tab opens it.
    await page.locator('[data-library] > ul [data-quiz-id]', { hasText: list[0][0] }).first().locator('[data-action="open-quiz"]').click();
    await page.waitForFunction((title) => document.querySelector('[data-field="title"]').value === title, list[0][0]);
    await page.fill('[data-field="creator"]', lang === 'fr' ? 'Mme Lefèvre' : 'Ms Lefèvre');
    await settled(page);
    const second = await open(context);
    await second.waitForSelector('body[data-readonly]');
    await second.screenshot({ path: path.join(target, `studio-readonly-${lang}-${width}.png`) });
    await context.close();
  }
}

// The editor on a phone: the bar one line, the problems and downloads a button away.
const phone = await browser.newContext({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 1, locale: 'fr-FR' });
const small = await open(phone);
await small.fill('[data-field="title"]', 'Capitales');
await small.fill(q(1, '[data-field="text"]'), 'Capitale de la France ?');
await settled(small);
await small.screenshot({ path: path.join(target, 'studio-360.png') });

await browser.close();
fs.rmSync(work, { recursive: true, force: true });
console.log(`studio-library-*.png, studio-readonly-*.png and studio-360.png written to ${target}`);
