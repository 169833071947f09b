// Makes the README's pictures of the exported page (a picture quiz, partly
// answered, 1280 and 360 pixels wide) and of the studio making a picture
// quiz, its preview showing that page, in headless Chromium.
//
//   node docs/web_screenshots.mjs [OUT_DIR]   (default docs/)
//
// Needs build/host/mirvo (or MIRVO_CLI), /usr/bin/chromium, ImageMagick's
// convert and the node modules of cmake/install-deps.sh.
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import url from 'node:url';

const root = path.resolve(path.dirname(url.fileURLToPath(import.meta.url)), '..');
const cli = process.env.MIRVO_CLI || path.join(root, 'build/host/mirvo');
const target = path.resolve(process.argv[2] || path.join(root, 'docs'));
const work = path.join(root, 'build/screenshots');
const { chromium } = createRequire(path.join(root, 'package.json'))('playwright-core');

function run(command, args) {
  const done = spawnSync(command, args, { cwd: work, encoding: 'utf8' });
  if (done.status !== 0) throw new Error(`${command}: ${done.stderr}`);
}

fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });
// Drawn pictures: a sky over a roof line, a river, a sunset, a tower.
run('convert', ['-size', '400x300', 'gradient:#8ec5ff-#f6f1d5', '-fill', '#b5523b', '-draw',
  'polygon 0,300 0,210 60,170 120,210 180,160 260,200 330,150 400,190 400,300', 'paris.jpg']);
run('convert', ['-size', '400x300', 'gradient:#f4e3b1-#e9c46a', '-fill', '#2a9d8f', '-draw',
  'ellipse 200,230 260,40 0,360', 'rome.jpg']);
run('convert', ['-size', '300x400', 'gradient:#ffb347-#ff5e62', '-fill', '#fff3b0', '-draw', 'circle 150,220 150,270',
  'madrid.jpg']);
run('convert', ['-size', '400x300', 'gradient:#cde7f0-#7fb3d5', '-fill', '#3d405b', '-draw',
  'rectangle 180,60 220,300', 'berlin.jpg']);
fs.writeFileSync(path.join(work, 'villes.toml'), `title = "Villes en images"
creator = "Atelier géo"
explanation = "Donnez la ville et son pays."
layout = "picture"
answers = 2
columns = ["Ville", "Pays"]
reveal = "both"
codes = ["UN", "DEUX", "TROIS", "QUATRE", "CINQ"]

[[question]]
answer = "Paris"
answer2 = "France"
explanation = "Capitale depuis 508."
media = "paris.jpg"

[[question]]
answer = "Rome"
answer2 = "Italie"
media = "rome.jpg"

[[question]]
answer = "Madrid"
answer2 = "Espagne"
media = "madrid.jpg"

[[question]]
text = "La ville de la porte de Brandebourg"
answer = "Berlin"
answer2 = "Allemagne"
answer_picture = "berlin.jpg"

[[question]]
answer = "Vienne"
answer2 = "Autriche"
media = "berlin.jpg"
`);
run(cli, ['export', 'villes.toml', '-o', 'villes.html']);

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu'] });
const typed = ['paris', 'France', 'Rome', 'italie', 'Madird', '', '', '', '', ''];
for (const [name, width, height] of [['web-1280.png', 1280, 800], ['web-360.png', 360, 740]]) {
  const page = await browser.newPage({ viewport: { width, height } });
  await page.goto('file://' + path.join(work, 'villes.html'));
  await page.waitForSelector('body[data-ready]');
  for (let k = 0; k < typed.length; k++) {
    if (!typed[k]) continue;
    await page.fill(`[data-box="${k + 1}"]`, typed[k]);
    await page.press(`[data-box="${k + 1}"]`, 'Enter');
  }
  await page.focus('[data-box="6"]');
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.waitForFunction(() => [...document.images].every((i) => !i.getAttribute('src') || i.complete));
  await page.screenshot({ path: path.join(target, name) });
  await page.close();
}

run(cli, ['studio', '-o', 'studio.html']);
const studio = await browser.newPage({ viewport: { width: 1280, height: 860 }, locale: 'fr-FR' });
await studio.goto('file://' + path.join(work, 'studio.html'));
await studio.waitForSelector('body[data-ready]');
const q = (k, inner) => `[data-question="${k}"] ${inner}`;
await studio.fill('[data-field="title"]', 'Paysages de France');
await studio.fill('[data-field="creator"]', 'Mme Lefèvre');
await studio.selectOption('[data-field="layout"]', 'picture');
await studio.selectOption('[data-field="reveal"]', 'explanation');
await studio.fill('[data-field="background"]', '#2E5E8C');
await studio.fill(q(1, '[data-field="text"]'), 'Quelle est cette ville ?');
await studio.fill(q(1, '[data-field="answer"]'), 'Paris');
await studio.setInputFiles(q(1, '[data-media="media"]'), path.join(work, 'paris.jpg'));
await studio.click('[data-action="add-question"]');
await studio.fill(q(2, '[data-field="answer"]'), 'Rome');
await studio.setInputFiles(q(2, '[data-media="media"]'), path.join(work, 'rome.jpg'));
await studio.waitForFunction(() => document.querySelector('[data-problems]')?.dataset.errors === '0');
await studio.locator('iframe.preview').scrollIntoViewIfNeeded();
const preview = studio.frameLocator('iframe.preview');
await preview.locator('body[data-ready] .cell:nth-child(1) .picture[src]').waitFor();
await studio.evaluate(() => window.scrollTo(0, 0));
await studio.waitForTimeout(300);
await studio.screenshot({ path: path.join(target, 'studio-1280.png') });
await browser.close();
console.log(`web-1280.png, web-360.png and studio-1280.png written to ${target}`);
