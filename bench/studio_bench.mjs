// The studio: its size; the time from opening it from disk to the first
// field taking input (headless Chromium, a fresh profile each time, median
// of RUNS); a check after a keystroke on a 96-question quiz; the quiz
// executable of a 96-picture quiz (about 2.3 MB) built in the page; and a
// teacher's phone photos (4032 x 3024 JPEGs of about 1.5 MB, each its own
// bytes) on a 96-question quiz: a keystroke stored and shown with 0, 10, 30
// and 96 of them, the studio opened again on the 96, a photo added; and a
// library of 50 quizzes listed.
//
//   node bench/studio_bench.mjs [RUNS]     (default 5)
//   MIRVO_STUDIO=old.html node bench/studio_bench.mjs   (another studio)
//   MIRVO_BENCH_OUT=dir  (where it writes; build/bench/studio by default)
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
const out = process.env.MIRVO_BENCH_OUT || path.join(root, 'build/bench/studio');
const { chromium } = createRequire(path.join(root, 'package.json'))('playwright-core');

function run(command, args) {
  const r = spawnSync(command, args, { cwd: out, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`${command} ${args.join(' ')}: ${r.stderr}`);
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const f = (ms) => ms.toFixed(1) + ' ms';

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(path.join(out, 'img'), { recursive: true });
if (process.env.MIRVO_STUDIO) fs.copyFileSync(process.env.MIRVO_STUDIO, path.join(out, 'studio.html'));
else run(cli, ['studio', '-o', 'studio.html']);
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
const texts = ['title = "96 questions"'];
for (let k = 1; k <= 96; k++) texts.push('', '[[question]]', `text = "Question ${k}"`, `answer = "réponse ${k}"`);
fs.writeFileSync(path.join(out, 'texts.toml'), texts.join('\n') + '\n');
const pictureBytes = pictures.reduce((n, p) => n + fs.statSync(p).size, 0);

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run'] });
async function open() {
  const context = await browser.newContext({ locale: 'fr-FR' });
  const page = await context.newPage();
  page.on('dialog', (d) => d.accept());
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

// How many pictures the page's authoring core has decoded (NaN for a studio that does not say).
const decodes = (page) => page.evaluate(() => mirvoStudio.picturesDecoded?.() ?? NaN);

// A keystroke, and the check alone, on a 96-question quiz: text only, then with a picture each.
// What a page writes to IndexedDB from here on: bytes of media and of records (as JSON) put.
const watchStores = (page) => page.evaluate(() => {
  if (globalThis.benchStored) return;
  globalThis.benchStored = { bytes: 0 };
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, ...rest) {
    benchStored.bytes += value instanceof Uint8Array ? value.length : JSON.stringify(value ?? null).length;
    return put.call(this, value, ...rest);
  };
});
const storedBytes = (page) => page.evaluate(() => globalThis.benchStored.bytes);

// Timed once what the opening set going is over (the pictures kept, the
// module's hot code compiled): the first keystrokes just after a quiz opened
// from files take up to twice as long, whatever the photos.
async function keystrokes(page, what) {
  await page.evaluate(() => mirvoStudio.settled());
  await page.waitForTimeout(3000);
  const decodedBefore = await decodes(page);
  await watchStores(page);
  const bytesBefore = await storedBytes(page);
  const times = await page.evaluate(async () => {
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
      const seen = () => (problems.dataset.errors !== '-' ? resolve() : setTimeout(seen, 0));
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
const perKeystroke = ((await storedBytes(page)) - bytesBefore) / 20;
console.log(`${what}: a keystroke to its problems shown (stored in IndexedDB first): median ${f(median(times))}; pictures decoded over 40 checks: ${(await decodes(page)) - decodedBefore}; bytes stored per keystroke: ${perKeystroke.toFixed(0)}`);
console.log(`${what}: the check alone (source written and checked): median ${f(median(checkMs))}`);
}
async function openedWith(files) {
  const page = await open();
  await page.setInputFiles('[data-action="open"]', files);
  await page.waitForFunction(() => document.querySelectorAll('[data-question]').length === 96 &&
    document.querySelector('[data-problems]').dataset.errors === '0');
  return page;
}
await keystrokes(await openedWith([path.join(out, 'texts.toml')]), '96 text questions');
const page = await openedWith([path.join(out, 'many.toml'), ...pictures]);
await keystrokes(page, '96 picture questions');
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

// One photo as a phone takes it, then each copy made its own by a comment
// segment after the JPEG's start: real size, real decoding, distinct bytes.
const photoDir = path.join(out, 'photos');
fs.mkdirSync(photoDir, { recursive: true });
run('convert', ['-size', '4032x3024', 'plasma:fractal', '-attenuate', '0.15', '+noise', 'Gaussian', '-quality', '82',
  path.join(photoDir, 'base.jpg')]);
const base = fs.readFileSync(path.join(photoDir, 'base.jpg'));
// Three more (97 to 99) are the photos added to the quiz: bytes it does not hold yet.
const photos = [];
for (let k = 1; k <= 99; k++) {
  const note = Buffer.from(`photo ${k}`);
  const segment = Buffer.concat([Buffer.from([0xff, 0xfe, 0, note.length + 2]), note]);
  const file = path.join(photoDir, `IMG_${String(k).padStart(4, '0')}.jpg`);
  fs.writeFileSync(file, Buffer.concat([base.subarray(0, 2), segment, base.subarray(2)]));
  photos.push(file);
}
console.log(`phone photo: 4032 x 3024, ${base.length} bytes`);
function photoQuiz(n) {
  const lines = [`title = "${n} photos"`, 'layout = "picture"'];
  for (let k = 1; k <= 96; k++) {
    lines.push('', '[[question]]', `text = "Question ${k}"`, `answer = "réponse ${k}"`);
    // The others keep their small picture, so that every run checks a whole quiz.
    lines.push(`media = "${k <= n ? `photos/${path.basename(photos[k - 1])}` : path.relative(out, pictures[k - 1])}"`);
  }
  const file = path.join(out, `photos-${n}.toml`);
  fs.writeFileSync(file, lines.join('\n') + '\n');
  return [file, ...photos.slice(0, n), ...pictures.slice(n)];
}
// The page's longest tasks from here on (what freezes it: the photos decoded
// on its thread, a preview made in one go).
const watchLongTasks = (page) => page.evaluate(() => {
  globalThis.benchLongTasks = [];
  new PerformanceObserver((list) => { for (const e of list.getEntries()) benchLongTasks.push(e.duration); })
    .observe({ type: 'longtask' });
});
const longest = (page) => page.evaluate(() => Math.max(0, ...globalThis.benchLongTasks));
async function openedOn(files, title) {
  const page = await open();
  await watchLongTasks(page);
  const before = Date.now();
  await page.setInputFiles('[data-action="open"]', files);
  await page.waitForFunction((title) => document.querySelectorAll('[data-question]').length === 96 &&
    document.querySelector('[data-field="title"]').value === title, title, { timeout: 600000 });
  const shown = Date.now() - before;
  await page.waitForFunction(() => document.querySelector('[data-problems]').dataset.errors === '0', null, { timeout: 600000 });
  const checked = Date.now() - before;
  const onPage = await page.evaluate(() => StudioBridge.picturesDecoded?.() ?? NaN);
  console.log(`${title}: opened from files, fields shown in ${f(shown)}, checked in ${f(checked)}; longest task on the page's thread ${f(await longest(page))}; pictures decoded ${await decodes(page)}, on the page's thread ${onPage}`);
  return page;
}
for (const n of [0, 10, 30, 96]) {
  const page = await openedOn(photoQuiz(n), `${n} photos`);
  await keystrokes(page, `96 questions, ${n} phone photos`);
  if (n === 96) {
    // The studio opened again in the same profile, on that quiz.
    const again = [];
    const againDecodes = [];
    const againLongest = [];
    for (let i = 0; i < Math.min(runs, 3); i++) {
      const other = await page.context().newPage();
      await other.addInitScript(() => {
        globalThis.benchLongTasks = [];
        new PerformanceObserver((list) => { for (const e of list.getEntries()) benchLongTasks.push(e.duration); })
          .observe({ type: 'longtask' });
      });
      await other.goto(studio);
      await other.waitForSelector('body[data-ready]', { timeout: 600000 });
      // What follows the opening (the preview made, pictures kept): the page's longest task within 3 s.
      await other.waitForTimeout(3000);
      againLongest.push(await longest(other));
      again.push(await other.evaluate(() => {
        document.querySelector('[data-field="title"]').focus();
        return performance.getEntriesByName('mirvo-studio-ready')[0].startTime;
      }));
      againDecodes.push(await decodes(other));
      await other.close();
    }
    console.log(`96 phone photos: the studio opened again to the first field taking input: median ${f(median(again))} (${again.map(f).join(', ')}); pictures decoded: ${againDecodes.join(', ')}; longest task within 3 s: ${againLongest.map(f).join(', ')}`);
    // A second tab on the quiz (read-only) following ten keystrokes of this one.
    const follower = await page.context().newPage();
    await follower.goto(studio);
    await follower.waitForSelector('body[data-ready][data-readonly]', { timeout: 600000 });
    const work = (p) => p.evaluate(() => ({ read: mirvoStudio.mediaRead?.() ?? NaN, decoded: mirvoStudio.picturesDecoded() }));
    const followBefore = await work(follower);
    const followed = [];
    for (let i = 0; i < 10; i++) {
      const before = Date.now();
      await page.evaluate((v) => {
        const field = document.querySelector('[data-question="96"] [data-field="answer"]');
        field.value = v;
        field.dispatchEvent(new Event('input', { bubbles: true }));
      }, `suivi ${i}`);
      await follower.waitForFunction((v) => document.querySelector('[data-question="96"] [data-field="answer"]').value === v,
        `suivi ${i}`, { timeout: 120000 });
      followed.push(Date.now() - before);
    }
    await follower.evaluate(() => mirvoStudio.settled());
    const followAfter = await work(follower);
    console.log(`96 phone photos: a read-only second tab shows a keystroke of the first in: median ${f(median(followed))} (${followed.map(f).join(', ')}); over 10 keystrokes it read ${followAfter.read - followBefore.read} media files and decoded ${followAfter.decoded - followBefore.decoded} pictures`);
    await follower.close();

    // A new photo added to a question that has none... every one has: replace question 1's.
    // Its thumbnail shown (the page's own clock), then the photo stored, checked and shown.
    await watchLongTasks(page);
    const added = [];
    const thumbs = [];
    const addedDecodes = [];
    for (let i = 0; i < 3; i++) {
      const decodedBefore = await decodes(page);
      const file = photos[96 + i];
      await page.evaluate(() => {
        const field = document.querySelector('[data-question="1"] [data-key="media"]');
        const img = field.querySelector('img.thumb');
        globalThis.benchThumb = null;
        globalThis.benchStart = performance.now();
        img.addEventListener('load', () => { globalThis.benchThumb ??= performance.now() - benchStart; }, { once: true });
      });
      const before = Date.now();
      await page.setInputFiles('[data-question="1"] [data-media="media"]', file);
      await page.waitForFunction((name) => document.querySelector('[data-question="1"] .media-name')?.textContent.endsWith(name),
        path.basename(file), { timeout: 120000 });
      added.push(Date.now() - before);
      await page.evaluate(() => mirvoStudio.settled());
      thumbs.push(await page.evaluate(() => globalThis.benchThumb ?? NaN));
      addedDecodes.push(await decodes(page) - decodedBefore);
    }
    console.log(`96 phone photos: a photo added: its thumbnail shown in median ${f(median(thumbs))} (${thumbs.map(f).join(', ')}); stored, checked and shown in median ${f(median(added))} (${added.map(f).join(', ')}); pictures decoded: ${addedDecodes.join(', ')}; longest task on the page's thread ${f(await longest(page))}`);
  }
  await page.context().close();
}

// A library of 50 quizzes (96 text questions each), brought in by opening
// a backup of them, then listed.
const fflate = createRequire(path.join(root, 'package.json'))('fflate');
const listing = await (async () => {
  const page = await open();
  if (!(await page.$('[data-action="library"]'))) return null;
  const sources = {};
  for (let i = 1; i <= 50; i++) {
    const text = fs.readFileSync(path.join(out, 'texts.toml'), 'utf8').replace('96 questions', `Quiz ${i}`);
    sources[`Quiz ${i}.zip`] = fflate.zipSync({ [`Quiz ${i}.toml`]: new TextEncoder().encode(text) });
  }
  const backup = path.join(out, 'Mes quiz.zip');
  fs.writeFileSync(backup, fflate.zipSync(sources));
  await page.setInputFiles('[data-action="open"]', backup);
  await page.waitForFunction(() => document.querySelectorAll('[data-library] [data-quiz-id]').length >= 50, null, { timeout: 120000 });
  await page.click('[data-action="library"]');
  const times = [];
  for (let i = 0; i < 5; i++) {
    const before = Date.now();
    await page.click('[data-action="library"]');
    await page.waitForFunction(() => !document.querySelector('[data-library]').hidden &&
      document.querySelectorAll('[data-library] [data-quiz-id]').length >= 50);
    times.push(Date.now() - before);
    await page.click('[data-action="library"]');
  }
  await page.context().close();
  return times;
})();
if (listing) console.log(`a library of 50 quizzes listed: median ${f(median(listing))} (${listing.map(f).join(', ')})`);
await browser.close();
