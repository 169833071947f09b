// The studio in Debian's chromium, opened from disk, with what a teacher
// brings from elsewhere and takes to a learning platform: files of questions
// opened or dropped give the very sources and media `mirvo import` writes,
// with the readers' notes; the SCORM packages and question-bank files it
// downloads are `mirvo export`'s bytes; and it speaks French or English.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { mirvo } from './studio_outputs.mjs';
import { studioInChromium, ready, downloaded as download, axeViolations } from './studio_chromium.mjs';

const root = process.env.MIRVO_ROOT;
const fflate = createRequire(path.join(root, 'package.json'))('fflate');
const data = path.join(root, 'tests/data');

let banks;
// Offline, as every studio test; the files of questions written once the studio is.
const studio = studioInChromium('studio-platforms', { setUp: (dir) => { banks = writeBanks(dir); } });
const { out } = studio;
// A fresh profile (its own storage; `options` its locale, its viewport), the studio opened in it.
const openStudio = async (options) => studio.open(await studio.newContext(options));
const downloaded = (page, action) => download(page, `[data-action="${action}"]`);

const notice = (page) => page.textContent('#notice');
const fs64 = (file) => fs.readFileSync(file).toString('base64');
const waitForNotice = (page, pattern) => page.waitForFunction((source) =>
  new RegExp(source).test(document.querySelector('#notice').textContent), pattern.source);

// Files dropped on the page, as a teacher drops them from a folder.
async function drop(page, files) {
  await page.evaluate((given) => {
    const transfer = new DataTransfer();
    for (const [name, b64] of given) transfer.items.add(new File([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))], name));
    document.querySelector('#settings').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files.map((f) => [path.basename(f), fs.readFileSync(f).toString('base64')]));
}

// The source .zip downloaded, as { path: bytes }.
async function sourceFiles(page) {
  await page.evaluate(() => mirvoStudio.settled());
  const zip = await downloaded(page, 'download-source');
  return { name: zip.name, files: Object.fromEntries(Object.entries(fflate.unzipSync(zip.bytes)).map(([p, b]) => [p, Buffer.from(b)])) };
}

// Every file `mirvo import` wrote into DIR, as { path: bytes }.
function written(dir) {
  const files = {};
  const walk = (at, prefix) => {
    for (const e of fs.readdirSync(at, { withFileTypes: true })) {
      if (e.isDirectory()) walk(path.join(at, e.name), `${prefix}${e.name}/`);
      else files[prefix + e.name] = fs.readFileSync(path.join(at, e.name));
    }
  };
  walk(dir, '');
  return files;
}

// What `mirvo import FILE` writes, its notes and the files, in a folder of its own.
function imported(file, label, ...options) {
  const dir = path.join(out, label);
  fs.rmSync(dir, { recursive: true, force: true });
  // In French, as the studio speaks here: a true/false question's choices
  // are named in the maker's language.
  const r = spawnSync(process.env.MIRVO_CLI, ['import', file, '-o', dir, ...options],
    { cwd: out, encoding: 'utf8', env: { ...process.env, MIRVO_LANG: 'fr' } });
  assert.equal(r.status, 0, `mirvo import ${file}: ${r.stderr}`);
  // Each note names the file, and its line when it has one (0: the file as a whole).
  const notes = r.stderr.split('\n').filter((l) => l.startsWith(`${file}:`))
    .map((l) => Number(/^:(\d+):/.exec(l.slice(file.length))?.[1] ?? 0));
  return { files: written(dir), notes };
}

function assertSameFiles(got, want, label) {
  assert.deepEqual(Object.keys(got).sort(), Object.keys(want).sort(), `${label}: other files`);
  for (const [name, bytes] of Object.entries(want)) assert.ok(got[name].equals(bytes), `${label}: ${name} differs\n${got[name]}\n---\n${bytes}`);
}

// The "open" button of the library's quiz titled `title`.
const openQuiz = (title) => `[data-library] [data-quiz-id]:has(.library-name:text-is("${title}")) [data-action="open-quiz"]`;

const noteLines = (page) => page.$$eval('[data-import-notes] li[data-line]', (items) => items.map((li) => Number(li.dataset.line)));

