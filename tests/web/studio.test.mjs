// The studio in Debian's chromium, opened from disk as a teacher would, with
// nothing reachable but the file itself. Quizzes are made through its fields
// and file inputs alone; what it downloads must be what `mirvo` writes from
// the downloaded source: the executable byte for byte as `mirvo build` with
// the same player, the page as `mirvo export`.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { mirvo, matchesMirvo, player32, player64 } from './studio_outputs.mjs';
import { createRequire } from 'node:module';
import { studioInChromium, downloaded as download, axeViolations, serious } from './studio_chromium.mjs';

const root = process.env.MIRVO_ROOT;
const data = path.join(root, 'tests/data/authoring');
const pictures = path.join(root, 'tests/data/pictures');
const fflate = createRequire(path.join(root, 'package.json'))('fflate');

// A French teacher's browser, offline: the studio speaks French and may
// read nothing but itself and its data: and blob: URLs.
const studio = studioInChromium('studio');
const { out } = studio;
// The studio opened in a fresh browser profile (its own IndexedDB), or in another tab of `context`.
const openStudio = (context) => studio.open(context);
const newContext = () => studio.newContext();
const downloaded = (page, action) => download(page, `[data-action="${action}"]`);

const problems = (page) => page.$eval('[data-problems]', (e) => ({
  errors: Number(e.dataset.errors), warnings: Number(e.dataset.warnings), text: e.textContent }));

async function waitForCounts(page, errors, warnings) {
  await page.waitForFunction(([e, w]) => {
    const p = document.querySelector('[data-problems]');
    return p && p.dataset.errors === String(e) && (w === undefined || p.dataset.warnings === String(w));
  }, [errors, warnings]);
}

const q = (k, inner) => `[data-question="${k}"] ${inner}`;

// Downloads everything, unzips the source beside it, and compares with what
// mirvo makes of that source.
async function downloadsMatchMirvo(page, name) {
  const exe = await downloaded(page, 'download-exe');
  const exe64 = await downloaded(page, 'download-exe64');
  const html = await downloaded(page, 'download-html');
  const source = await downloaded(page, 'download-source');
  const dir = path.join(out, name);
  const toml = matchesMirvo(dir, name, { source, exe, exe64, html });
  return { exe, exe64, html, source, dir, toml };
}

test('the studio is one file under 2.5 MB that forbids every network request', () => {
  const html = fs.readFileSync(path.join(out, 'studio.html'), 'utf8');
  assert.ok(html.length < 2.5 * 1024 * 1024, `${html.length} bytes`);
  const csp = html.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
  assert.match(csp, /default-src 'none'/);
  assert.doesNotMatch(csp, /https?:|\*/);
  assert.doesNotMatch(html, /<script[^>]+src=|<link[^>]+href=/);
});

