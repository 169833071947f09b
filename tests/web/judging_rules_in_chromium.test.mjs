// The quiz maker's judging rules in the exported page, in Debian's chromium:
// typographic apostrophes typed as a phone sends them, capitals that count,
// forgiven typos, questions shown in a drawn order, and the header's link.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { exportQuiz as exportTo, launchChromium, axeViolations } from './exported_page.mjs';

const out = path.join(process.env.MIRVO_TEST_OUT, 'judging_rules_in_chromium');
let browser;
let context;

const exportQuiz = (name, toml) => exportTo(out, name, toml);

async function open(url, viewport = { width: 1280, height: 800 }) {
  const page = await context.newPage({ viewport });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewportSize(viewport);
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  page.errors = errors;
  return page;
}

const verdictOf = (page, k) => page.textContent(`[data-verdict="${k}"]`);

async function answer(page, box, text) {
  await page.click(`[data-box="${box}"]`);
  await page.keyboard.press('Control+A');
  // insertText: the characters themselves, as a phone's keyboard sends them.
  await page.keyboard.insertText(text);
  await page.keyboard.press('Enter');
  return verdictOf(page, box);
}

async function downloaded(page, action) {
  const [download] = await Promise.all([page.waitForEvent('download'), action()]);
  return fs.readFileSync(await download.path());
}

before(async () => {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  browser = await launchChromium();
  context = await browser.newContext({ acceptDownloads: true });
});

after(async () => {
  await browser?.close();
});

const question = (text, answer) => `\n[[question]]\ntext = "${text}"\nanswer = "${answer}"\n`;

