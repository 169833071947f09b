// Exported pages in headless Chromium: their size, and the time from
// navigation to the first answer box accepting input (the page's own
// "mirvo-ready" mark, taken once the boxes exist, the quiz is unpacked and
// any kept answers are judged). Two pages: a 10-question text quiz, and 96
// picture questions whose large photos are kept as given (--keep-pictures),
// about 15 MB, where the pictures must not hold up the first box.
//
//   node bench/web_page_bench.mjs [RUNS]     (default 20 loads a page, after one cold load)
//
// Needs build/host/mirvo (or MIRVO_CLI), /usr/bin/chromium, ImageMagick's
// convert and the node modules of cmake/install-deps.sh. Prints each page's
// size, the cold load and the median and slowest of the warm ones.
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import url from 'node:url';

const root = path.resolve(path.dirname(url.fileURLToPath(import.meta.url)), '..');
const cli = process.env.MIRVO_CLI || path.join(root, 'build/host/mirvo');
const runs = Number(process.argv[2] || 20);
const out = path.join(root, 'build/bench/web');
const { chromium } = createRequire(path.join(root, 'package.json'))('playwright-core');
const PICTURE_QUESTIONS = 96;

function exportPage(name, toml, options = []) {
  fs.writeFileSync(path.join(out, name + '.toml'), toml.join('\n') + '\n');
  const run = spawnSync(cli, ['export', name + '.toml', '-o', name + '.html', ...options], { cwd: out, encoding: 'utf8' });
  if (run.status !== 0) throw new Error(run.stderr);
  return path.join(out, name + '.html');
}

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(path.join(out, 'photos'), { recursive: true });
const capitals = [['France', 'Paris'], ['Italie', 'Rome'], ['Espagne', 'Madrid'], ['Portugal', 'Lisbonne'],
  ['Allemagne', 'Berlin'], ['Autriche', 'Vienne'], ['Grèce', 'Athènes'], ['Pologne', 'Varsovie'],
  ['Suède', 'Stockholm'], ['Irlande', 'Dublin']];
const text = ['title = "Capitales d\'Europe"', 'creator = "Atelier géo"', 'layout = "text"',
  `codes = [${capitals.map((_, i) => `"CODE-${i + 1}"`).join(', ')}]`];
for (const [country, city] of capitals) text.push('', '[[question]]', `text = "${country}"`, `answer = "${city}"`);

// One grainy 1200 x 900 photo (about 120 KB), made distinct for each
// question by a JPEG comment after its start marker, so that no two
// pictures share a URL the browser could decode once.
const base = path.join(out, 'photos/base.jpg');
const drawn = spawnSync('convert', ['-size', '1200x900', 'gradient:#3060a0-#e0c080', '-attenuate', '0.5', '+noise',
  'Gaussian', '-quality', '75', base]);
if (drawn.status !== 0) throw new Error('convert: ' + drawn.stderr);
const photo = fs.readFileSync(base);
const photos = ['title = "Photos"', 'layout = "picture"'];
for (let i = 1; i <= PICTURE_QUESTIONS; i++) {
  const note = Buffer.from('photo ' + i);
  const comment = Buffer.from([0xff, 0xfe, 0, note.length + 2]);
  fs.writeFileSync(path.join(out, `photos/${i}.jpg`), Buffer.concat([photo.subarray(0, 2), comment, note, photo.subarray(2)]));
  photos.push('', '[[question]]', `answer = "p${i}"`, `media = "photos/${i}.jpg"`);
}
const pages = [['10-question text quiz', exportPage('capitals', text)],
  [`${PICTURE_QUESTIONS} large photos kept as given`, exportPage('photos', photos, ['--keep-pictures'])]];

const context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(out, 'profile-')), {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--no-first-run'],
});
async function load(page) {
  const tab = await context.newPage();
  await tab.goto('file://' + page);
  await tab.waitForSelector('body[data-ready]');
  const ms = await tab.evaluate(() => {
    const box = document.querySelector('[data-box="1"]');
    if (!box || box.disabled || box.readOnly) throw new Error('box 1 does not take input');
    return performance.getEntriesByName('mirvo-ready')[0].startTime;
  });
  await tab.close();
  return ms;
}
const f = (ms) => ms.toFixed(1) + ' ms';
for (const [name, page] of pages) {
  const cold = await load(page);
  const warm = [];
  for (let i = 0; i < runs; i++) warm.push(await load(page));
  warm.sort((a, b) => a - b);
  console.log(`${name}: ${(fs.statSync(page).size / 1e6).toFixed(2)} MB; navigation to first box accepting input:` +
    ` cold ${f(cold)}, warm median ${f(warm[warm.length >> 1])}, slowest ${f(warm[warm.length - 1])} (${runs} loads)`);
}
await context.close();