test('a text quiz made through the fields downloads what mirvo builds and exports from its source', async () => {
  const page = await openStudio();
  // The studio says which version it is: mirvo's own.
  const version = fs.readFileSync(path.join(root, 'CMakeLists.txt'), 'utf8').match(/project\(mirvo VERSION (\S+)/)[1];
  assert.equal(await page.textContent('#version'), `version ${version}`);
  await page.fill('[data-field="title"]', 'Mots & sens: l\'été');
  await page.fill('[data-field="creator"]', 'M. Durand');
  await page.fill('[data-field="explanation"]', 'Traduisez en français');
  await page.selectOption('[data-field="accents"]', 'ignore');
  await page.fill('[data-field="background"]', '#336699');
  await page.click('[data-field="codes"] button');
  await page.fill('[data-field="codes"] [data-item="1"]', 'BRAVO');
  await page.fill(q(1, '[data-field="text"]'), 'heart');
  await page.fill(q(1, '[data-field="answer"]'), 'cœur');
  await page.click('[data-action="add-question"]');
  await page.fill(q(2, '[data-field="text"]'), 'tree');
  await page.fill(q(2, '[data-field="answer"]'), 'arbre');
  await page.click(q(2, '[data-field="accept"] button'));
  await page.fill(q(2, '[data-field="accept"] [data-item="1"]'), 'un arbre');
  // Question 1's own rule: its capitals count, the quiz's rule is named beside.
  assert.equal(await page.textContent(q(1, '[data-field="case"] option[value=""]')), 'comme le quiz : ignorées (paris = Paris)');
  await page.selectOption(q(1, '[data-field="case"]'), 'exact');
  await waitForCounts(page, 0, 0);
  const made = await downloadsMatchMirvo(page, 'text');
  assert.equal(made.exe.name, 'Mots sens l\'été.exe'.replace('Mots sens', 'Mots & sens'));
  const toml = fs.readFileSync(path.join(made.dir, made.toml), 'utf8');
  assert.match(toml, /accept = \["un arbre"\]/);
  assert.match(toml, /codes = \["BRAVO"\]/);
  assert.match(toml, /answer = "cœur"\ncase = "exact"\n/);
  assert.doesNotMatch(toml.split('[[question]]')[0], /case =/);
  // It judges question 1 alone: "CŒUR" is told its capitals there, as mirvo judge tells it.
  await page.fill(q(1, '[data-try="1"]'), 'CŒUR');
  const capitals = mirvo(out, 'judge', 'cœur', 'CŒUR', '--ignore-accents', '--exact-case').stdout.split('\n')[0];
  assert.equal(capitals, 'Majuscules');
  assert.ok((await page.textContent(q(1, '[data-try-verdict="1"]'))).startsWith(capitals));

  // "Try an answer" gives mirvo judge's verdict and names the candidate that judged it.
  for (const typed of ['UN ÂRBRE', 'arbr', 'chêne']) {
    await page.fill(q(2, '[data-try="1"]'), typed);
    const judged = mirvo(out, 'judge', 'arbre', typed, '--accept', 'un arbre', '--ignore-accents', '--explain').stdout;
    const shown = await page.textContent(q(2, '[data-try-verdict="1"]'));
    assert.ok(shown.startsWith(judged.split('\n')[0] + ' ('), `${typed}: ${shown} / ${judged}`);
    const accepted = /accepted answer 1/.test(judged);
    assert.equal(/réponse acceptée 1 « un arbre »/.test(shown), accepted, `${typed}: ${shown}`);
  }
  // The preview is the exported page, playing this quiz, made once it is in sight.
  await page.locator('iframe.preview').scrollIntoViewIfNeeded();
  const preview = page.frameLocator('iframe.preview');
  await preview.locator('body[data-ready]').waitFor();
  assert.equal(await preview.locator('#title').textContent(), 'Mots & sens: l\'été');
  assert.deepEqual(page.errors, []);
});

test('a picture quiz made through the fields and file inputs downloads what mirvo builds', async () => {
  const page = await openStudio();
  await page.fill('[data-field="title"]', 'Capitales');
  await page.selectOption('[data-field="layout"]', 'picture');
  await page.selectOption('[data-field="answers"]', '2');
  await page.selectOption('[data-field="reveal"]', 'both');
  await page.selectOption('[data-field="window"]', 'fit');
  await page.fill('[data-field="columns"] [data-item="1"]', 'Ville');
  await page.fill('[data-field="columns"] [data-item="2"]', 'Pays');
  // The third picture is larger than the quiz stores it: its source carries it as stored.
  const answers = [['Paris', 'France', path.join(data, 'red.jpg')], ['Ottawa', 'Canada', path.join(data, 'green.gif')],
    ['Rome', 'Italie', path.join(pictures, 'q600x400.jpg')]];
  for (const [i, [city, country, picture]] of answers.entries()) {
    const k = i + 1;
    if (k > 1) await page.click('[data-action="add-question"]');
    await page.fill(q(k, '[data-field="answer"]'), city);
    await page.fill(q(k, '[data-field="answer2"]'), country);
    // What a picture shows is asked for once there is the picture.
    assert.equal(await page.isDisabled(q(k, '[data-field="alt"]')), true);
    await page.setInputFiles(q(k, '[data-media="media"]'), picture);
    await page.fill(q(k, '[data-field="alt"]'), 'Le drapeau : ' + country);
  }
  assert.equal(await page.isDisabled(q(1, '[data-field="answer_alt"]')), true);
  await page.setInputFiles(q(1, '[data-media="answer_picture"]'), path.join(pictures, 'q180x135.gif'));
  await page.fill(q(1, '[data-field="answer_alt"]'), 'La tour Eiffel');
  await page.fill(q(1, '[data-field="explanation"]'), 'Sur la Seine');
  await waitForCounts(page, 0);
  assert.equal(await page.$eval(q(1, 'img.thumb'), (img) => img.naturalWidth > 0), true);
  const made = await downloadsMatchMirvo(page, 'picture');
  assert.deepEqual(fs.readdirSync(path.join(made.dir, 'media')).sort(), ['green.gif', 'q180x135.gif', 'q600x400.jpg', 'red.jpg']);
  // The large picture as the quiz stores it (520 pixels wide), the others as
  // given; "original photos" carries the file given.
  const original = fs.readFileSync(path.join(pictures, 'q600x400.jpg'));
  const light = fs.readFileSync(path.join(made.dir, 'media/q600x400.jpg'));
  assert.equal(light.readUInt16BE(light.indexOf(Buffer.from([0xff, 0xc0])) + 7), 520, 'stored 520 pixels wide');
  assert.ok(fs.readFileSync(path.join(made.dir, 'media/red.jpg')).equals(fs.readFileSync(path.join(data, 'red.jpg'))));
  const originals = fflate.unzipSync((await downloaded(page, 'download-source-originals')).bytes);
  assert.ok(Buffer.from(originals['media/q600x400.jpg']).equals(original), 'the original photo');
  const source = fs.readFileSync(path.join(made.dir, made.toml), 'utf8');
  assert.match(source, /alt = "Le drapeau : Canada"/);
  assert.match(source, /answer_alt = "La tour Eiffel"/);
  assert.deepEqual(page.errors, []);
});

test('the work comes back when the studio is opened again, media included; undo and redo every edit', async () => {
  const context = await newContext();
  let page = await openStudio(context);
  await page.fill('[data-field="title"]', 'Gardé');
  await page.selectOption('[data-field="layout"]', 'picture');
  await page.fill(q(1, '[data-field="answer"]'), 'rouge');
  await page.setInputFiles(q(1, '[data-media="media"]'), path.join(data, 'red.jpg'));
  await page.click('[data-action="add-question"]');
  await page.fill(q(2, '[data-field="answer"]'), 'vert');
  await page.setInputFiles(q(2, '[data-media="media"]'), path.join(data, 'green.gif'));
  await waitForCounts(page, 0);
  const before = await downloaded(page, 'download-source');
  await page.close();

  page = await openStudio(context);
  assert.equal(await page.inputValue('[data-field="title"]'), 'Gardé');
  assert.equal(await page.inputValue(q(2, '[data-field="answer"]')), 'vert');
  assert.equal(await page.$eval(q(2, 'img.thumb'), (img) => img.naturalWidth > 0), true);
  await waitForCounts(page, 0);
  const after = await downloaded(page, 'download-source');
  assert.ok(after.bytes.equals(before.bytes), 'the source downloaded after reopening differs');

  // Each edit is undone and redone, by the keys and by the buttons; typing
  // in one field is one step.
  await page.fill(q(2, '[data-field="answer"]'), 'vert clair');
  await page.selectOption('[data-field="layout"]', 'text');
  await page.keyboard.press('Control+Z');
  await page.waitForFunction(() => document.querySelector('[data-field="layout"]').value === 'picture');
  await page.click('[data-action="undo"]');
  await page.waitForFunction(() => document.querySelector('[data-question="2"] [data-field="answer"]').value === 'vert');
  await page.keyboard.press('Control+Y');
  await page.waitForFunction(() => document.querySelector('[data-question="2"] [data-field="answer"]').value === 'vert clair');
  await page.click('[data-action="redo"]');
  await page.waitForFunction(() => document.querySelector('[data-field="layout"]').value === 'text');
  // A media choice undone takes the file away, and brings it back.
  await page.click('[data-action="undo"]');
  await page.setInputFiles(q(1, '[data-media="answer_picture"]'), path.join(data, 'green.gif'));
  await page.click('[data-action="undo"]');
  await page.waitForFunction(() => document.querySelector('[data-question="1"] [data-media="answer_picture"]')
    .closest('.field').querySelector('.media-name').textContent === 'aucun fichier');
  assert.deepEqual(page.errors, []);
  await page.evaluate(() => mirvoStudio.settled());
  await page.close();

  // Typed the moment the studio opens, before the pictures' bytes are read
  // back: both the typing and the pictures are kept.
  const early = await context.newPage();
  await early.goto(studio.url);
  await early.fill(q(1, '[data-field="answer"]'), 'tout de suite');
  await early.evaluate(() => mirvoStudio.settled());
  assert.equal(await early.$eval(q(2, 'img.thumb'), (img) => !img.hidden), true);
  await early.close();
  page = await openStudio(context);
  assert.equal(await page.inputValue(q(1, '[data-field="answer"]')), 'tout de suite');
  await page.waitForFunction(() => [1, 2].every((k) =>
    document.querySelector(`[data-question="${k}"] img.thumb`)?.naturalWidth > 0));
  await waitForCounts(page, 0);
  await context.close();
});

test('a browser that refuses to store is said at once, and the work goes on in the page', async () => {
  const context = await newContext();
  await context.addInitScript(() => {
    IDBFactory.prototype.open = function () { throw new DOMException('quota exceeded', 'QuotaExceededError'); };
  });
  const page = await openStudio(context);
  await page.waitForSelector('#storage:not([hidden])');
  assert.match(await page.textContent('#storage'), /refuse de garder le travail/);
  await page.fill(q(1, '[data-field="answer"]'), 'encore là');
  await page.fill('[data-field="title"]', 'Sans stockage');
  await waitForCounts(page, 0);
  assert.equal((await downloaded(page, 'download-exe')).name, 'Sans stockage.exe');
  await context.close();
});

// A quiz executable that mirvo built, for the studio to open.
function builtQuiz() {
  const dir = path.join(out, 'opened');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, 'img'), { recursive: true });
  fs.copyFileSync(path.join(data, 'red.jpg'), path.join(dir, 'img/red.jpg'));
  fs.copyFileSync(path.join(pictures, 'q180x135.gif'), path.join(dir, 'img/answer.gif'));
  fs.writeFileSync(path.join(dir, 'quiz.toml'), `title = "Ouvert"
creator = "Mme Lefèvre"
layout = "picture"
reveal = "both"
accents = "ignore"
codes = ["un"]

[[question]]
text = "Quelle couleur ?"
answer = "rouge"
accept = ["carmin", "écarlate"]
explanation = "La couleur du sang"
media = "img/red.jpg"
answer_picture = "img/answer.gif"
`);
  mirvo(dir, 'build', 'quiz.toml', '-o', 'quiz.exe', '--player', player32);
  return dir;
}

