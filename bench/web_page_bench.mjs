// The exported page of a 10-question text quiz: its size, and the time from
// navigation to the first answer box accepting input in headless Chromium
// (the page's own "mirvo-ready" mark, taken once the boxes exist, the quiz
// is unpacked and any kept answers are judged).
//
//   node bench/web_page_bench.mjs [RUNS]     (default 20 loads, after one cold load)
//
// Needs build/host/mirvo (or MIRVO_CLI), /usr/bin/chromium and the node
// modules of cmake/install-deps.sh. Prints the size, the cold load and the
// median and slowest of the warm ones.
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

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });
const capitals = [['France', 'Paris'], ['Italie', 'Rome'], ['Espagne', 'Madrid'], ['Portugal', 'Lisbonne'],
  ['Allemagne', 'Berlin'], ['Autriche', 'Vienne'], ['Grèce', 'Athènes'], ['Pologne', 'Varsovie'],
  ['Suède', 'Stockholm'], ['Irlande', 'Dublin']];
const toml = ['title = "Capitales d\'Europe"', 'creator = "Atelier géo"', 'layout = "text"',
  `codes = [${capitals.map((_, i) => `"CODE-${i + 1}"`).join(', ')}]`];
for (const [country, city] of capitals) toml.push('', '[[question]]', `text = "${country}"`, `answer = "${city}"`);
fs.writeFileSync(path.join(out, 'capitals.toml'), toml.join('\n') + '\n');
const run = spawnSync(cli, ['export', 'capitals.toml', '-o', 'capitals.html'], { cwd: out, encoding: 'utf8' });
if (run.status !== 0) throw new Error(run.stderr);
const page = path.join(out, 'capitals.html');
console.log(`exported 10-question text quiz: ${fs.statSync(page).size} bytes`);

const context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(out, 'profile-')), {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--no-first-run'],
});
async function load() {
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
const cold = await load();
const warm = [];
for (let i = 0; i < runs; i++) warm.push(await load());
await context.close();
warm.sort((a, b) => a - b);
const f = (ms) => ms.toFixed(1) + ' ms';
console.log(`navigation to first box accepting input: cold ${f(cold)}, warm median ${f(warm[warm.length >> 1])},` +
  ` slowest ${f(warm[warm.length - 1])} (${runs} loads)`);
