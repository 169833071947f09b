// A class made for real: pupils play the exported page in Chromium, each in
// a browser of their own, and hand in results files; others hand in the
// player's answer sheets in their folders; a file of another quiz, a cut
// JSON and a photo renamed .txt come along. The studio's table and CSV,
// `mirvo results` and `mirvo judge` must agree on every answer; accepting
// an answer re-judges the class and undo takes it back; nothing a pupil
// wrote is taken for markup; nothing goes on the network.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium, offlineContext } from './studio_chromium.mjs';

const root = process.env.MIRVO_ROOT;
const cli = process.env.MIRVO_CLI;
const out = path.join(process.env.MIRVO_TEST_OUT, 'class_results');
const requireRoot = createRequire(path.join(root, 'package.json'));
const axeSource = fs.readFileSync(requireRoot.resolve('axe-core/axe.min.js'), 'utf8');
// The studio carries players it never runs here: the small test executable stands in.
const tinyPlayer = path.join(root, 'tests/data/authoring/tiny.exe');

const quizSource = `title = "Capitales"
codes = ["UN", "DEUX", "TROIS", "QUATRE"]
[[question]]
text = "France"
answer = "Paris"
[[question]]
text = "Angleterre"
answer = "Londres"
[[question]]
text = "Italie"
answer = "Rome"
[[question]]
text = "Côte d’Ivoire"
answer = "Yamoussoukro"
`;
const expected = ['Paris', 'Londres', 'Rome', 'Yamoussoukro'];
const hostile = '<img src=x onerror="window.pwned=1">';

// Each pupil's keystrokes, box by box: every text is typed and the box left
// (so it is judged), as a pupil trying again would.
const pupils = [
  { name: 'Léa', tries: [['Paris'], ['Londres'], ['Rome'], ['Yamoussoukro']] },
  { name: 'Tom', tries: [['Pari', 'Paris'], ['London'], ['Rome'], ['Abidjan']] },
  { name: 'Inès', tries: [['Paris'], ['Londre', 'Londres'], ['Roma'], ['Yamoussoukro']] },
  { name: '=SOMME(A1:A9)', tries: [['paris'], ['London'], ['Rome'], ['Yamusukro']] },
  { name: hostile, tries: [['Paris'], ['London'], [], []] },  // unfinished
];

let browser;
const strayRequests = [];

function mirvo(cwd, ...args) {
  const r = spawnSync(cli, args, { cwd, encoding: 'utf8' });
  assert.equal(r.status, 0, `mirvo ${args.join(' ')}: ${r.stderr}`);
  return r;
}

// A French browser of its own (the studio speaks French), offline.
const newContext = () => offlineContext(browser, strayRequests);

async function download(page, click) {
  const [d] = await Promise.all([page.waitForEvent('download'), click()]);
  return { name: d.suggestedFilename(), bytes: fs.readFileSync(await d.path()) };
}

before(async () => {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(path.join(out, 'handed-in'), { recursive: true });
  fs.writeFileSync(path.join(out, 'capitales.toml'), quizSource);
  mirvo(out, 'export', 'capitales.toml', '-o', 'capitales.html');
  mirvo(out, 'studio', '-o', 'studio.html', '--player32', tinyPlayer, '--player64', tinyPlayer);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  assert.deepEqual(strayRequests, [], 'a page asked for something on the network');
});