test('a quiz executable opened (asking nothing: the work before stays in the library) gives a source that builds back to its bytes', async () => {
  const dir = builtQuiz();
  const original = fs.readFileSync(path.join(dir, 'quiz.exe'));
  const page = await openStudio();
  const asked = [];
  page.on('dialog', (d) => asked.push(d.message()));
  await page.fill('[data-field="title"]', 'Travail en cours');
  await page.setInputFiles('[data-action="open"]', path.join(dir, 'quiz.exe'));
  await page.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'Ouvert');
  assert.deepEqual(asked, [], 'opening asks nothing: the work before is kept');
  await page.click('[data-action="library"]');
  await page.waitForSelector('[data-library] [data-quiz-id]:has-text("Travail en cours")');
  await page.click('[data-library] [data-quiz-id]:has-text("Ouvert") [data-action="open-quiz"]');
  await page.waitForSelector('[data-library]', { state: 'hidden' });
  assert.deepEqual(await page.$$eval(q(1, '[data-field="accept"] input'), (a) => a.map((i) => i.value)), ['carmin', 'écarlate']);
  await waitForCounts(page, 0);
  const made = await downloadsMatchMirvo(page, 'from-exe');
  assert.ok(made.exe.bytes.equals(original), 'the studio\'s executable is not the one opened');
  assert.ok(fs.readFileSync(path.join(made.dir, 'built.exe')).equals(original), 'the source does not build back');

  // Its source .zip, chosen with the open button (whose input is emptied
  // once chosen), opens to the same quiz, without asking: the work is in a file.
  await page.fill(q(1, '[data-field="answer"]'), 'changé');
  await page.click('[data-action="undo"]');
  await waitForCounts(page, 0);
  const zipFile = path.join(made.dir, made.source.name);
  fs.writeFileSync(zipFile, made.source.bytes);
  await page.fill('[data-field="title"]', 'Avant la source');
  await page.setInputFiles('[data-action="open"]', zipFile);
  await page.waitForFunction(() => /ouvert/.test(document.querySelector('#notice').textContent));
  assert.equal(await page.inputValue('[data-field="title"]'), 'Ouvert');
  assert.deepEqual(asked, []);
  const again = await downloaded(page, 'download-exe');
  assert.ok(again.bytes.equals(original));
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a .toml opened with its media files; a missing one is named', async () => {
  const dir = builtQuiz();
  const page = await openStudio();
  await page.setInputFiles('[data-action="open"]', [path.join(dir, 'quiz.toml'), path.join(dir, 'img/red.jpg')]);
  await page.waitForFunction(() => /img\/answer\.gif/.test(document.querySelector('#notice').textContent));
  // The fields take input at once; the check follows once the pictures are
  // prepared (the count alone could still be the empty quiz's one error).
  await page.evaluate(() => mirvoStudio.settled());
  await waitForCounts(page, 1);
  assert.match(await page.textContent(q(1, '[data-key="answer_picture"] .field-problems')), /impossible de lire le fichier média "img\/answer.gif" : aucun fichier ou dossier de ce nom/);
  assert.equal(await page.isDisabled('[data-action="download-exe"]'), true);
  await page.setInputFiles('[data-action="open"]', [path.join(dir, 'quiz.toml'), path.join(dir, 'img/red.jpg'),
    path.join(dir, 'img/answer.gif')]);
  await waitForCounts(page, 0);
  const exe = await downloaded(page, 'download-exe');
  assert.ok(exe.bytes.equals(fs.readFileSync(path.join(dir, 'quiz.exe'))));
  // A whole folder at once.
  await page.click('[data-action="new"]');
  await page.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'Mon quiz');
  await page.setInputFiles('[data-action="open-folder"]', dir);
  await page.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'Ouvert');
  await waitForCounts(page, 0);
  // What is not a quiz is refused with inspect's words.
  await page.setInputFiles('[data-action="open"]', path.join(data, 'fake.jpg'));
  await page.waitForFunction(() => /Impossible d’ouvrir/.test(document.querySelector('#notice').textContent));
  assert.equal(await page.inputValue('[data-field="title"]'), 'Ouvert');
  // A small zip that says it unpacks to gigabytes is refused from what it
  // declares, before anything is unpacked.
  const bomb = Buffer.from(fflate.zipSync({ 'quiz.toml': fflate.strToU8('title = "Piège"\n'),
    'img/red.jpg': new Uint8Array(64 << 10) }));
  const central = bomb.indexOf(Buffer.from([0x50, 0x4b, 0x01, 0x02]));
  for (let at = central; at >= 0; at = bomb.indexOf(Buffer.from([0x50, 0x4b, 0x01, 0x02]), at + 4)) {
    bomb.writeUInt32LE(0xfffff000, at + 24);  // its uncompressed size: 4 GB each
  }
  fs.writeFileSync(path.join(out, 'piège.zip'), bomb);
  await page.setInputFiles('[data-action="open"]', path.join(out, 'piège.zip'));
  await page.waitForFunction(() => /piège\.zip/.test(document.querySelector('#notice').textContent));
  assert.match(await page.textContent('#notice'), /Impossible d’ouvrir « piège\.zip » : le \.zip dit se décompresser en 8 Go/);
  assert.equal(await page.inputValue('[data-field="title"]'), 'Ouvert');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

