// The studio's "Résultats" view with a class of 28 (26 results files from
// the page and two of the player's sheets), 1280 and 360 pixels wide:
// docs/results-1280.png and docs/results-360.png.
//
//   node docs/results_screenshots.mjs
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
const out = path.join(root, 'build/docs/results');
const { chromium } = createRequire(path.join(root, 'package.json'))('playwright-core');
const tinyPlayer = path.join(root, 'tests/data/authoring/tiny.exe');

function mirvo(...args) {
  const r = spawnSync(cli, args, { cwd: out, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`mirvo ${args.join(' ')}: ${r.stderr}`);
}

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(path.join(out, 'class'), { recursive: true });
const questions = [['France', 'Paris'], ['Italie', 'Rome'], ['Espagne', 'Madrid'], ['Allemagne', 'Berlin'],
  ['Portugal', 'Lisbonne'], ['Grèce', 'Athènes'], ['Pologne', 'Varsovie'], ['Irlande', 'Dublin']];
const toml = ['title = "Capitales d’Europe"', 'codes = ["", "", "", "BRONZE", "", "ARGENT", "", "OR"]'];
for (const [text, answer] of questions) toml.push('', '[[question]]', `text = "${text}"`, `answer = "${answer}"`);
fs.writeFileSync(path.join(out, 'capitales.toml'), toml.join('\n') + '\n');
mirvo('export', 'capitales.toml', '-o', 'capitales.html');
mirvo('studio', '-o', 'studio.html', '--player32', tinyPlayer, '--player64', tinyPlayer);
const identity = fs.readFileSync(path.join(out, 'capitales.html'), 'utf8').match(/"identity":"([0-9a-f]+)"/)[1];

const names = ['Adam', 'Alice', 'Amine', 'Anaïs', 'Arthur', 'Camille', 'Chloé', 'Clément', 'Emma', 'Ethan', 'Gabriel',
  'Hugo', 'Inès', 'Jade', 'Jules', 'Léa', 'Léo', 'Lina', 'Louis', 'Lucas', 'Manon', 'Mathis', 'Nathan', 'Sarah',
  'Théo', 'Zoé'];
const slips = { Paris: ['paris', 'Pari'], Rome: ['Roma'], Madrid: ['Madird', 'Barcelone'], Berlin: ['Berlim', 'Munich'],
  Lisbonne: ['Lisbone', 'Porto', 'Lisboa'], Athènes: ['Athenes', 'Athène'], Varsovie: ['Cracovie', 'Varsovie '],
  Dublin: ['Dubln'] };
let seed = 7;
const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
const files = [];
names.forEach((pupil, i) => {
  const boxes = questions.map(([, answer]) => {
    const r = random();
    const wrong = slips[answer][Math.floor(random() * slips[answer].length)];
    return r < 0.65 ? { answer, wrongTries: 0 } : r < 0.8 ? { answer, wrongTries: 1 + Math.floor(random() * 2) }
      : r < 0.95 ? { answer: wrong, wrongTries: 2 } : { answer: '', wrongTries: 0 };
  });
  const minutes = 6 + Math.floor(random() * 14);
  const file = path.join(out, 'class', `Capitales d’Europe - ${pupil}.json`);
  fs.writeFileSync(file, JSON.stringify({ format: 'mirvo-results', version: 1, quiz: identity, title: 'Capitales d’Europe',
    pupil, started: '2026-03-09T10:00:00.000Z', handedIn: `2026-03-09T10:${String(minutes).padStart(2, '0')}:${String(i * 2 % 60).padStart(2, '0')}.000Z`,
    boxes }));
  files.push(file);
});
for (const [pupil, lines] of [['Nolan', ['Paris', 'Rome', 'Madrid', 'Berlin', 'Porto', 'Athènes', 'Varsovie', 'Dublin']],
  ['Rose', ['Paris', 'Rome', '', 'Berlin', 'Lisbonne', '', '', '']]]) {
  const file = path.join(out, 'class', `${pupil}.txt`);
  fs.writeFileSync(file, Buffer.from(lines.map((l) => l + '\r\n').join(''), 'latin1'));
  files.push(file);
}
fs.writeFileSync(path.join(out, 'class', 'photo.txt'), fs.readFileSync(path.join(root, 'tests/data/pictures/q180x135.gif')));
files.push(path.join(out, 'class', 'photo.txt'));

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run'] });
for (const width of [1280, 360]) {
  const context = await browser.newContext({ viewport: { width, height: 900 }, locale: 'fr-FR' });
  const page = await context.newPage();
  page.on('dialog', (d) => d.accept());
  await page.goto('file://' + path.join(out, 'studio.html'));
  await page.waitForSelector('body[data-ready]');
  await page.setInputFiles('[data-action="open"]', path.join(out, 'capitales.toml'));
  await page.waitForFunction(() => document.querySelector('[data-field="title"]')?.value === 'Capitales d’Europe');
  await page.click('[data-action="results-view"]');
  await page.setInputFiles('[data-action="open-results"]', files);
  await page.waitForSelector('[data-results][data-settled]');
  await page.screenshot({ path: path.join(root, `docs/results-${width}.png`), fullPage: true });
  await context.close();
}
await browser.close();
console.log('wrote docs/results-1280.png and docs/results-360.png');