// Small files of questions of each kind the readers take.
// Written in `into`, before the tests' constants are.
function writeBanks(into) {
  const dir = path.join(into, 'banks');
  fs.mkdirSync(dir, { recursive: true });
  const picture = (file) => fs.readFileSync(path.join(data, 'authoring', file)).toString('base64');
  const xml = ['<?xml version="1.0" encoding="UTF-8"?>', '<quiz>'];
  for (const [file, answer] of [['red.jpg', 'Rouge'], ['green.gif', 'Vert']]) {
    xml.push('<question type="shortanswer"><name><text>q</text></name>',
      `<questiontext format="html"><text><![CDATA[<p>Couleur ?<img src="@@PLUGINFILE@@/${file}"></p>]]></text>`,
      `<file name="${file}" path="/" encoding="base64">${picture(file)}</file></questiontext>`,
      `<answer fraction="100"><text>${answer}</text></answer>`,
      '<generalfeedback format="html"><text>Une couleur primaire… ou pas</text></generalfeedback></question>');
  }
  xml.push('<question type="truefalse"><name><text>vf</text></name><questiontext><text>Vrai ?</text></questiontext></question>', '</quiz>');
  fs.writeFileSync(path.join(dir, 'couleurs.xml'), xml.join('\n'));
  fs.writeFileSync(path.join(dir, 'vocabulaire.csv'),
    'question;réponse;acceptées\nle cœur;heart;\nl’arbre;tree;a tree\n;sans question;\nla maison;house;home\n');
  fs.writeFileSync(path.join(dir, 'cartes.tsv'), 'chien\tdog\nchat\tcat\n\toiseau\n');
  // A spreadsheet naming the pictures beside it.
  for (const file of ['red.jpg', 'green.gif']) fs.copyFileSync(path.join(data, 'authoring', file), path.join(dir, file));
  fs.writeFileSync(path.join(dir, 'photos.csv'), 'question;réponse;image\nQuelle couleur ?;rouge;red.jpg\nEt celle-ci ?;vert;green.gif\n');
  const many = [];
  for (let i = 1; i <= 150; i++) many.push(`Question ${i};Réponse ${i}`);
  fs.writeFileSync(path.join(dir, 'grande classe.csv'), many.join('\n') + '\n');
  return dir;
}

