// Screenshots of the studio just after a GIFT file was imported, its notes
// above the quiz and the downloads for a learning platform beside it, in
// French and in English, 1280 and 360 pixels wide:
// docs/studio-import-{fr,en}-{1280,360}.png. Run after ./test.sh (or a
// build of build/host/mirvo): node docs/studio_languages_screenshots.mjs
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(path.join(root, 'package.json'))('playwright-core');
const cli = path.join(root, 'build/host/mirvo');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mirvo-studio-shots-'));
const made = spawnSync(cli, ['studio', '-o', path.join(work, 'studio.html')], { encoding: 'utf8' });
if (made.status !== 0) throw new Error(made.stderr);

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
try {
  for (const [lang, locale] of [['fr', 'fr-FR'], ['en', 'en-GB']]) {
    for (const width of [1280, 360]) {
      const context = await browser.newContext({ viewport: { width, height: width === 1280 ? 900 : 780 }, locale });
      const page = await context.newPage();
      await page.goto('file://' + path.join(work, 'studio.html'));
      await page.waitForSelector('body[data-ready]');
      await page.setInputFiles('[data-action="open"]', path.join(root, 'tests/data/import/capitals.gift'));
      await page.waitForSelector('[data-import-notes]:not([hidden])');
      await page.click('[data-field="codes"] button');
      await page.fill('[data-field="codes"] [data-item="1"]', 'BRAVO');
      await page.fill('[data-field="mastery"]', '80');
      await page.evaluate(() => mirvoStudio.settled());
      await page.waitForSelector('[data-bank-notes] p');
      // The platform's downloads in sight in the side column (wide) or after the notes (narrow).
      await page.evaluate((wide) => {
        window.scrollTo(0, 0);
        const platform = document.querySelector('#downloads .platform');
        if (wide) document.querySelector('#side').scrollTop = platform.offsetTop - 80;
      }, width === 1280);
      if (width === 1280) {
        // The preview is made a moment after it comes into sight.
        await page.waitForFunction(() => document.querySelector('iframe.preview').src.startsWith('blob:'));
        await page.frameLocator('iframe.preview').locator('input[type="text"], input:not([type])').first().waitFor();
      }
      await page.waitForTimeout(300);
      await page.screenshot({ path: path.join(root, `docs/studio-import-${lang}-${width}.png`) });
      if (width === 360) {
        await page.locator('#downloads .platform').scrollIntoViewIfNeeded();
        await page.screenshot({ path: path.join(root, `docs/studio-platform-${lang}-360.png`) });
      }
      await context.close();
    }
  }
} finally {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
