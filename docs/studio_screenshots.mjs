// The studio's "Mes quiz" (1280 pixels wide), a second tab on the quiz the
// first edits (read-only, offering "Modifier ici"), and the editor on a
// phone (360 pixels wide), in headless Chromium, from the current build.
//
//   node docs/studio_screenshots.mjs      (writes docs/studio-library-1280.png,
//                                          docs/studio-readonly-1280.png, docs/studio-360.png)
//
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

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
const open = async (ctx = context) => {
  const page = await ctx.newPage();
  await page.goto(studioUrl);
  await page.waitForSelector('body[data-ready]');
  return page;
};
const settled = (page) => page.evaluate(() => mirvoStudio.settled());
const q = (k, inner) => `[data-question="${k}"] ${inner}`;

// Three quizzes, one of them in the bin.
const page = await open();
const quizzes = [
  ['Capitales d’Europe', [['Capitale de la France ?', 'Paris'], ['Capitale de l’Italie ?', 'Rome']]],
  ['Les verbes irréguliers', [['to be', 'être'], ['to go', 'aller'], ['to have', 'avoir']]],
  ['Brouillon', [['?', '?']]],
];
for (const [i, [title, questions]] of quizzes.entries()) {
  if (i > 0) {
    await page.click('[data-action="new"]');
    await page.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'Mon quiz');
  }
  await page.fill('[data-field="title"]', title);
  for (const [k, [text, answer]] of questions.entries()) {
    if (k > 0) {
      await page.click('[data-action="add-question"]');
      await page.waitForSelector(q(k + 1, '[data-field="text"]'));
    }
    await page.fill(q(k + 1, '[data-field="text"]'), text);
    await page.fill(q(k + 1, '[data-field="answer"]'), answer);
  }
  await settled(page);
}
await page.click('[data-action="library"]');
await page.waitForSelector('[data-library]:not([hidden])');
const draft = page.locator('[data-library] [data-quiz-id]', { hasText: 'Brouillon' }).first();
await draft.locator('[data-action="delete-quiz"]').click();
await page.waitForSelector('[data-bin] [data-quiz-id]');
// The list again, the quiz in the bin and the one opened here as they are.
if (await page.isHidden('[data-library]')) await page.click('[data-action="library"]');
await page.waitForSelector('[data-library]:not([hidden])');
await page.evaluate(() => window.scrollTo(0, 0));
await page.screenshot({ path: path.join(target, 'studio-library-1280.png'), fullPage: true });

// A second tab on the quiz the first edits.
await page.locator('[data-library] [data-quiz-id]', { hasText: 'Capitales' }).first().locator('[data-action="open-quiz"]').click();
await page.waitForFunction(() => document.querySelector('[data-field="title"]').value.startsWith('Capitales'));
// Changed last, it is the quiz a new tab opens.
await page.fill('[data-field="creator"]', 'Mme Lefèvre');
await settled(page);
const second = await open();
await second.waitForSelector('body[data-readonly]');
await second.screenshot({ path: path.join(target, 'studio-readonly-1280.png') });

// The editor on a phone: the bar one line, the problems and downloads a button away.
const phone = await browser.newContext({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 1 });
const small = await open(phone);
await small.fill('[data-field="title"]', 'Capitales');
await small.fill(q(1, '[data-field="text"]'), 'Capitale de la France ?');
await settled(small);
await small.screenshot({ path: path.join(target, 'studio-360.png') });

await browser.close();
fs.rmSync(work, { recursive: true, force: true });
console.log(`studio-library-1280.png, studio-readonly-1280.png and studio-360.png written to ${target}`);
