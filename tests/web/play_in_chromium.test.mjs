// Exported quizzes played in a real browser: Debian's chromium, headless,
// driven by playwright-core, with a fresh profile and nothing reachable but
// the page itself. The text game is the one tests/e2e/play_quiz_test.sh
// plays in the Windows player under Wine, with the same keys, and the
// downloaded sheets must be the very bytes that test pins for the player.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { exportQuiz as exportTo } from './exported_page.mjs';

const root = process.env.MIRVO_ROOT;
const out = path.join(process.env.MIRVO_TEST_OUT, 'play_in_chromium');
const { chromium } = createRequire(path.join(root, 'package.json'))('playwright-core');
const fixture = path.join(root, 'tests/data/play_quiz');
const pictures = path.join(root, 'tests/data/pictures');
const clips = path.join(root, 'tests/clips');

// The player's verdict colours.
const GREEN = 'rgb(0, 255, 0)';
const RED = 'rgb(255, 0, 0)';
const GOLD = 'rgb(255, 203, 38)';

let context;
const strayRequests = [];

const exportQuiz = (name, toml) => exportTo(out, name, toml);

async function open(url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  page.errors = errors;
  return page;
}

const verdictOf = (page, k) => page.textContent(`[data-verdict="${k}"]`);
const colourOf = (page, k) =>
  page.$eval(`[data-verdict="${k}"]`, (e) => getComputedStyle(e).backgroundColor);
const valuesOf = (page) => page.$$eval('input[data-box]', (boxes) => boxes.map((b) => b.value));

async function downloaded(page, action) {
  const [download] = await Promise.all([page.waitForEvent('download'), action()]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

before(async () => {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(out, 'profile-')), {
    executablePath: '/usr/bin/chromium',
    headless: true,
    acceptDownloads: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--no-first-run'],
  });
  // The page may read itself and its data: URLs, nothing else.
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith('file://') || url.startsWith('data:') || url.startsWith('blob:')) return route.continue();
    strayRequests.push(url);
    return route.abort();
  });
});

after(async () => {
  await context?.close();
});