test('typographic apostrophes and quotes, typed or expected, are the typed ones', async () => {
  const page = await open(exportQuiz('marks', 'title = "Marques"\n' + question('Un', "l'écran") +
    question('Deux', 'le lac d’Annecy') + question('Trois', '“Oui”')));
  const rows = [
    [1, 'l’écran', 'BRAVO'],          // a phone's apostrophe for the keyboard's
    [2, "le lac d'annecy", 'BRAVO'],  // a keyboard's for a pasted one
    [3, '"oui"', 'BRAVO'],
    [1, 'l`écran', 'Quasiment'],      // nothing else stands for it
  ];
  for (const [box, typed, verdict] of rows) assert.equal(await answer(page, box, typed), verdict, typed);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('each rule: capitals that count, forgiven typos, the sheet as typed', async () => {
  const toml = 'title = "Règles"\ncase = "exact"\ntypos = "forgive"\ncodes = ["UN", "DEUX", "TROIS"]\n' +
    question('Sel', 'NaCl') + question('Capitale', 'Paris') + question('Eau', 'H2O');
  const page = await open(exportQuiz('rules', toml));
  const rows = [
    // box, typed, verdict, score after
    [1, 'nacl', 'Majuscules', ' 0 / 3'],
    [1, 'NaCl', 'BRAVO', ' 1 / 3'],
    [2, 'Pairs', 'Anagramme', ' 2 / 3'],   // two neighbours swapped: forgiven
    [3, 'H20', 'Quasiment', ' 3 / 3'],     // one letter wrong: forgiven
    [2, 'Sarip', 'Anagramme', ' 2 / 3'],   // not a slip: not forgiven
  ];
  for (const [box, typed, verdict, score] of rows) {
    assert.equal(await answer(page, box, typed), verdict, typed);
    assert.equal(await page.textContent('#score'), score, typed);
  }
  assert.equal(await page.textContent('#code'), 'DEUX');
  const sheet = await downloaded(page, () => page.click('#save'));
  assert.equal(sheet.toString('latin1'), 'NaCl\r\nSarip\r\nH20\r\n');
  // The hand-in counts a forgiven slip as right, as the score does: only
  // "nacl" was a wrong try before a right answer.
  await page.click('header [data-action="results"]');
  await page.fill('[data-field="pupil"]', 'Léa');
  const handed = JSON.parse(await downloaded(page, () => page.click('[data-action="download-results"]')));
  assert.deepEqual(handed.boxes.map((b) => b.wrongTries), [1, 0, 0]);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a shuffled quiz shows a drawn order, numbered as shown, and a sheet loads into it', async () => {
  const count = 12;
  let toml = 'title = "Mélange"\norder = "shuffled"\n';
  for (let q = 1; q <= count; q++) toml += question(`Question ${q}`, `r${q}`);
  const url = exportQuiz('shuffled', toml);
  const sheet = path.join(out, 'shuffled_sheet.txt');
  // Answers 1 to 6 right, the others wrong, in the quiz's own order.
  fs.writeFileSync(sheet, Array.from({ length: count }, (_, i) => (i < 6 ? `r${i + 1}` : 'zzzz') + '\r\n').join(''));
  const orders = new Set();
  for (let start = 0; start < 3; start++) {
    // Each start in a fresh context, as on another pupil's browser: no
    // answers kept from the start before, so the sheet loads without a question.
    const own = await browser.newContext({ acceptDownloads: true });
    const page = await own.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    await page.goto(url);
    await page.waitForSelector('body[data-ready]');
    const shown = await page.$$eval('.row', (rows) => rows.map((r) => ({
      number: r.querySelector('.number').textContent,
      question: r.querySelector('.question').textContent,
      box: r.querySelector('input').dataset.box,
    })));
    orders.add(shown.map((r) => r.box).join(','));
    // Numbered 1, 2, 3 down the page; each row's box is its question's own.
    assert.deepEqual(shown.map((r) => r.number), Array.from({ length: count }, (_, i) => `${i + 1}.`));
    for (const r of shown) assert.equal(r.question, `Question ${r.box}`);
    await page.setInputFiles('#load', sheet);
    await page.waitForFunction(() => document.querySelector('[data-box="12"]').value === 'zzzz');
    for (let q = 1; q <= count; q++) {
      assert.equal(await page.inputValue(`[data-box="${q}"]`), q <= 6 ? `r${q}` : 'zzzz');
      assert.equal(await verdictOf(page, q), q <= 6 ? 'BRAVO' : 'FAUX');
    }
    assert.equal(await page.textContent('#score'), ' 6 / 12');
    // Saved back in the quiz's order, whatever the order shown.
    assert.deepEqual(await downloaded(page, () => page.click('#save')), fs.readFileSync(sheet));
    assert.deepEqual(page.errors, []);
    await own.close();
  }
  // Twelve questions: three starts in one and the same order would be a draw
  // of one in 479 million squared.
  assert.ok(orders.size > 1, [...orders].join(' | '));
});

test('the header links to the quiz\'s website, and to nothing without one', async () => {
  const base = 'title = "Lien"\ncreator = "Atelier"\nexplanation = "Une consigne."\n' + question('Un', 'a');
  const withSite = await exportQuiz('website', 'website = "https://ecole.example/quiz?classe=4&groupe=b"\n' + base);
  const without = await exportQuiz('no_website', base);
  for (const width of [1280, 360]) {
    const page = await open(withSite, { width, height: 700 });
    // A phone reads it below the header, with the instructions.
    const link = page.locator(width > 620 ? '#website' : '#intro-website');
    assert.equal(await link.isVisible(), true);
    assert.equal(await link.getAttribute('href'), 'https://ecole.example/quiz?classe=4&groupe=b');
    assert.equal(await link.textContent(), 'https://ecole.example/quiz?classe=4&groupe=b');
    assert.equal(await link.getAttribute('rel'), 'noopener noreferrer');
    assert.deepEqual(await axeViolations(page), []);
    await page.screenshot({ path: path.join(out, `header_website_${width}.png`), clip: { x: 0, y: 0, width, height: 160 } });
    await page.close();
    const plain = await open(without, { width, height: 700 });
    assert.equal(await plain.locator('#website, #intro-website').first().isVisible(), false);
    assert.equal(await plain.locator('#intro-website').isVisible(), false);
    assert.equal(await plain.locator('a[href]').count(), 0);
    await plain.screenshot({ path: path.join(out, `header_no_website_${width}.png`), clip: { x: 0, y: 0, width, height: 160 } });
    await plain.close();
  }
});

// A phone pupil reads the instructions ("the capitals count!") and who made
// the quiz, below a sticky header that leaves the questions room; long
// instructions are folded to a few lines and unfold on demand.
test('on a 390 px phone the instructions and "Par :" show, folded when long, under a header of at most 100 px', async () => {
  const long = 'Pour chaque pays, écris le nom de sa capitale dans la case. Les majuscules comptent ! Les accents aussi. ' +
    'Relis-toi avant de rendre tes résultats : une lettre oubliée est comptée fausse.';
  const cases = [['short', 'Les majuscules comptent !', false], ['long', long, true]];
  for (const [name, explanation, folded] of cases) {
    const url = await exportQuiz(`phone_${name}`, `title = "Les capitales d’Europe"\ncreator = "Mme Lefèvre"\n` +
      `explanation = "${explanation}"\ncase = "exact"\ncodes = ["UN", "DEUX"]\n` +
      Array.from({ length: 12 }, (_, i) => question(`Pays ${i + 1}`, `Ville ${i + 1}`)).join(''));
    const page = await open(url, { width: 390, height: 844 });
    const text = page.locator('#intro-explanation');
    assert.equal(await text.isVisible(), true, name);
    assert.equal(await text.textContent(), explanation);
    assert.equal(await page.locator('#intro-creator').textContent(), 'Par : Mme Lefèvre');
    assert.equal(await page.locator('#intro-creator').isVisible(), true, name);
    const more = page.locator('#intro-more');
    assert.equal(await more.isVisible(), folded, name);
    if (folded) {
      const shut = await text.evaluate((e) => e.clientHeight);
      await more.click();
      assert.equal(await more.getAttribute('aria-expanded'), 'true');
      assert.ok(await text.evaluate((e) => e.clientHeight) > shut, 'unfolded, the instructions are read whole');
      assert.equal(await text.evaluate((e) => e.scrollHeight <= e.clientHeight + 1), true);
    }
    // Scrolled to the last question: the header stays, small.
    await page.locator('[data-box="12"]').scrollIntoViewIfNeeded();
    const header = await page.locator('header').boundingBox();
    assert.ok(header.y === 0 && header.height <= 100, `a header of ${header.height} px`);
    assert.deepEqual(await axeViolations(page), []);
    await page.screenshot({ path: path.join(out, `phone_${name}.png`) });
    await page.close();
  }
  // A wide screen shows them in the header, once.
  const page = await open(await exportQuiz('phone_long', `title = "T"\nexplanation = "${long}"\n` + question('Un', 'a')));
  assert.equal(await page.locator('#explanation').isVisible(), true);
  assert.equal(await page.locator('#intro').isVisible(), false);
  await page.close();
});
