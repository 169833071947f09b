// Ten classes of 30 (300 results files) of a 40-question quiz: `mirvo
// results` on their folder, and the studio's "Résultats" view from the
// files given to its input to the table shown (headless Chromium, a fresh
// profile each time), medians of RUNS.
//
//   node bench/results_bench.mjs [RUNS]     (default 5)
//
// Needs build/host/mirvo (or MIRVO_CLI), /usr/bin/chromium and the node
// modules of cmake/install-deps.sh.
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import url from 'node:url';

const root = path.resolve(path.dirname(url.fileURLToPath(import.meta.url)), '..');
const cli = process.env.MIRVO_CLI || path.join(root, 'build/host/mirvo');
const runs = Number(process.argv[2] || 5);
const out = path.join(root, 'build/bench/results');
const { chromium } = createRequire(path.join(root, 'package.json'))('playwright-core');
const tinyPlayer = path.join(root, 'tests/data/authoring/tiny.exe');
const Questions = 40;
const Classes = 10;
const Pupils = 30;

function run(args) {
  const started = performance.now();
  const r = spawnSync(cli, args, { cwd: out, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`mirvo ${args.join(' ')}: ${r.stderr}`);
  return { ms: performance.now() - started, stdout: r.stdout };
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(path.join(out, 'classes'), { recursive: true });
const toml = ['title = "Quarante questions"'];
for (let k = 1; k <= Questions; k++) toml.push('', '[[question]]', `text = "Question ${k}"`, `answer = "réponse ${k}"`);
fs.writeFileSync(path.join(out, 'quiz.toml'), toml.join('\n') + '\n');
run(['export', 'quiz.toml', '-o', 'quiz.html']);
run(['studio', '-o', 'studio.html', '--player32', tinyPlayer, '--player64', tinyPlayer]);
const identity = fs.readFileSync(path.join(out, 'quiz.html'), 'utf8').match(/"identity":"([0-9a-f]+)"/)[1];

const files = [];
let seed = 1;
const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
for (let c = 1; c <= Classes; c++) {
  const folder = path.join(out, 'classes', `classe-${c}`);
  fs.mkdirSync(folder);
  for (let p = 1; p <= Pupils; p++) {
    const boxes = [];
    for (let k = 1; k <= Questions; k++) {
      const r = random();
      const answer = r < 0.6 ? `réponse ${k}` : r < 0.8 ? `reponse ${k}` : r < 0.95 ? `autre ${k % 5}` : '';
      boxes.push({ answer, verdict: '', wrongTries: Math.floor(random() * 3) });
    }
    const file = path.join(folder, `eleve-${p}.json`);
    fs.writeFileSync(file, JSON.stringify({ format: 'mirvo-results', version: 1, quiz: identity, title: 'Quarante questions',
      pupil: `Élève ${c}-${p}`, started: '2026-03-09T10:00:00.000Z', handedIn: '2026-03-09T10:20:00.000Z', boxes }));
    files.push(file);
  }
}

const cliTimes = [];
for (let i = 0; i < runs; i++) cliTimes.push(run(['results', 'quiz.toml', 'classes', '-o', 'class.csv']).ms);
console.log(`mirvo results, ${files.length} files of ${Questions} questions: median ${median(cliTimes).toFixed(0)} ms`);

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--no-first-run'] });
const viewTimes = [];
const settledTimes = [];
for (let i = 0; i < runs; i++) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, locale: 'fr-FR' });
  const page = await context.newPage();
  page.on('dialog', (d) => d.accept());
  if (process.env.MIRVO_BENCH_LOG) page.on('console', (m) => console.log(m.text()));
  await page.goto('file://' + path.join(out, 'studio.html'));
  await page.waitForSelector('body[data-ready]');
  await page.setInputFiles('[data-action="open"]', path.join(out, 'quiz.toml'));
  await page.waitForFunction(() => document.querySelector('[data-field="title"]')?.value === 'Quarante questions');
  await page.click('[data-action="results-view"]');
  await page.waitForSelector('#results:not([hidden])');
  await page.setInputFiles('[data-action="open-results"]', files);
  await page.waitForFunction(() => {
    const given = performance.getEntriesByName('mirvo-results-given').at(-1);
    const settled = performance.getEntriesByName('mirvo-results-settled').at(-1);
    return given && settled && settled.startTime > given.startTime
      && performance.getEntriesByName('mirvo-results-painted').length > 0;
  });
  // From the files in the studio's hands to the view painted (its first
  // screenful), the steps between for the curious, and to the whole view
  // built and painted (settled).
  const steps = await page.evaluate(() => {
    const at = (name) => performance.getEntriesByName(name).at(-1).startTime;
    const given = at('mirvo-results-given');
    return { total: at('mirvo-results-painted') - given, read: at('mirvo-results-read') - given,
      stored: at('mirvo-results-stored') - at('mirvo-results-read'),
      judged: at('mirvo-results-judged') - at('mirvo-results-stored'),
      built: at('mirvo-results-shown') - at('mirvo-results-judged'),
      painted: at('mirvo-results-painted') - at('mirvo-results-shown'),
      settled: at('mirvo-results-settled') - given };
  });
  console.log(Object.entries(steps).map(([k, v]) => `${k} ${v.toFixed(0)} ms`).join(', '));
  viewTimes.push(steps.total);
  settledTimes.push(steps.settled);
  await context.close();
}
await browser.close();
console.log(`studio, ${files.length} files given to the table shown: median ${median(viewTimes).toFixed(0)} ms;` +
  ` to the whole view settled: median ${median(settledTimes).toFixed(0)} ms`);
