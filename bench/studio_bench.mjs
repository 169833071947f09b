// The studio: its size; the time from opening it from disk to the first
// field taking input (headless Chromium, a fresh profile each time, median
// of RUNS); a check after a keystroke on a 96-question quiz; and the quiz
// executable of a 96-picture quiz (about 2.3 MB) built in the page.
//
//   node bench/studio_bench.mjs [RUNS]     (default 5)
//
// Needs build/host/mirvo (or MIRVO_CLI) with the players beside it or in
// build/win32 and build/win64, /usr/bin/chromium, ImageMagick's convert and
// the node modules of cmake/install-deps.sh.
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import url from 'node:url';

const root = path.resolve(path.dirname(url.fileURLToPath(import.meta.url)), '..');
const cli = process.env.MIRVO_CLI || path.join(root, 'build/host/mirvo');
const runs = Number(process.argv[2] || 5);
const out = path.join(root, 'build/bench/studio');
const { chromium } = createRequire(path.join(root, 'package.json'))('playwright-core');

function run(command, args) {
  const r = spawnSync(command, args, { cwd: out, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`${command} ${args.join(' ')}: ${r.stderr}`);
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const f = (ms) => ms.toFixed(1) + ' ms';

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(path.join(out, 'img'), { recursive: true });
run(cli, ['studio', '-o', 'studio.html']);
const studio = 'file://' + path.join(out, 'studio.html');
console.log(`studio: ${fs.statSync(path.join(out, 'studio.html')).size} bytes`);

// 96 questions, each with its own noisy picture (noise does not compress).
const toml = ['title = "96 images"', 'layout = "picture"'];
const pictures = [];
for (let k = 1; k <= 96; k++) {
  const name = `img/q${String(k).padStart(2, '0')}.jpg`;
  run('convert', ['-size', '230x180', 'xc:gray', '-seed', String(k), '+noise', 'Random', '-quality', '60', name]);
  pictures.push(path.join(out, name));
  toml.push('', '[[question]]', `text = "Question ${k}"`, `answer = "réponse ${k}"`, `media = "${name}"`);
}
fs.writeFileSync(path.join(out, 'many.toml'), toml.join('\n') + '\n');
const pictureBytes = pictures.reduce((n, p) => n + fs.statSync(p).size, 0);

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run'] });
async function open() {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(studio);
  await page.waitForSelector('body[data-ready]');
  return page;
}

const opened = [];
for (let i = 0; i < runs; i++) {
  const page = await open();
  opened.push(await page.evaluate(() => {
    const field = document.querySelector('[data-field="title"]');
    field.focus();
    if (document.activeElement !== field || field.disabled) throw new Error('the title does not take input');
    return performance.getEntriesByName('mirvo-studio-ready')[0].startTime;
  }));
  await page.context().close();
}
console.log(`opened from disk to the first field taking input: median ${f(median(opened))} of ${runs} (${opened.map(f).join(', ')})`);

const page = await open();
await page.setInputFiles('[data-action="open"]', [path.join(out, 'many.toml'), ...pictures]);
await page.waitForFunction(() => document.querySelectorAll('[data-question]').length === 96 &&
  document.querySelector('[data-problems]').dataset.errors === '0');
const keystrokes = await page.evaluate(async () => {
  const field = document.querySelector('[data-question="96"] [data-field="answer"]');
  const problems = document.querySelector('[data-problems]');
  const times = [];
  for (let i = 0; i < 20; i++) {
    // One keystroke: the edit stored, checked and its problems shown.
    problems.dataset.errors = '-';
    const before = performance.now();
    field.value = `réponse ${i}`;
    field.dispatchEvent(new Event('input', { bubbles: true }));
    await new Promise((resolve) => {
      const seen = () => (problems.dataset.errors === '0' ? resolve() : setTimeout(seen, 0));
      seen();
    });
    times.push(performance.now() - before);
  }
  return times;
});
const checkMs = await page.evaluate(() => {
  const times = [];
  for (let i = 0; i < 20; i++) {
    const before = performance.now();
    StudioBridge.check(mirvoStudio.doc());
    times.push(performance.now() - before);
  }
  return times;
});
console.log(`96 questions, a keystroke to its problems shown (stored in IndexedDB first): median ${f(median(keystrokes))}`);
console.log(`96 questions, the check alone (source written and checked): median ${f(median(checkMs))}`);
const build = await page.evaluate(() => {
  const times = [];
  let size = 0;
  for (let i = 0; i < 5; i++) {
    const before = performance.now();
    size = StudioBridge.build(mirvoStudio.doc(), 32).bytes.length;
    times.push(performance.now() - before);
  }
  return { times, size };
});
console.log(`96-picture quiz (${pictureBytes} bytes of pictures): executable of ${build.size} bytes built in the page, median ${f(median(build.times))} of 5`);
await browser.close();