const exeDisabled = (page) => page.isDisabled('[data-action="download-exe"]');
const fieldProblems = (page, k, key) => page.textContent(q(k, `[data-key="${key}"] .field-problems`));

test('mistakes: the message beside the field, the executable download disabled, enabled again once mended', async () => {
  const page = await openStudio();
  await page.fill('[data-field="title"]', 'Erreurs');
  await page.fill(q(1, '[data-field="text"]'), 'chat');
  await page.fill(q(1, '[data-field="answer"]'), 'cat');
  await waitForCounts(page, 0, 0);
  assert.equal(await exeDisabled(page), false);

  // An empty answer: the answer's field says the question has none.
  await page.fill(q(1, '[data-field="answer"]'), '');
  await waitForCounts(page, 1);
  assert.match(await fieldProblems(page, 1, 'answer'), /la question 1 n’a pas de réponse/);
  assert.equal(await exeDisabled(page), true);
  assert.match(await page.textContent('#downloads'), /Corrigez d’abord l’erreur/);
  await page.fill(q(1, '[data-field="answer"]'), 'cat');
  await waitForCounts(page, 0);
  assert.equal(await exeDisabled(page), false);

  // A character the player cannot show; its entry in the list takes you to the field.
  await page.fill(q(1, '[data-field="answer"]'), 'cat 🐱');
  await waitForCounts(page, 1);
  assert.match(await fieldProblems(page, 1, 'answer'), /answer : "🐱" \(U\+1F431\) ne peut pas être montré par le lecteur/);
  assert.equal(await page.getAttribute(q(1, '[data-field="answer"]'), 'aria-invalid'), 'true');
  assert.equal(await exeDisabled(page), true);
  await page.click('[data-problems] li.error button');
  assert.equal(await page.evaluate(() => document.activeElement.closest('[data-question]')?.dataset.question +
    document.activeElement.dataset.field), '1answer');
  await page.fill(q(1, '[data-field="answer"]'), 'cat');
  await waitForCounts(page, 0);
  assert.equal(await exeDisabled(page), false);

  // No title: a problem of the quiz as a whole, in the list, which takes you to the title.
  await page.fill('[data-field="title"]', '');
  await waitForCounts(page, 1);
  assert.match(await page.textContent('[data-problems]'), /Le quiz le quiz n’a pas de titre/);
  assert.equal(await page.textContent('[data-key="creator"] .field-problems'), '');
  await page.click('[data-problems] li.error button');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.field), 'title');
  await page.keyboard.type('Erreurs');
  await waitForCounts(page, 0);

  // A corrupt picture chosen is refused at once, with check's words, as one dropped is (below).
  await page.selectOption('[data-field="layout"]', 'picture');
  await page.setInputFiles(q(1, '[data-media="media"]'), path.join(data, 'fake.jpg'));
  await page.waitForFunction(() => /"media\/fake.jpg" n’est pas une image/.test(document.querySelector('#notice').textContent));
  assert.equal(await page.evaluate(() => mirvoStudio.doc().questions[0].media), undefined);
  await page.setInputFiles(q(1, '[data-media="media"]'), path.join(data, 'red.jpg'));
  // The counts were 0 already: wait for the photo itself, stored once the worker has decoded it.
  await page.waitForFunction(() => mirvoStudio.doc().questions[0].media === 'media/red.jpg');
  await waitForCounts(page, 0);
  assert.equal(await exeDisabled(page), false);
  const fake = fs.readFileSync(path.join(data, 'fake.jpg')).toString('base64');
  await page.evaluate((b64) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))], 'fake.jpg'));
    document.querySelector('[data-question="1"] [data-key="media"]')
      .dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, fake);
  await page.waitForFunction(() => /n’est pas une image/.test(document.querySelector('#notice').textContent));
  assert.equal(await page.textContent(q(1, '[data-key="media"] .media-name')), 'media/red.jpg');
  await waitForCounts(page, 0);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('the question list: duplicate, delete, Alt+Up / Alt+Down with the focus, and a 97th question refused', async () => {
  const page = await openStudio();
  await page.fill(q(1, '[data-field="answer"]'), 'un');
  await page.click(q(1, '[aria-label="Dupliquer la question 1"]'));
  await page.waitForSelector(q(2, '[data-field="answer"]'));
  await page.fill(q(2, '[data-field="answer"]'), 'deux');
  await page.focus(q(1, '[data-field="answer"]'));
  await page.keyboard.press('Alt+ArrowDown');
  await page.waitForFunction(() => document.querySelector('[data-question="2"] [data-field="answer"]').value === 'un');
  // The move shows with the first refresh after it (the one of the answer
  // typed just before may already draw it); the focus follows once the move
  // itself is stored.
  await page.waitForFunction(() => document.activeElement === document.querySelector('[data-question="2"] [data-field="answer"]'),
    null, { timeout: 5000 });
  await page.keyboard.press('Alt+ArrowUp');
  await page.waitForFunction(() => document.querySelector('[data-question="1"] [data-field="answer"]').value === 'un');
  // A card dragged onto another takes its place.
  const drag = (from, to) => page.evaluate(([a, b]) => {
    const transfer = new DataTransfer();
    const fire = (type, k) => document.querySelector(`[data-question="${k}"] .question-head`)
      .dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    fire('dragstart', a);
    fire('dragover', b);
    fire('drop', b);
  }, [from, to]);
  await drag(1, 2);
  await page.waitForFunction(() => document.querySelector('[data-question="2"] [data-field="answer"]').value === 'un');
  await drag(2, 1);
  await page.waitForFunction(() => document.querySelector('[data-question="1"] [data-field="answer"]').value === 'un');
  // Fields the quiz does not use say why: no media in the text layout, no second answer with one.
  assert.equal(await page.isDisabled(q(1, '[data-media="media"]')), true);
  assert.match(await page.textContent(q(1, '[data-key="media"] .field-note')), /disposition « Texte » n’a pas de média/);
  assert.equal(await page.isDisabled(q(1, '[data-field="answer2"]')), true);
  await page.click(q(1, '[aria-label="Supprimer la question 1"]'));
  await page.waitForFunction(() => document.querySelectorAll('[data-question]').length === 1);
  assert.equal(await page.inputValue(q(1, '[data-field="answer"]')), 'deux');

  // 96 questions, opened as a source; the 97th is refused with a message.
  const many = 'title = "Beaucoup"\n' + Array.from({ length: 96 }, (_, i) => `\n[[question]]\ntext = "q${i + 1}"\nanswer = "r${i + 1}"\n`).join('');
  fs.writeFileSync(path.join(out, 'many.toml'), many);
  await page.setInputFiles('[data-action="open"]', path.join(out, 'many.toml'));
  await page.waitForFunction(() => document.querySelectorAll('[data-question]').length === 96);
  await waitForCounts(page, 0);
  await page.click('[data-action="add-question"]');
  await page.waitForFunction(() => /au plus 96 questions/.test(document.querySelector('#notice').textContent));
  assert.equal(await page.isDisabled(q(5, '[aria-label="Dupliquer la question 5"]')), true);
  assert.equal(await page.$$eval('[data-question]', (c) => c.length), 96);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('axe-core finds no serious or critical violation on the studio, empty, with problems and with a picture quiz', async () => {
  const page = await openStudio();
  const audit = async (what) => assert.deepEqual(await axeViolations(page, serious), [], what);
  await audit('a new quiz');
  await page.fill(q(1, '[data-field="answer"]'), 'cat 🐱');
  await page.selectOption('[data-field="layout"]', 'picture');
  await page.selectOption('[data-field="answers"]', '2');
  await page.setInputFiles(q(1, '[data-media="media"]'), path.join(data, 'red.jpg'));
  await waitForCounts(page, 2);
  await audit('a picture quiz with problems');
  await page.context().close();
});

test('the Wine game\'s quiz made in the studio is the executable the Windows player plays end to end', async () => {
  // tests/e2e/play_quiz_test.sh plays `mirvo build` of this source under Wine
  // (32-bit, and 64-bit as e2e_play_quiz_x64): the studio's download must be
  // those very bytes.
  const fixture = path.join(root, 'tests/data/play_quiz/quiz.toml');
  const dir = path.join(out, 'wine-game');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  fs.copyFileSync(fixture, path.join(dir, 'quiz.toml'));
  mirvo(dir, 'build', 'quiz.toml', '-o', 'quiz.exe', '--player', player32);
  mirvo(dir, 'build', 'quiz.toml', '-o', 'quiz64.exe', '--player', player64);
  const page = await openStudio();
  await page.fill('[data-field="title"]', 'Capitales');
  await page.fill('[data-field="creator"]', 'Atelier');
  // The game's source keeps the fixed window a new quiz of the studio no longer has.
  await page.selectOption('[data-field="window"]', 'fixed');
  await page.selectOption('[data-field="answers"]', '2');
  await page.selectOption('[data-field="answers"]', '1');
  const questions = [['France', 'Paris'], ['Italie', 'Rome'], ['Empire romain', 'Rome'], ['Espagne', 'Madrid']];
  for (const [i, [text, answer]] of questions.entries()) {
    const k = i + 1;
    if (k > 1) await page.click('[data-action="add-question"]');
    await page.fill(q(k, '[data-field="text"]'), text);
    await page.fill(q(k, '[data-field="answer"]'), answer);
    await page.click('[data-field="codes"] > button');
    await page.fill(`[data-field="codes"] [data-item="${k}"]`, `CODE-${k}`);
  }
  await waitForCounts(page, 0, 0);
  assert.ok((await downloaded(page, 'download-exe')).bytes.equals(fs.readFileSync(path.join(dir, 'quiz.exe'))));
  assert.ok((await downloaded(page, 'download-exe64')).bytes.equals(fs.readFileSync(path.join(dir, 'quiz64.exe'))));
  await page.context().close();
});

test('a question made a choice question keeps its answer, in one step to undo; the choices\' problems show beside them', async () => {
  const page = await openStudio();
  await page.fill('[data-field="title"]', 'Capitales');
  await page.fill(q(1, '[data-field="text"]'), 'La capitale de la France ?');
  await page.fill(q(1, '[data-field="answer"]'), 'Paris');
  await page.click(q(1, '[data-field="accept"] button'));
  await page.fill(q(1, '[data-field="accept"] [data-item="1"]'), 'Lutèce');
  await waitForCounts(page, 0, 0);
  const choiceText = (i) => q(1, `[data-field="choices"] [data-item="${i}"] [data-part="text"]`);
  const typedShown = () => page.evaluate(() => ({
    answer: document.querySelector('[data-question="1"] [data-field="answer"]').value,
    accept: [...document.querySelectorAll('[data-question="1"] [data-field="accept"] input')].map((i) => i.value),
    choicesShown: !document.querySelector('[data-question="1"] [data-field="choices"]').hidden,
  }));

  // The typed answer becomes the first choice, ticked right, beside an empty one to write.
  await page.selectOption(q(1, '[data-field="kind"]'), 'choice');
  await waitForCounts(page, 1);
  assert.equal(await page.inputValue(choiceText(1)), 'Paris');
  assert.equal(await page.isChecked(q(1, '[data-item="1"] [data-right]')), true);
  assert.equal(await page.isVisible(q(1, '[data-field="accept"]')), false);
  assert.match(await page.textContent(q(1, '[data-key="choices"] .field-problems')), /choices 2 est vide/);
  assert.equal(await page.getAttribute(choiceText(2), 'aria-invalid'), 'true');
  assert.equal(await page.getAttribute(choiceText(1), 'aria-invalid'), null);
  await page.click('[data-problems] li.error button');
  assert.equal(await page.evaluate(() => document.activeElement.closest('[data-item]')?.dataset.item), '2');

  // Undone in one step: the typed answer and its accepted one are back; redone: the choices again.
  await page.click('[data-action="undo"]');
  await page.waitForFunction(() => document.querySelector('[data-question="1"] [data-field="kind"]').value === 'typed');
  assert.deepEqual(await typedShown(), { answer: 'Paris', accept: ['Lutèce'], choicesShown: false });
  await page.click('[data-action="redo"]');
  await page.waitForFunction(() => document.querySelector('[data-question="1"] [data-field="kind"]').value === 'choice');
  // The count stays at one error: the change itself is waited for.
  await page.fill(choiceText(2), 'Paris');
  await page.evaluate(() => mirvoStudio.settled());
  assert.match(await page.textContent(q(1, '[data-key="choices"] .field-problems')), /choices 2 "Paris" répète le choix 1/);
  await page.fill(choiceText(2), 'Lyon');
  await waitForCounts(page, 0, 0);
  // Nothing ticked: the question has no answer, said beside the choices.
  await page.uncheck(q(1, '[data-item="1"] [data-right]'));
  await waitForCounts(page, 1);
  assert.match(await page.textContent(q(1, '[data-key="choices"] .field-problems')), /la question 1 n’a pas de réponse/);
  await page.check(q(1, '[data-item="2"] [data-right]'));
  await waitForCounts(page, 0);

  // Two answers a question: the choices say they need one; a typed question cannot be made one, and says why.
  await page.selectOption('[data-field="answers"]', '2');
  await waitForCounts(page, 1);
  assert.match(await page.textContent(q(1, '[data-key="choices"] .field-problems')), /answers = 1/);
  await page.selectOption(q(1, '[data-field="kind"]'), 'typed');
  await page.waitForFunction(() => document.querySelector('[data-question="1"] [data-field="kind"]').disabled);
  assert.equal(await page.inputValue(q(1, '[data-field="answer"]')), 'Lyon');
  assert.match(await page.textContent(q(1, '[data-key="kind"] .field-note')), /une réponse par question/);

  // A typed answer's key in an opened choice question: its field is shown, says why it has no use, and can be emptied.
  fs.writeFileSync(path.join(out, 'accept-choices.toml'), 'title = "Mélange"\n\n[[question]]\n'
    + 'text = "Fleuve ?"\nchoices = ["Seine", "Loire"]\nanswer = "Seine"\naccept2 = ["seine"]\n');
  await page.setInputFiles('[data-action="open"]', path.join(out, 'accept-choices.toml'));
  await page.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'Mélange');
  await waitForCounts(page, 1);
  assert.match(await fieldProblems(page, 1, 'accept2'), /accept2 sert aux réponses à écrire/);
  assert.match(await page.textContent(q(1, '[data-key="accept2"] .field-note')), /jugée sur les choix cochés « Juste »/);
  assert.equal(await page.isVisible(q(1, '[data-field="answer2"]')), false);
  await page.click(q(1, '[data-field="accept2"] li button'));
  await waitForCounts(page, 0);
  assert.equal(await page.isVisible(q(1, '[data-field="accept2"]')), false);

  // Choices accepted beside the answer, in an opened source: ticked "Juste", radio buttons still, no field of
  // texts; one that names no choice is said beside the choices, and goes once a choice is ticked.
  const rightTicks = () => page.$$eval(q(1, '[data-right]'), (boxes) => boxes.map((b) => b.checked));
  fs.writeFileSync(path.join(out, 'accept-choices.toml'), 'title = "Mélange"\n\n[[question]]\ntext = "Fleuve ?"\n'
    + 'choices = ["Seine", "Loire", "Rhône"]\nanswer = "Seine"\naccept = ["Rhône"]\n');
  await page.setInputFiles('[data-action="open"]', path.join(out, 'accept-choices.toml'));
  await page.waitForFunction(() => document.querySelector('[data-question="1"] [data-right]'));
  await waitForCounts(page, 0);
  assert.deepEqual(await rightTicks(), [true, false, true]);
  assert.equal(await page.isChecked(q(1, '[data-field="several"]')), false);
  assert.equal(await page.isVisible(q(1, '[data-field="accept"]')), false);
  await page.check(q(1, '[data-item="2"] [data-right]'));
  await page.waitForFunction(() => document.querySelectorAll('[data-question="1"] [data-right]:checked').length === 3);
  assert.equal(await page.isChecked(q(1, '[data-field="several"]')), false);
  fs.writeFileSync(path.join(out, 'accept-choices.toml'), 'title = "Mélange"\n\n[[question]]\ntext = "Fleuve ?"\n'
    + 'choices = ["Seine", "Loire"]\nanswer = "Seine"\naccept = ["Loir"]\n');
  await page.setInputFiles('[data-action="open"]', path.join(out, 'accept-choices.toml'));
  await page.waitForFunction(() => document.querySelectorAll('[data-question="1"] [data-right]').length === 2);
  await waitForCounts(page, 1);
  assert.match(await fieldProblems(page, 1, 'choices'), /accept 1 "Loir" n’est aucun des choix ; vouliez-vous dire "Loire"/);
  assert.equal(await page.isVisible(q(1, '[data-field="accept"]')), false);
  await page.check(q(1, '[data-item="2"] [data-right]'));
  await waitForCounts(page, 0);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a choice quiz\'s executable opened in the studio downloads those very bytes again', async () => {
  const dir = path.join(out, 'opened-choices');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'quiz.toml'), `title = "Fleuves"
layout = "picture"

[[question]]
text = "Vrai ou faux : la Seine passe à Paris."
choices = ["Vrai", "Faux"]
answer = "Vrai"

[[question]]
text = "Lesquels se jettent dans la Manche ?"
choices = ["La Seine", "La Garonne", "La Somme"]
answer = ["La Seine", "La Somme"]
shuffle = true
media = "img/red.jpg"

[[question]]
text = "Le fleuve de Lyon ?"
answer = "Le Rhône"
`);
  fs.mkdirSync(path.join(dir, 'img'));
  fs.copyFileSync(path.join(data, 'red.jpg'), path.join(dir, 'img/red.jpg'));
  mirvo(dir, 'build', 'quiz.toml', '-o', 'quiz.exe', '--player', player32);
  const original = fs.readFileSync(path.join(dir, 'quiz.exe'));
  const page = await openStudio();
  await page.setInputFiles('[data-action="open"]', path.join(dir, 'quiz.exe'));
  await page.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'Fleuves');
  await waitForCounts(page, 0);
  assert.deepEqual(await page.$$eval(q(2, '[data-field="choices"] [data-item]'), (items) => items.map((li) =>
    [li.querySelector('[data-part="text"]').value, li.querySelector('[data-right]').checked])),
  [['La Seine', true], ['La Garonne', false], ['La Somme', true]]);
  assert.equal(await page.isChecked(q(2, '[data-field="shuffle"]')), true);
  assert.equal(await page.inputValue(q(3, '[data-field="kind"]')), 'typed');
  assert.ok((await downloaded(page, 'download-exe')).bytes.equals(original), 'the studio\'s executable is not the one opened');
  await downloadsMatchMirvo(page, 'opened-choices-made');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