test('the class hands in, the studio shows it as mirvo results and mirvo judge do', async () => {
  const handedIn = path.join(out, 'handed-in');
  // The pupils, each in a browser of their own.
  for (const pupil of pupils) {
    const context = await newContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto('file://' + path.join(out, 'capitales.html'));
    await page.waitForSelector('body[data-ready]');
    for (const [i, texts] of pupil.tries.entries()) {
      for (const text of texts) {
        await page.fill(`#box-${i + 1}`, text);
        await page.press(`#box-${i + 1}`, 'Enter');
      }
    }
    const finished = pupil.tries.every((t) => t.length > 0);
    // The hand-in from the finish view when it shows, else from the header.
    await page.click(finished ? '#finish [data-action="results"]' : 'header [data-action="results"]');
    if (!finished) {
      // No name: said in the dialog (no browser bubble), and nothing downloaded.
      await page.click('[data-action="download-results"]');
      assert.match(await page.textContent('#results-said'), /^Écris ton nom/);
      assert.equal(await page.getAttribute('[data-field="pupil"]', 'aria-invalid'), 'true');
      assert.equal(await page.evaluate(() => document.activeElement.dataset.field), 'pupil');
    }
    await page.fill('[data-field="pupil"]', pupil.name);
    if (!finished) {
      // Blank boxes: how many, and a second click hands in as it is.
      await page.click('[data-action="download-results"]');
      assert.match(await page.textContent('#results-said'), /^2 cases sur 4 sont vides\./);
      assert.equal(await page.textContent('[data-action="download-results"]'), 'Rendre quand même');
    }
    const file = await download(page, () => page.click('[data-action="download-results"]'));
    assert.match(file.name, /^Capitales - .+\.json$/);
    assert.doesNotMatch(file.name, /[<>:"/\\|?*]/, 'the file name is one every system takes');
    fs.writeFileSync(path.join(handedIn, `${pupils.indexOf(pupil)}-${file.name}`), file.bytes);
    const json = JSON.parse(file.bytes.toString('utf8'));
    assert.equal(json.format, 'mirvo-results');
    assert.equal(json.pupil, pupil.name);
    assert.deepEqual(json.boxes.map((b) => b.answer), pupil.tries.map((t) => t.at(-1) ?? ''));
    assert.deepEqual(errors, []);
    await context.close();
  }
  // Two sheets as the player writes them, each in its pupil's folder.
  for (const [name, lines] of [['Zoé', ['Paris', 'Londres', 'Rom', '']], ['Noé', ['paris', '', 'Rome', 'Yamoussoukro']]]) {
    fs.mkdirSync(path.join(handedIn, name));
    fs.writeFileSync(path.join(handedIn, name, 'Capitales.txt'), Buffer.from(lines.map((l) => l + '\r\n').join(''), 'latin1'));
  }
  // What must be left out.
  const lea = fs.readdirSync(handedIn).find((f) => f.includes('Léa'));
  const leaJson = fs.readFileSync(path.join(handedIn, lea), 'utf8');
  fs.writeFileSync(path.join(handedIn, 'other-quiz.json'), leaJson.replace(/"quiz": ?"[0-9a-f]+"/, '"quiz":"0123456789abcdef"')
    .replace(/"family": ?"[0-9a-f]+"/, '"family":"fedcba9876543210"'));
  fs.writeFileSync(path.join(handedIn, 'cut.json'), leaJson.slice(0, leaJson.length / 2));
  fs.writeFileSync(path.join(handedIn, 'photo.txt'), fs.readFileSync(path.join(root, 'tests/data/pictures/q180x135.gif')));

  const cliRun = mirvo(out, 'results', 'capitales.toml', 'handed-in', '-o', 'class.csv');
  const cliCsv = fs.readFileSync(path.join(out, 'class.csv'));
  for (const f of ['other-quiz.json', 'cut.json', 'photo.txt']) assert.match(cliRun.stderr, new RegExp(`left out: .*${f.replace('.', '\\.')}`));

  // The teacher's studio: the quiz opened, the files given to its results.
  const context = await newContext();
  const studio = await context.newPage();
  const errors = [];
  studio.on('pageerror', (e) => errors.push(e.message));
  studio.on('dialog', (d) => d.accept());
  await studio.goto('file://' + path.join(out, 'studio.html'));
  await studio.waitForSelector('body[data-ready]');
  await studio.setInputFiles('[data-action="open"]', path.join(out, 'capitales.toml'));
  await studio.waitForFunction(() => document.querySelector('[data-field="title"]')?.value === 'Capitales');
  await studio.click('[data-action="results-view"]');
  const files = fs.readdirSync(handedIn, { recursive: true }).map((f) => path.join(handedIn, f))
    .filter((f) => fs.statSync(f).isFile()).sort();
  await studio.setInputFiles('[data-action="open-results"]', files);
  await studio.waitForSelector('[data-results][data-settled]');
  // Folders do not come through a file input: the sheets are named after
  // their files there. Their names are edited in the view, as a teacher would.
  for (const name of ['Noé', 'Zoé']) {
    const row = studio.locator(`[data-pupil="Capitales"] .pupil-name`).first();
    await row.fill(name);
    await row.press('Enter');
    await studio.waitForSelector(`[data-pupil="${name}"]`);
  }
  await studio.waitForSelector('[data-results][data-settled]');

  const table = await studio.$$eval('[data-results] tbody tr', (rows) => rows.map((r) => ({
    pupil: r.dataset.pupil, score: r.querySelector('[data-score]').dataset.score,
    boxes: [...r.querySelectorAll('[data-box]')].map((c) => c.textContent) })));
  assert.equal(table.length, pupils.length + 2);
  const leftOut = await studio.textContent('[data-left-out]');
  for (const f of ['other-quiz.json', 'cut.json', 'photo.txt']) assert.ok(leftOut.includes(f), `${f} left out: ${leftOut}`);

  // Every cell is what `mirvo judge` says of the answer in the file.
  for (const pupil of pupils) {
    const row = table.find((r) => r.pupil === pupil.name);
    assert.ok(row, `a row for ${pupil.name}`);
    for (const [i, texts] of pupil.tries.entries()) {
      const typed = texts.at(-1) ?? '';
      const judged = typed === '' ? '?' : mirvo(out, 'judge', expected[i], typed).stdout.trim();
      assert.equal(row.boxes[i], judged, `${pupil.name}, box ${i + 1}: ${typed}`);
    }
  }
  // Shown as typed, never as markup.
  assert.equal(await studio.evaluate(() => window.pwned), undefined);
  assert.equal(await studio.locator('[data-results] img').count(), 0);

  // The CSV is `mirvo results`'s, byte for byte, once the names are the same.
  const csv = await download(studio, () => studio.click('[data-action="download-results-csv"]'));
  const fromCli = fs.readFileSync(path.join(out, 'class.csv'), 'utf8');
  // mirvo results walks the folders and names the sheets after them; the
  // studio was told the same names by hand.
  assert.deepEqual(csv.bytes.toString('utf8').split('\r\n').sort(), fromCli.split('\r\n').sort());
  assert.ok(csv.bytes.subarray(0, 3).equals(Buffer.from([0xef, 0xbb, 0xbf])));
  assert.ok(csv.bytes.toString('utf8').includes("\r\n'=SOMME(A1:A9);"), 'a formula-like name is made inert');
  assert.ok(cliCsv.length > 0);

  // Accepting "London" for Q2 re-judges the class at once; undo takes it back.
  const q2 = (pupil) => studio.textContent(`[data-pupil="${pupil}"] [data-box="2"]`);
  assert.notEqual(await q2('Tom'), 'BRAVO');
  await studio.click('[data-answers="2"] [data-answer="London"] [data-action="accept-answer"]');
  await studio.waitForFunction(() => document.querySelector('[data-pupil="Tom"] [data-box="2"]')?.textContent === 'BRAVO');
  assert.equal(await q2('=SOMME(A1:A9)'), 'BRAVO');
  assert.equal(await q2('Inès'), 'BRAVO');
  await studio.waitForFunction(() => /« London » est acceptée/.test(document.querySelector('.results-said').textContent));
  await studio.click('[data-action="undo"]');
  await studio.waitForFunction(() => document.querySelector('[data-pupil="Tom"] [data-box="2"]')?.textContent !== 'BRAVO');
  assert.equal(await q2('Tom'), table.find((r) => r.pupil === 'Tom').boxes[1]);
  // Undone, the answer is no longer accepted: the line no longer says it is.
  assert.doesNotMatch(await studio.textContent('.results-said'), /acceptée/);

  // axe-core on the view.
  await studio.addScriptTag({ content: axeSource });
  const axe = await studio.evaluate(async () => (await window.axe.run('#results')).violations
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
  assert.deepEqual(axe, []);

  // Printed, the charts keep their bars (the studio's top bar is what print leaves out).
  assert.match(await studio.textContent('.results-box p'), /^7 sur 7 justes \(100\s%\)$/);
  await studio.emulateMedia({ media: 'print' });
  assert.equal(await studio.isHidden('.bar'), true);
  const bars = await studio.$$eval('.results-chart rect', (all) => all.map((r) => r.getBoundingClientRect().height));
  assert.ok(bars.length > 0 && bars.every((height) => height > 0), `bars of ${bars} px printed`);
  await studio.emulateMedia({ media: 'screen' });
  // In English, shares are written the English way.
  await studio.selectOption('[data-action="language"]', 'en');
  await studio.waitForFunction(() => document.querySelector('.results-box p')?.textContent === '7 of 7 right (100%)');
  assert.match(await studio.textContent('.results-chart'), /100%/);
  await studio.selectOption('[data-action="language"]', 'fr');

  // Kept with the quiz: a reload brings the class back; clearing removes it.
  await studio.reload();
  await studio.waitForSelector('body[data-ready]');
  await studio.click('[data-action="results-view"]');
  await studio.waitForSelector(`[data-pupil="Noé"]`);
  await studio.click('[data-action="clear-results"]');
  await studio.waitForFunction(() => !document.querySelector('[data-results]'));
  assert.deepEqual(errors, []);
  await context.close();
});

// A class of a quiz of choices: the studio counts each choice as the files
// say, its table and CSV are `mirvo results`'s, and accepting a wrong choice
// makes it one of the right ones until undone.
test('a choice question: each choice counted, a wrong one accepted and taken back', async () => {
  const dir = path.join(out, 'choices');
  fs.mkdirSync(path.join(dir, 'handed-in', 'Max'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'fleuves.toml'), `title = "Fleuves"
[[question]]
text = "Paris"
choices = ["La Loire", "La Seine", "Le Rhône"]
answer = "La Seine"
[[question]]
text = "Pairs"
choices = ["2", "3", "4"]
answer = ["2", "4"]
[[question]]
text = "Capitale"
answer = "Paris"
`);
  mirvo(dir, 'export', 'fleuves.toml', '-o', 'fleuves.html');
  const identity = /"identity":"([0-9a-f]{16})"/.exec(fs.readFileSync(path.join(dir, 'fleuves.html'), 'utf8'))[1];
  // What each pupil chose, box by box: the chosen texts joined by "|".
  const chosen = { Ana: ['La Seine', '2|4', 'Paris'], Ben: ['La Loire', '4', 'Paris'], Cy: ['La Loire', '2|3|4', 'Rome'],
    Dan: ['', '', 'Paris'] };
  for (const [pupil, answers] of Object.entries(chosen)) {
    fs.writeFileSync(path.join(dir, 'handed-in', `${pupil}.json`), JSON.stringify({ format: 'mirvo-results', version: 1,
      quiz: identity, title: 'Fleuves', pupil, boxes: answers.map((answer) => ({ answer, wrongTries: 0 })) }));
  }
  // The player's sheet, and a file naming a choice the question lacks.
  fs.writeFileSync(path.join(dir, 'handed-in', 'Max', 'Max.txt'), Buffer.from('Le Rhône\r\n2|4\r\nParis\r\n', 'latin1'));
  fs.writeFileSync(path.join(dir, 'handed-in', 'eve.json'), JSON.stringify({ format: 'mirvo-results', version: 1,
    quiz: identity, pupil: 'Eve', boxes: [{ answer: 'La Seine|La Garonne' }, { answer: '' }, { answer: '' }] }));
  const cliRun = mirvo(dir, 'results', 'fleuves.toml', 'handed-in', '-o', 'class.csv');
  assert.match(cliRun.stderr, /eve\.json: box 1 holds "La Seine\|La Garonne"/);

  const context = await newContext();
  const studio = await context.newPage();
  const errors = [];
  studio.on('pageerror', (e) => errors.push(e.message));
  await studio.goto('file://' + path.join(out, 'studio.html'));
  await studio.waitForSelector('body[data-ready]');
  await studio.setInputFiles('[data-action="open"]', path.join(dir, 'fleuves.toml'));
  await studio.waitForFunction(() => document.querySelector('[data-field="title"]')?.value === 'Fleuves');
  await studio.click('[data-action="results-view"]');
  const files = fs.readdirSync(path.join(dir, 'handed-in'), { recursive: true }).map((f) => path.join(dir, 'handed-in', f))
    .filter((f) => fs.statSync(f).isFile()).sort();
  await studio.setInputFiles('[data-action="open-results"]', files);
  await studio.waitForSelector('[data-results][data-settled]');
  assert.ok((await studio.textContent('[data-left-out]')).includes('eve.json'));

  // Each choice with the pupils who chose it, as the files say; wrong ones first.
  const counts = (box) => studio.$$eval(`[data-answers="${box}"] li`, (items) => items.map((li) =>
    [li.dataset.answer, Number(li.querySelector('[data-count]').dataset.count)]));
  const lines = [...Object.values(chosen), ['Le Rhône', '2|4', 'Paris']];
  const tally = (box, choice) => lines.filter((l) => l[box - 1].split('|').includes(choice)).length;
  assert.deepEqual(await counts(1), [['La Loire', tally(1, 'La Loire')], ['Le Rhône', 1], ['', 1], ['La Seine', 1]]);
  assert.deepEqual(await counts(2), [['3', tally(2, '3')], ['', 1], ['4', tally(2, '4')], ['2', tally(2, '2')]]);

  // The CSV is `mirvo results`'s (the sheet named after its file in both).
  const csv = await download(studio, () => studio.click('[data-action="download-results-csv"]'));
  assert.deepEqual(csv.bytes.toString('utf8').split('\r\n').sort(),
    fs.readFileSync(path.join(dir, 'class.csv'), 'utf8').split('\r\n').sort());

  // "La Loire" accepted beside "La Seine": now a right choice, so no longer
  // offered, and either picked alone is right (Ana's "La Seine" stays right,
  // Ben's and Cy's "La Loire" become so); the pupil still picks one. Undo takes it back.
  const accept = '[data-answers="1"] [data-answer="La Loire"] [data-action="accept-answer"]';
  const verdictOf = (choice) => studio.getAttribute(`[data-answers="1"] [data-answer="${choice}"] .verdict`, 'class');
  const rightOfFirst = () => studio.$eval('[data-answers="1"]', (ul) => ul.previousElementSibling.textContent);
  assert.match(await rightOfFirst(), /^1 sur 5 /);
  await studio.click(accept);
  await studio.waitForFunction((s) => !document.querySelector(s), accept);
  assert.equal(await verdictOf('La Loire'), 'verdict tone-right');
  assert.equal(await verdictOf('La Seine'), 'verdict tone-right');
  assert.match(await rightOfFirst(), /^3 sur 5 /);
  assert.match(await studio.textContent('.results-said'), /« La Loire » est acceptée pour .*, à côté de la réponse/);
  // The card: both ticked "Juste", the pupil still gets radio buttons.
  const card = await studio.evaluate(() => {
    const q = StudioSession.doc.questions[0];
    return { answer: q.answer, accept: q.accept };
  });
  assert.deepEqual(card, { answer: 'La Seine', accept: ['La Loire'] });
  await studio.click('[data-action="undo"]');
  await studio.waitForSelector(accept);
  assert.match(await rightOfFirst(), /^1 sur 5 /);

  await studio.addScriptTag({ content: axeSource });
  const axe = await studio.evaluate(async () => (await window.axe.run('#results')).violations
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
  assert.deepEqual(axe, []);
  await studio.screenshot({ path: path.join(dir, 'class-view.png'), fullPage: true });
  assert.deepEqual(errors, []);
  await context.close();
});