test('the text game of the Windows player, key for key, leaves the same sheets', async () => {
  const url = exportQuiz('play_quiz', fs.readFileSync(path.join(fixture, 'quiz.toml'), 'utf8'));
  const page = await open(url);
  assert.equal(await page.textContent('#score'), ' 0 / 4');
  assert.equal(await page.title(), 'Capitales');

  await page.click('[data-box="1"]');
  await page.keyboard.type('paris');
  await page.keyboard.press('Tab');                 // judged on leaving
  assert.equal(await verdictOf(page, 1), 'BRAVO');
  assert.equal(await colourOf(page, 1), GREEN);
  assert.equal(await page.textContent('#score'), ' 1 / 4');
  assert.equal(await page.textContent('#code'), 'CODE-1');
  assert.match(await page.textContent('#announce'), /BRAVO/);

  await page.keyboard.type('rom');
  await page.keyboard.press('Enter');               // judged in place
  assert.equal(await verdictOf(page, 2), 'Quasiment');
  assert.equal(await colourOf(page, 2), GOLD);
  await page.keyboard.press('Tab');
  await page.keyboard.type('Rome');
  await page.keyboard.press('F1');                  // into every box not yet right
  assert.deepEqual(await valuesOf(page), ['paris', 'Rome', 'Rome', 'Rome']);
  assert.deepEqual([await verdictOf(page, 2), await verdictOf(page, 3), await verdictOf(page, 4)],
    ['BRAVO', 'BRAVO', 'FAUX']);
  assert.equal(await colourOf(page, 4), RED);
  assert.equal(await page.textContent('#score'), ' 3 / 4');
  assert.equal(await page.textContent('#code'), 'CODE-3');

  const afterF2 = await downloaded(page, () => page.keyboard.press('F2'));
  assert.equal(afterF2.name, 'play_quiz.txt');
  assert.deepEqual(afterF2.bytes, fs.readFileSync(path.join(fixture, 'sheet_after_f2.txt')));

  await page.keyboard.press('Tab');                 // box 4, its text selected
  await page.keyboard.type('madrid');
  await page.keyboard.press('Tab');
  assert.equal(await verdictOf(page, 4), 'BRAVO');
  assert.equal(await page.textContent('#code'), 'CODE-4');
  const saved = await downloaded(page, () => page.click('#save'));
  assert.deepEqual(saved.bytes, fs.readFileSync(path.join(fixture, 'sheet_after_close.txt')));

  // Back again: the answers come back and are judged at once.
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  assert.deepEqual(await valuesOf(page), ['paris', 'Rome', 'Rome', 'madrid']);
  for (let k = 1; k <= 4; k++) assert.equal(await colourOf(page, k), GREEN);
  assert.equal(await page.textContent('#score'), ' 4 / 4');

  // A sheet the player wrote loads back into the page, once the pupil says
  // it may replace the answers.
  await page.setInputFiles('#load', path.join(fixture, 'sheet_after_f2.txt'));
  await page.click('#load-replace');
  await page.waitForFunction(() => document.querySelector('[data-verdict="4"]').textContent === 'FAUX');
  assert.deepEqual(await valuesOf(page), ['paris', 'Rome', 'Rome', 'Rome']);
  assert.equal(await page.textContent('#score'), ' 3 / 4');

  // A hand-made sheet larger than the engine's first memory: a first line
  // far past 259 bytes is cut there and the next line goes to box 2.
  const large = path.join(out, 'large.txt');
  fs.writeFileSync(large, Buffer.concat([Buffer.alloc(20 << 20, 'x'), Buffer.from('\r\nRome\r\n')]));
  await page.setInputFiles('#load', large);
  await page.click('#load-replace');
  await page.waitForFunction(() => document.querySelector('[data-box="2"]').value === 'Rome' &&
    document.querySelector('[data-box="4"]').value === '');
  assert.equal((await valuesOf(page))[0], 'x'.repeat(259));

  // Every box has a name for assistive tools.
  const names = await page.$$eval('input[data-box]', (boxes) => boxes.map((b) => b.getAttribute('aria-label')));
  assert.equal(names.every((n) => n && n.length > 0), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a picture quiz reveals on an exact answer and reflows from three columns to one', async () => {
  const toml = `title = "Villes en images"
creator = "Atelier"
explanation = "Donnez la ville et son pays."
layout = "picture"
answers = 2
reveal = "both"
columns = ["Ville", "Pays"]
codes = ["UN", "DEUX"]

[[question]]
answer = "Paris"
answer2 = "France"
explanation = "Capitale depuis 508."
media = "${pictures}/q600x400.jpg"
answer_picture = "${pictures}/q210x262.gif"

[[question]]
answer = "Rome"
answer2 = "Italie"
explanation = "La Ville éternelle."
media = "${pictures}/q180x135.gif"

[[question]]
answer = "Oslo"
answer2 = "Norvège"
explanation = "Au fond de son fjord."
media = "${pictures}/q450x156.jpg"

[[question]]
answer = "Lima"
answer2 = "Pérou"
explanation = "La Cité des rois."
media = "${pictures}/q180x349.jpg"
`;
  const page = await open(exportQuiz('pictures', toml));
  await page.setViewportSize({ width: 1280, height: 800 });
  // The page gives a picture its bytes once they have arrived and it is near the window.
  await page.waitForSelector('.cell:nth-child(1) img[src]');
  const questionPicture = await page.getAttribute('.cell:nth-child(1) img', 'src');
  const explanation = () => page.textContent('.cell:nth-child(1) .answer-explanation');

  await page.fill('[data-box="1"]', 'paris');
  await page.press('[data-box="1"]', 'Tab');
  assert.equal(await verdictOf(page, 1), 'BRAVO');
  assert.equal(await explanation(), '');            // the second answer is still empty
  await page.keyboard.type('france');
  await page.keyboard.press('Tab');
  assert.equal(await verdictOf(page, 2), 'BRAVO');
  assert.equal(await explanation(), 'Capitale depuis 508.');
  const answerPicture = await page.getAttribute('.cell:nth-child(1) img', 'src');
  assert.notEqual(answerPicture, questionPicture);
  assert.match(answerPicture, /^data:image\/gif;base64,/);
  assert.equal(await page.textContent('#score'), ' 1 / 4');
  assert.equal(await page.textContent('#code'), 'UN');

  // A wrong answer hides the explanation; the answer picture stays.
  await page.fill('[data-box="2"]', 'Espagne');
  await page.press('[data-box="2"]', 'Enter');
  assert.equal(await verdictOf(page, 2), 'FAUX');
  assert.equal(await explanation(), '');
  assert.equal(await page.getAttribute('.cell:nth-child(1) img', 'src'), answerPicture);
  assert.equal(await page.textContent('#score'), ' 0 / 4');
  assert.equal(await page.textContent('#code'), '      ');

  // Right, with a blank after it: it scores but reveals nothing.
  await page.fill('[data-box="3"]', 'Rome ');
  await page.fill('[data-box="4"]', 'italie');
  await page.press('[data-box="4"]', 'Enter');
  await page.press('[data-box="3"]', 'Enter');
  assert.equal(await page.textContent('#score'), ' 1 / 4');
  assert.equal(await page.textContent('.cell:nth-child(2) .answer-explanation'), '');
  await page.fill('[data-box="2"]', 'France');
  await page.press('[data-box="2"]', 'Tab');

  const lefts = () => page.$$eval('.cell', (cells) => cells.map((c) => Math.round(c.getBoundingClientRect().left)));
  assert.equal(new Set((await lefts()).slice(0, 3)).size, 3, 'three cells side by side at 1280 px');
  await page.screenshot({ path: path.join(out, 'picture-1280.png') });
  await page.setViewportSize({ width: 360, height: 740 });
  assert.equal(new Set(await lefts()).size, 1, 'one column at 360 px');
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 360, 'nothing wider than a phone');
  await page.screenshot({ path: path.join(out, 'picture-360.png') });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a picture quiz shows a text without a picture in its place until the answer picture', async () => {
  const toml = `title = "Vocabulaire"
layout = "picture"
answers = 2
reveal = "both"
columns = ["Mot", "Article"]

[[question]]
text = "heart & soul: give the French word and its article, then press Enter"
answer = "cœur"
answer2 = "le"
explanation = "Le cœur."
answer_picture = "${pictures}/q210x262.gif"

[[question]]
text = "shown nowhere: this question has a picture"
answer = "Rome"
answer2 = "la"
media = "${pictures}/q180x135.gif"

[[question]]
answer = "Oslo"
answer2 = "la"
`;
  const page = await open(exportQuiz('text-cards', toml));
  await page.setViewportSize({ width: 1280, height: 800 });
  const card = '.cell:nth-child(1) .text-card';
  assert.equal(await page.textContent(card), 'heart & soul: give the French word and its article, then press Enter');
  assert.equal(await page.$('.cell:nth-child(2) .text-card'), null, 'a question with a picture shows its picture');
  assert.equal(await page.$('.cell:nth-child(3) .text-card'), null, 'a question without a text keeps its empty frame');
  const box = await page.$eval(card, (e) => {
    const r = e.getBoundingClientRect();
    const frame = e.parentElement.getBoundingClientRect();
    return { width: r.width, height: r.height, wrapped: r.height > 2 * parseFloat(getComputedStyle(e).fontSize),
      centre: r.left + r.width / 2 - (frame.left + frame.width / 2) };
  });
  assert.ok(box.width <= 260 && box.height <= 260, `a card of ${box.width} x ${box.height}`);
  assert.ok(box.wrapped, 'the text wraps');
  assert.ok(Math.abs(box.centre) <= 1, 'the card is centred in the picture\'s place');
  assert.equal(await page.isVisible('.cell:nth-child(1) img'), false);

  await page.fill('[data-box="1"]', 'cœur');
  await page.fill('[data-box="2"]', 'le');
  await page.press('[data-box="2"]', 'Enter');
  await page.press('[data-box="1"]', 'Enter');
  assert.equal(await page.textContent('#score'), ' 1 / 3');
  assert.equal(await page.isVisible(card), false, 'the answer picture takes the card\'s place');
  assert.equal(await page.isVisible('.cell:nth-child(1) img'), true);
  assert.match(await page.getAttribute('.cell:nth-child(1) img', 'src'), /^data:image\/gif;base64,/);
  await page.setViewportSize({ width: 360, height: 740 });
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 360, 'nothing wider than a phone');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('an audio quiz plays and stops its clips and judges like the player', async () => {
  const toml = `title = "Sons"
layout = "audio"
codes = ["A"]

[[question]]
answer = "La"
media = "${clips}/clip_a.mp3"

[[question]]
answer = "Mi"
media = "${clips}/clip_b.mp3"
`;
  const page = await open(exportQuiz('sounds', toml));
  const clipState = () => page.$eval('#clip', (a) => ({ src: a.src, paused: a.paused }));
  const clipB = 'data:audio/mpeg;base64,' + fs.readFileSync(path.join(clips, 'clip_b.mp3')).toString('base64');
  await page.click('.cell:nth-child(2) .play');
  await page.waitForFunction(() => !document.getElementById('clip').paused);
  assert.deepEqual(await clipState(), { src: clipB, paused: false });
  await page.click('.cell:nth-child(1) .stop');
  assert.equal((await clipState()).paused, true);
  await page.fill('[data-box="1"]', 'la');
  await page.press('[data-box="1"]', 'Enter');
  await page.fill('[data-box="2"]', 'im');
  await page.press('[data-box="2"]', 'Enter');
  assert.deepEqual([await verdictOf(page, 1), await verdictOf(page, 2)], ['BRAVO', 'Anagramme']);
  assert.equal(await page.textContent('#code'), 'A');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a video quiz comes converted to a film the browser plays', async () => {
  const toml = `title = "Films"
layout = "video"

[[question]]
answer = "Rouge"
media = "${clips}/clip.avi"
`;
  const page = await open(exportQuiz('films', toml));
  await page.click('.cell:nth-child(1) .play');
  // The test film is 32 x 24 of plain red.
  await page.waitForFunction(() => {
    const film = document.querySelector('video');
    return film.readyState >= 2 && film.videoWidth === 32 && film.videoHeight === 24;
  });
  assert.match(await page.$eval('video', (v) => v.src.slice(0, 22)), /^data:video\/webm;base64/);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('accepted answers and ignored accents count and score in the page as in the player', async () => {
  const toml = `title = "Villes"
layout = "text"
reveal = "none"
accents = "ignore"

[[question]]
text = "Capitale de la France ?"
answer = "Paris"
accept = ["Lutèce"]

[[question]]
text = "Grande ville du Québec ?"
answer = "Montréal"
`;
  const page = await open(exportQuiz('options', toml));
  await page.fill('[data-box="1"]', 'lutece');
  await page.press('[data-box="1"]', 'Enter');
  assert.equal(await verdictOf(page, 1), 'BRAVO');
  await page.fill('[data-box="2"]', 'MONTREAL');
  await page.press('[data-box="2"]', 'Enter');
  assert.equal(await verdictOf(page, 2), 'BRAVO');
  assert.equal(await page.textContent('#score'), ' 2 / 2');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('nothing but the page itself was asked for', () => {
  assert.deepEqual(strayRequests, []);
});