test('each file of questions, opened or dropped, gives the source and media mirvo import writes, and its notes', async () => {
  const page = await openStudio();
  const cases = [
    { file: path.join(data, 'import/capitals.gift'), how: 'open' },
    { file: path.join(banks, 'couleurs.xml'), how: 'open' },
    { file: path.join(banks, 'vocabulaire.csv'), how: 'open' },
    { file: path.join(banks, 'cartes.tsv'), how: 'open' },
    { file: path.join(banks, 'photos.csv'), how: 'drop', beside: ['red.jpg', 'green.gif'] },
  ];
  for (const { file, how, beside = [] } of cases) {
    const name = path.basename(file);
    const want = imported(file, `cli-${name}`);
    if (how === 'open') await page.setInputFiles('[data-action="open"]', file);
    else await drop(page, [file, ...beside.map((f) => path.join(banks, f))]);
    await waitForNotice(page, new RegExp(`${name.replace('.', '\\.')} » importé`));
    const source = await sourceFiles(page);
    assertSameFiles(source.files, want.files, name);
    // Every note the command line prints, at its line, in the studio's list.
    assert.deepEqual(await noteLines(page), want.notes, name);
    assert.equal(await page.isVisible('[data-import-notes]'), true, name);
  }
  // The notes stay with their quiz: read again after another quiz, until closed.
  await page.click('[data-action="new"]');
  await page.waitForSelector('[data-import-notes]', { state: 'hidden' });
  await page.click('[data-action="library"]');
  await page.click(openQuiz('capitals'));
  await page.waitForSelector('[data-import-notes]:not([hidden])');
  const shown = await page.textContent('[data-import-notes]');
  assert.match(shown, /ligne 25 /);
  await page.click('[data-action="library"]');
  await page.click(openQuiz('cartes'));
  await page.click('[data-action="library"]');
  await page.click(openQuiz('capitals'));
  await page.waitForFunction(() => /capitals\.gift/.test(document.querySelector('[data-import-notes]').textContent));
  assert.equal(await page.textContent('[data-import-notes]'), shown);
  // Closed once the quiz no longer keeps them.
  await page.click('[data-action="dismiss-import-notes"]');
  await page.waitForSelector('[data-import-notes]', { state: 'hidden' });
  await page.reload();
  await ready(page);
  assert.equal(await page.isVisible('[data-import-notes]'), false);
  // "Tout enregistrer" opened again in the same browser: the imported quizzes are already there.
  await page.click('[data-action="library"]');
  const backup = await downloaded(page, 'backup');
  const backupFile = path.join(out, backup.name);
  fs.writeFileSync(backupFile, backup.bytes);
  await page.setInputFiles('[data-action="open"]', backupFile);
  await waitForNotice(page, /^0 quiz ajouté à « Mes quiz », \d+ déjà là\.$/);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('150 questions are offered as two quizzes, as --split writes them; a binary file leaves the work as it was', async () => {
  const page = await openStudio();
  await page.fill('[data-field="title"]', 'Mon travail');
  await page.evaluate(() => mirvoStudio.settled());
  const file = path.join(banks, 'grande classe.csv');
  const want = imported(file, 'cli-split', '--split');
  await page.setInputFiles('[data-action="open"]', file);
  await page.waitForSelector('[data-action="import-split"]');
  assert.match(await page.textContent('[data-import-notes]'), /150 questions ; un quiz en a au plus 96/);
  assert.equal(await page.inputValue('[data-field="title"]'), 'Mon travail', 'the offer changed the work');
  await page.click('[data-action="import-split"]');
  await waitForNotice(page, /2 quiz ajoutés/);
  const first = await sourceFiles(page);
  assertSameFiles(first.files, { 'grande classe-1.toml': want.files['grande classe-1.toml'] }, 'first quiz');
  await page.click('[data-action="library"]');
  await page.click(openQuiz('grande classe-2'));
  await page.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'grande classe-2');
  const second = await sourceFiles(page);
  assertSameFiles(second.files, { 'grande classe-2.toml': want.files['grande classe-2.toml'] }, 'second quiz');
  await page.click('[data-action="library"]');
  assert.equal(await page.locator(openQuiz('Mon travail')).count(), 1, 'the work before was lost');
  await page.click(openQuiz('Mon travail'));
  await page.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'Mon travail');

  // A picture is no file of questions: the reader says so, nothing changes.
  const before = await page.evaluate(() => JSON.stringify(mirvoStudio.doc()));
  const count = await page.evaluate(async () => (await StudioLibrary.list()).quizzes.length);
  await page.setInputFiles('[data-action="open"]', path.join(data, 'authoring/red.jpg'));
  await waitForNotice(page, /Impossible d’ouvrir « red\.jpg » : /);
  // In the reader's own words, not the studio's.
  const words = await page.evaluate((b64) => StudioBridge.importQuestions(Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)),
    'red.jpg', {}, false).notes.find((n) => !n.warning).message, fs64(path.join(data, 'authoring/red.jpg')));
  assert.ok((await notice(page)).endsWith(words), await notice(page));
  assert.equal(await page.evaluate(() => JSON.stringify(mirvoStudio.doc())), before);
  assert.equal(await page.evaluate(async () => (await StudioLibrary.list()).quizzes.length), count);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('the packages and question-bank files are what mirvo export writes from the downloaded source', async () => {
  const page = await openStudio();
  await page.fill('[data-field="title"]', 'Capitales d’Europe');
  await page.selectOption('[data-field="accents"]', 'ignore');
  await page.click('[data-field="codes"] button');
  await page.fill('[data-field="codes"] [data-item="1"]', 'SOLEIL');
  await page.fill('[data-question="1"] [data-field="text"]', 'Capitale de l’Italie ?');
  await page.fill('[data-question="1"] [data-field="answer"]', 'Rome');
  await page.click('[data-action="add-question"]');
  await page.fill('[data-question="2"] [data-field="text"]', 'Capitale de la Grèce ?');
  await page.fill('[data-question="2"] [data-field="answer"]', 'Athènes');
  // A question of choices, two of them to tick, shuffled: what a platform is told of it is export's too.
  await page.click('[data-action="add-question"]');
  await page.fill('[data-question="3"] [data-field="text"]', 'Lesquelles sont des capitales ?');
  await page.selectOption('[data-question="3"] [data-field="kind"]', 'choice');
  const choice = (i, inner) => `[data-question="3"] [data-item="${i}"] ${inner}`;
  await page.fill(choice(1, '[data-part="text"]'), 'Rome');
  await page.fill(choice(2, '[data-part="text"]'), 'Milan');
  await page.click('[data-question="3"] [data-action="add-choice"]');
  await page.fill(choice(3, '[data-part="text"]'), 'Athènes');
  await page.check('[data-question="3"] [data-field="several"]');
  await page.check(choice(1, '[data-right]'));
  await page.check(choice(3, '[data-right]'));
  await page.check('[data-question="3"] [data-field="shuffle"]');
  // A picture each: they go into the page the packages carry and into the XML file, not into GIFT.
  await page.selectOption('[data-field="layout"]', 'picture');
  await page.setInputFiles('[data-question="1"] [data-media="media"]', path.join(data, 'authoring/red.jpg'));
  await page.setInputFiles('[data-question="2"] [data-media="media"]', path.join(data, 'authoring/green.gif'));
  // A pass mark that is no whole percentage: the packages wait for it, the banks do not.
  await page.fill('[data-field="mastery"]', '75,5');
  await page.evaluate(() => mirvoStudio.settled());
  assert.equal(await page.isDisabled('[data-action="download-scorm12"]'), true);
  assert.equal(await page.isDisabled('[data-action="download-gift"]'), false);
  assert.match(await page.textContent('#downloads'), /un nombre entier de 0 à 100/);
  await page.fill('[data-field="mastery"]', '75');
  await page.evaluate(() => mirvoStudio.settled());
  // What a bank cannot carry, as export notes it.
  await page.waitForSelector('[data-bank-notes] [data-notes-of="gift"]');

  const source = await sourceFiles(page);
  const dir = path.join(out, 'platform');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  for (const [name, bytes] of Object.entries(source.files)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), bytes);
  }
  const toml = Object.keys(source.files).find((n) => n.endsWith('.toml'));
  // A quiz begun in the studio opens as large as its questions, as `mirvo new` writes it.
  assert.match(source.files[toml].toString(), /^window = "fit"$/m);
  assert.doesNotMatch(source.files[toml].toString(), /mastery/, 'the pass mark is no key of the source');
  assert.match(source.files[toml].toString(), /^choices = \["Rome", "Milan", "Athènes"\]\nanswer = \["Rome", "Athènes"\]\nshuffle = true$/m);
  const made = [
    ['download-scorm12', ['--scorm', '1.2', '--mastery', '75'], 'Capitales d’Europe-scorm12.zip'],
    ['download-scorm2004', ['--scorm', '2004', '--mastery', '75'], 'Capitales d’Europe-scorm2004.zip'],
    ['download-gift', ['--format', 'gift'], 'Capitales d’Europe.gift'],
    ['download-moodle-xml', ['--format', 'moodle-xml'], 'Capitales d’Europe.xml'],
  ];
  const notesShown = (format) => page.$eval(`[data-bank-notes] [data-notes-of="${format}"]`, (p) => Number(p.dataset.count));
  for (const [action, options, name] of made) {
    const got = await downloaded(page, action);
    assert.equal(got.name, name);
    const said = mirvo(dir, 'export', toml, '-o', `cli-${name}`, ...options).stderr;
    // What a bank cannot carry: as many notes as export gives (GIFT: the codes and the pictures; XML: the codes;
    // and whatever either cannot say of the choices).
    if (options[0] === '--format') assert.equal(await notesShown(options[1]), said.split('\n').filter((l) => /not written/.test(l)).length, said);
    assert.ok(got.bytes.equals(fs.readFileSync(path.join(dir, `cli-${name}`))), `${action} differs from mirvo export ${options.join(' ')}`);
  }
  // The pass mark stays with the quiz.
  await page.reload();
  await ready(page);
  assert.equal(await page.inputValue('[data-field="mastery"]'), '75');
  // An error: what the command line refuses is disabled, and says why.
  await page.fill('[data-question="2"] [data-field="answer"]', '');
  await page.waitForSelector('[data-action="download-gift"]:disabled');
  assert.equal(await page.isDisabled('[data-action="download-scorm2004"]'), true);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('the studio speaks the browser\'s language, French or English, switches in place and keeps the choice', async () => {
  // Both tables have the same texts, of the same kinds.
  const page = await openStudio({ locale: 'en-GB' });
  const mismatch = await page.evaluate(() => {
    const differences = [];
    const compare = (a, b, at) => {
      for (const key of new Set([...Object.keys(a), ...Object.keys(b)])) {
        if (!(key in a) || !(key in b) || typeof a[key] !== typeof b[key]) differences.push(at + key);
        else if (typeof a[key] === 'object') compare(a[key], b[key], `${at}${key}.`);
      }
    };
    compare(StudioTexts.tables.fr, StudioTexts.tables.en, '');
    return differences;
  });
  assert.deepEqual(mismatch, []);

  const barTexts = () => page.$$eval('#bar-actions > :is(button, label)', (all) => all.map((e) => e.textContent));
  assert.equal(await page.getAttribute('html', 'lang'), 'en');
  assert.equal(await page.inputValue('[data-action="language"]'), 'en');
  assert.ok((await barTexts()).includes('New quiz'));
  assert.match(await page.textContent('#settings'), /stays in French/);
  assert.equal(await page.inputValue('[data-field="title"]'), 'My quiz');

  // Switched with the keyboard, in place: the work stays, the focus too.
  await page.fill('[data-question="1"] [data-field="answer"]', 'cœur');
  await page.evaluate(() => mirvoStudio.settled());
  await page.focus('[data-action="language"]');
  await page.selectOption('[data-action="language"]', 'fr');
  await page.waitForFunction(() => document.documentElement.lang === 'fr');
  await page.evaluate(() => mirvoStudio.settled());
  assert.ok((await barTexts()).includes('Nouveau quiz'));
  assert.equal(await page.inputValue('[data-question="1"] [data-field="answer"]'), 'cœur');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.action), 'language');
  assert.doesNotMatch(await page.textContent('#settings'), /stays in French/);
  assert.match(await page.textContent('#downloads'), /Pour une plateforme/);
  // Kept: the next visit is French although the browser prefers English.
  await page.reload();
  await ready(page);
  assert.equal(await page.getAttribute('html', 'lang'), 'fr');
  // A field focused when the language changes keeps the focus.
  await page.focus('[data-question="1"] [data-field="answer"]');
  await page.evaluate(() => { const s = document.querySelector('[data-action="language"]'); s.value = 'en'; s.dispatchEvent(new Event('change')); });
  await page.waitForFunction(() => document.documentElement.lang === 'en');
  await page.evaluate(() => mirvoStudio.settled());
  assert.equal(await page.evaluate(() => document.activeElement.closest('[data-question]')?.dataset.question
    + ':' + document.activeElement.dataset.field), '1:answer');
  assert.deepEqual(page.errors, []);
  await page.context().close();

  // A browser that prefers French gets French, one that prefers German English.
  for (const [locale, lang] of [['fr-CA', 'fr'], ['de-DE', 'en']]) {
    const other = await openStudio({ locale });
    assert.equal(await other.getAttribute('html', 'lang'), lang, locale);
    await other.context().close();
  }
});

// What `mirvo import FILE` says in a language: its notes without their
// file, line and "warning:", and its count.
function importSays(file, lang) {
  const dir = path.join(out, `says-${lang}`);
  fs.rmSync(dir, { recursive: true, force: true });
  const r = spawnSync(process.env.MIRVO_CLI, ['import', file, '-o', dir], { cwd: out, encoding: 'utf8',
    env: { ...process.env, MIRVO_LANG: lang } });
  assert.equal(r.status, 0, r.stderr);
  const lines = r.stderr.split('\n');
  return {
    notes: lines.filter((l) => l.startsWith(`${file}:`))
      .map((l) => l.slice(file.length).replace(/^(:\d+)?: (warning: |avertissement : )?/, '')),
    count: lines.map((l) => /^mirvo import ?: (.*)$/.exec(l)?.[1]).find(Boolean),
  };
}

test('an import\'s notes and the banks\' notes follow the studio\'s language, switched or reloaded; notes kept before show as they were', async () => {
  const file = path.join(data, 'import/capitals.gift');
  const said = { fr: importSays(file, 'fr'), en: importSays(file, 'en') };
  assert.notDeepEqual(said.fr.notes, said.en.notes);
  const page = await openStudio({ locale: 'fr-FR' });
  const shown = () => page.$eval('[data-import-notes]', (notes) => ({
    notes: [...notes.querySelectorAll('li[data-line] > span:not(.where)')].map((s) => s.textContent),
    count: notes.querySelector('.counts').textContent,
  }));
  const bankNotes = () => page.textContent('[data-bank-notes] [data-notes-of="gift"]');
  const switchTo = async (lang) => {
    await page.selectOption('[data-action="language"]', lang);
    await page.waitForFunction((l) => document.documentElement.lang === l, lang);
    await page.evaluate(() => mirvoStudio.settled());
  };
  await page.setInputFiles('[data-action="open"]', file);
  await page.waitForSelector('[data-import-notes]:not([hidden])');
  assert.deepEqual(await shown(), said.fr);
  // A reward code and forgiven slips, which a question bank cannot carry
  // (nor GIFT the pictures of the picture layout the feedback brought).
  await page.click('[data-field="codes"] button');
  await page.fill('[data-field="codes"] [data-item="1"]', 'BRAVO');
  await page.selectOption('[data-field="typos"]', 'forgive');
  const bankNotesSay = (pattern) => page.waitForFunction((source) => new RegExp(source)
    .test(document.querySelector('[data-bank-notes] [data-notes-of="gift"]')?.textContent), pattern.source);
  await bankNotesSay(/typos/);
  assert.equal(await bankNotes(), 'Non écrit dans le fichier GIFT : les codes de récompense (codes) ; '
    + 'qu’une faute d’une lettre compte comme juste (typos = "forgive") ; les images (GIFT ne contient que du texte).');

  await switchTo('en');
  assert.deepEqual(await shown(), said.en);
  await bankNotesSay(/^Not written/);
  assert.equal(await bankNotes(), 'Not written to the GIFT file: the reward codes (codes); '
    + 'that a slip of one letter counts as right (typos = "forgive"); the pictures (GIFT holds text only).');
  // Kept with the quiz: English again after a reload in English, French again after a switch back.
  await page.reload();
  await ready(page);
  await page.waitForSelector('[data-import-notes]:not([hidden])');
  assert.deepEqual(await shown(), said.en);
  await switchTo('fr');
  assert.deepEqual(await shown(), said.fr);

  // Notes a studio kept before as texts, and a note of a message this
  // studio does not have (kept by a later one): shown as they were written.
  await page.evaluate(() => StudioStore.updateQuiz(StudioSession.current, () => ({ imported: {
    file: 'ancien.gift', count: '2 questions importées',
    notes: [{ line: 3, warning: true, message: 'une note d’avant' },
      { line: 4, warning: false, message: 'a note of a later studio', said: '{"id":"NotInThisStudio","args":[]}' }],
  } })));
  await page.reload();
  await ready(page);
  await page.waitForSelector('[data-import-notes]:not([hidden])');
  const before = { notes: ['une note d’avant', 'a note of a later studio'], count: '2 questions importées' };
  assert.deepEqual(await shown(), before);
  await switchTo('en');
  assert.deepEqual(await shown(), before);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('axe-core finds nothing on the editor, the import notes, the library and the results, in French and in English, wide and narrow', async () => {
  for (const [locale, width] of [['fr-FR', 1280], ['en-GB', 1280], ['fr-FR', 360], ['en-GB', 360]]) {
    const page = await openStudio({ locale, viewport: { width, height: 800 } });
    const screen = `${locale} at ${width} px`;
    await page.setInputFiles('[data-action="open"]', path.join(data, 'import/capitals.gift'));
    await page.waitForSelector('[data-import-notes]:not([hidden])');
    // A reward code, which a question bank cannot carry: the banks' notes are shown too.
    await page.click('[data-field="codes"] button');
    await page.fill('[data-field="codes"] [data-item="1"]', 'BRAVO');
    await page.evaluate(() => mirvoStudio.settled());
    await page.waitForSelector('[data-bank-notes] p');
    assert.deepEqual(await axeViolations(page), [], `${screen}: the editor with an import's notes`);
    await page.click('[data-action="library"]');
    assert.deepEqual(await axeViolations(page), [], `${screen}: the library`);
    await page.click('[data-action="results-view"]');
    assert.deepEqual(await axeViolations(page), [], `${screen}: the results`);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  }
});
