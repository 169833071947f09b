// The studio's library in Debian's chromium: every quiz kept in the
// browser, media stored once, one tab editing a quiz, nothing lost when the
// browser dies or when typing fast, the quiz an earlier studio kept brought
// in, and "Tout enregistrer" giving back the same sources elsewhere.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { studioInChromium, chromium, chromiumArgs, ready, downloaded, axeViolations, serious } from './studio_chromium.mjs';

const root = process.env.MIRVO_ROOT;
const cli = process.env.MIRVO_CLI;
const fflate = createRequire(path.join(root, 'package.json'))('fflate');
const data = path.join(root, 'tests/data/authoring');

// A French teacher's browser, offline. The dialogs are the tests' own: a
// new quiz must ask nothing. A page beside the studio: the same file://
// storage, without the studio in it.
const studio = studioInChromium('studio-library', { acceptDialogs: false,
  setUp: (dir) => fs.writeFileSync(path.join(dir, 'blank.html'), '<!doctype html><title>blank</title>') });
const { out } = studio;
const openStudio = (context) => studio.open(context);
const newContext = () => studio.newContext();

// The stored source of the quiz a page shows, as its .zip download writes it.
async function storedSource(page) {
  const zip = await downloaded(page, '[data-action="download-source"]');
  const entries = fflate.unzipSync(zip.bytes);
  const toml = Object.keys(entries).find((n) => n.endsWith('.toml'));
  return { text: new TextDecoder().decode(entries[toml]), entries };
}

// What the browser holds, read straight from IndexedDB: the library's
// records and each stored media file's size.
const stored = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const r = indexedDB.open('mirvo-studio');
  r.onerror = () => reject(r.error);
  r.onsuccess = () => {
    const tx = r.result.transaction(['quizzes', 'media'], 'readonly');
    const out = {};
    tx.objectStore('quizzes').getAll().onsuccess = (e) => { out.quizzes = e.target.result; };
    tx.objectStore('media').getAll().onsuccess = (e) => { out.media = e.target.result.map((b) => b.length); };
    tx.oncomplete = () => { r.result.close(); resolve(out); };
  };
}));

const listed = (page) => page.$$eval('[data-library] > ul [data-quiz-id]', (items) =>
  items.map((i) => i.querySelector('.library-name').textContent));
const binned = (page) => page.$$eval('[data-bin] [data-quiz-id]', (items) =>
  items.map((i) => i.querySelector('.library-name').textContent));
const item = (title) => `[data-library] > ul [data-quiz-id]:has(.library-name:text-is("${title}"))`;

// axe-core's serious and critical findings on the page as it stands.
const axeFindings = (page) => axeViolations(page, serious);

async function showLibrary(page) {
  if (await page.isHidden('[data-library]')) await page.click('[data-action="library"]');
  await page.waitForSelector('[data-library] [data-quiz-id]');
}
async function setTitle(page, title) {
  await page.fill('[data-field="title"]', title);
  await page.waitForFunction((t) => mirvoStudio.doc().quiz.title === t, title);
}

test('the library: new, duplicate, delete, restore, and a backup that gives the same sources in a fresh profile', async () => {
  const context = await newContext();
  const page = await openStudio(context);
  const asked = [];
  page.on('dialog', (d) => { asked.push(d.message()); d.dismiss(); });
  await setTitle(page, 'Animaux');
  await page.selectOption('[data-field="layout"]', 'picture');
  await page.setInputFiles('[data-question="1"] [data-media="media"]', path.join(data, 'red.jpg'));
  await page.fill('[data-question="1"] [data-field="answer"]', 'chat');
  // A new quiz asks nothing: the first one is kept.
  await page.click('[data-action="new"]');
  await page.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'Mon quiz');
  await setTitle(page, 'Couleurs');
  await page.fill('[data-question="1"] [data-field="answer"]', 'rouge');
  assert.deepEqual(asked, []);

  await showLibrary(page);
  assert.deepEqual(await listed(page), ['Couleurs', 'Animaux']);
  const details = await page.textContent(`${item('Animaux')} .library-details`);
  assert.match(details, /^Images · 1 question · modifié le .* · \d+ ko$/);
  assert.match(await page.textContent('[data-library]'), /dans ce navigateur/);

  await page.click(`${item('Animaux')} [data-action="duplicate-quiz"]`);
  await page.waitForFunction(() => document.querySelectorAll('[data-library] > ul [data-quiz-id]').length === 3);
  assert.deepEqual(await listed(page), ['Animaux (copie)', 'Couleurs', 'Animaux']);
  await page.click(`${item('Couleurs')} [data-action="delete-quiz"]`);
  await page.waitForFunction(() => document.querySelectorAll('[data-bin] [data-quiz-id]').length === 1);
  assert.deepEqual(await binned(page), ['Couleurs']);
  assert.deepEqual(await listed(page), ['Animaux (copie)', 'Animaux']);
  await page.click('[data-bin] [data-action="restore-quiz"]');
  await page.waitForFunction(() => document.querySelectorAll('[data-bin] [data-quiz-id]').length === 0);
  assert.deepEqual((await listed(page)).sort(), ['Animaux', 'Animaux (copie)', 'Couleurs']);

  // Opened from the list: the quiz whole, its picture included.
  await page.click(`${item('Animaux')} [data-action="open-quiz"]`);
  await page.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'Animaux');
  assert.equal(await page.$eval('[data-question="1"] img.thumb', (img) => img.naturalWidth > 0), true);
  const sources = {};
  for (const title of ['Animaux', 'Animaux (copie)', 'Couleurs']) {
    await showLibrary(page);
    await page.click(`${item(title)} [data-action="open-quiz"]`);
    await page.waitForFunction((t) => document.querySelector('[data-field="title"]').value === t, title);
    sources[title] = (await downloaded(page, '[data-action="download-source"]')).bytes;
  }

  // "Tout enregistrer": one .zip of every quiz's source, each media file
  // once (the copy's photo is the original's), its list of quizzes at its root.
  await showLibrary(page);
  const backup = await downloaded(page, '[data-action="backup"]');
  assert.match(backup.name, /^Mes quiz \d{4}-\d\d-\d\d\.zip$/);
  backup.path = path.join(out, backup.name);
  fs.writeFileSync(backup.path, backup.bytes);
  const inside = fflate.unzipSync(backup.bytes);
  // Each quiz's .toml and media as its source .zip has them.
  const sameAsSources = (zip, what) => {
    for (const [title, bytes] of Object.entries(sources)) {
      for (const [name, content] of Object.entries(fflate.unzipSync(bytes))) {
        const there = name.endsWith('.toml') ? `${title}.toml` : name;
        assert.ok(zip[there] && Buffer.from(zip[there]).equals(Buffer.from(content)), `${title}: ${name} differs ${what}`);
      }
    }
  };
  sameAsSources(inside, 'in the backup');
  const media = Object.keys(inside).filter((n) => !/\.(toml|json)$/.test(n));
  assert.equal(media.length, 1, `the photo once: ${media}`);
  assert.deepEqual(JSON.parse(fflate.strFromU8(inside['mirvo-backup.json'])).quizzes.map((q) => q.source).sort(),
    ['Animaux (copie).toml', 'Animaux.toml', 'Couleurs.toml']);
  // The library is drawn again once the backup is made, a moment after its download begins.
  await page.waitForFunction(() => !/Jamais enregistrés/.test(document.querySelector('[data-library]').textContent));
  // Opened again where they all are: nothing is added twice.
  await page.setInputFiles('[data-action="open"]', backup.path);
  await page.waitForFunction(() => /ajouté/.test(document.querySelector('#notice').textContent));
  assert.equal(await page.textContent('#notice'), '0 quiz ajouté à « Mes quiz », 3 déjà là.');
  assert.equal((await listed(page)).length, 3);

  // Opened in a fresh profile: every quiz back, the same sources byte for byte.
  const fresh = await newContext();
  const other = await openStudio(fresh);
  await other.setInputFiles('[data-action="open"]', backup.path);
  await other.waitForFunction(() => /ajouté/.test(document.querySelector('#notice').textContent));
  assert.equal(await other.textContent('#notice'), '3 quiz ajoutés à « Mes quiz ».');
  assert.deepEqual((await listed(other)).filter((t) => t !== 'Mon quiz').sort(), Object.keys(sources).sort());
  sameAsSources(fflate.unzipSync((await downloaded(other, '[data-action="backup"]')).bytes), 'in the fresh profile');
  // A backup an earlier studio made (each quiz's source .zip) still opens.
  const earlier = path.join(out, 'earlier backup.zip');
  fs.writeFileSync(earlier, fflate.zipSync({ 'Animaux.zip': [sources.Animaux, { level: 0 }],
    'Couleurs.zip': [sources.Couleurs, { level: 0 }] }));
  const third = await newContext();
  const older = await openStudio(third);
  await older.setInputFiles('[data-action="open"]', earlier);
  await older.waitForFunction(() => /ajouté/.test(document.querySelector('#notice').textContent));
  assert.equal(await older.textContent('#notice'), '2 quiz ajoutés à « Mes quiz ».');
  assert.deepEqual([...page.errors, ...other.errors, ...older.errors], []);
  await context.close();
  await fresh.close();
  await third.close();
});

// The classes kept in the browser, read straight from IndexedDB: { quiz id: pupils' files }.
const keptResults = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const r = indexedDB.open('mirvo-results');
  r.onerror = () => reject(r.error);
  r.onsuccess = () => {
    const out = {};
    const tx = r.result.transaction('quizzes', 'readonly');
    tx.objectStore('quizzes').openCursor().onsuccess = (e) => {
      const cursor = e.target.result;
      if (!cursor) return;
      out[cursor.key] = cursor.value.files.length;
      cursor.continue();
    };
    tx.oncomplete = () => { r.result.close(); resolve(out); };
  };
}));

test('pupils\' results stay with their quiz: counted, kept in the bin, gone with it, not copied, carried by a backup', async () => {
  const context = await newContext();
  const page = await openStudio(context);
  page.on('dialog', (d) => d.accept());
  await setTitle(page, 'Capitales');
  await page.fill('[data-question="1"] [data-field="answer"]', 'Paris');
  await page.waitForFunction(() => mirvoStudio.doc().questions[0].answer === 'Paris');
  // Two answer sheets handed in (one line per box, CR LF ends it).
  const sheet = (name, answer) => ({ name: `${name}.txt`, mimeType: 'text/plain', buffer: Buffer.from(`${answer}\r\n`, 'latin1') });
  await page.click('[data-action="results-view"]');
  // And a file no pupil could have made: kept, but no pupil's result.
  const picture = { name: 'photo.txt', mimeType: 'text/plain', buffer: fs.readFileSync(path.join(data, 'red.jpg')) };
  await page.setInputFiles('[data-action="open-results"]', [sheet('Léa', 'Paris'), sheet('Tom', 'Lyon'), picture]);
  await page.waitForSelector('[data-results][data-settled] [data-pupil="Tom"]');
  const kept = (title) => page.getAttribute(`${item(title)} .library-details`, 'data-results-kept');

  await showLibrary(page);
  assert.equal(await kept('Capitales'), '2');
  assert.match(await page.textContent(`${item('Capitales')} .library-details`), /résultats de 2 élèves/);
  const id = await page.getAttribute(item('Capitales'), 'data-quiz-id');
  // A copy is a quiz no pupil has handed anything in for.
  await page.click(`${item('Capitales')} [data-action="duplicate-quiz"]`);
  await page.waitForSelector(item('Capitales (copie)'));
  assert.equal(await kept('Capitales (copie)'), '0');
  assert.match(await page.textContent('#notice'), /sans les résultats/);

  // "Tout enregistrer" carries the class beside the quiz's source.
  const backup = await downloaded(page, '[data-action="backup"]');
  backup.path = path.join(out, 'with-results.zip');
  fs.writeFileSync(backup.path, backup.bytes);
  const inside = fflate.unzipSync(backup.bytes);
  assert.deepEqual(Object.keys(inside).sort(), ['Capitales (copie).toml', 'Capitales.results.json', 'Capitales.toml',
    'mirvo-backup.json']);
  const json = JSON.parse(Buffer.from(inside['Capitales.results.json']).toString('utf8'));
  assert.deepEqual(json.files.slice(0, 2).map((f) => [f.file, Buffer.from(f.bytes, 'base64').toString('latin1')]),
    [['Léa.txt', 'Paris\r\n'], ['Tom.txt', 'Lyon\r\n']]);
  assert.ok(Buffer.from(json.files[2].bytes, 'base64').equals(picture.buffer));

  // In the bin the class stays, restored it is back; the bin emptied takes it.
  await page.click(`${item('Capitales')} [data-action="delete-quiz"]`);
  await page.waitForSelector('[data-bin] [data-quiz-id]');
  assert.equal(await page.getAttribute('[data-bin] .library-details', 'data-results-kept'), '2');
  await page.click('[data-bin] [data-action="restore-quiz"]');
  await page.waitForSelector(item('Capitales'));
  assert.equal(await kept('Capitales'), '2');
  await page.click(`${item('Capitales')} [data-action="delete-quiz"]`);
  await page.waitForSelector('[data-bin] [data-quiz-id]');
  await page.click('[data-action="empty-bin"]');
  await page.waitForFunction(() => !document.querySelector('[data-bin] [data-quiz-id]'));
  assert.equal((await keptResults(page))[id], undefined);

  // The backup opened in a fresh profile brings the quiz and its class; opened twice, no pupil twice.
  const fresh = await newContext();
  const other = await openStudio(fresh);
  for (let i = 0; i < 2; i++) {
    await other.setInputFiles('[data-action="open"]', backup.path);
    await other.waitForFunction(() => /ajouté/.test(document.querySelector('#notice').textContent));
    await other.evaluate(() => { document.querySelector('#notice').textContent = ''; });
  }
  await showLibrary(other);
  assert.equal(await other.getAttribute(`${item('Capitales')} .library-details`, 'data-results-kept'), '2');
  await other.click(`${item('Capitales')} [data-action="open-quiz"]`);
  await other.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'Capitales');
  await other.click('[data-action="results-view"]');
  await other.waitForSelector('[data-results][data-settled]');
  assert.deepEqual(await other.$$eval('[data-results] tbody tr', (rows) => rows.map((r) =>
    [r.dataset.pupil, r.querySelector('[data-score]').dataset.score])), [['Léa', '1'], ['Tom', '0']]);
  assert.deepEqual([...page.errors, ...other.errors], []);
  await context.close();
  await fresh.close();
});

test('media stored once: two quizzes sharing a photo and an undo history over it hold its bytes once', async () => {
  const context = await newContext();
  const page = await openStudio(context);
  const red = fs.statSync(path.join(data, 'red.jpg')).size;
  const green = fs.statSync(path.join(data, 'green.gif')).size;
  for (const title of ['Un', 'Deux']) {
    if (title === 'Deux') await page.click('[data-action="new"]');
    await setTitle(page, title);
    await page.selectOption('[data-field="layout"]', 'picture');
    await page.setInputFiles('[data-question="1"] [data-media="media"]', path.join(data, 'red.jpg'));
    await page.waitForFunction(() => document.querySelector('[data-question="1"] .media-name').textContent === 'media/red.jpg');
  }
  // Replaced, then the replacement undone: the history holds both files.
  await page.setInputFiles('[data-question="1"] [data-media="media"]', path.join(data, 'green.gif'));
  await page.waitForFunction(() => document.querySelector('[data-question="1"] .media-name').textContent === 'media/green.gif');
  await page.click('[data-action="undo"]');
  await page.waitForFunction(() => document.querySelector('[data-question="1"] .media-name').textContent === 'media/red.jpg');
  let held = await stored(page);
  assert.equal(held.quizzes.length, 2);
  assert.deepEqual(held.media.sort((a, b) => a - b), [red, green].sort((a, b) => a - b));
  // Both quizzes gone for good: their media go too, but not what the
  // open undo history can still bring back.
  await page.click('[data-action="redo"]');
  await page.waitForFunction(() => document.querySelector('[data-question="1"] .media-name').textContent === 'media/green.gif');
  await showLibrary(page);
  await page.click(`${item('Un')} [data-action="delete-quiz"]`);
  await page.waitForSelector('[data-bin] [data-quiz-id]');
  await page.click('[data-action="empty-bin"]');
  await page.waitForFunction(() => !document.querySelector('[data-bin] [data-quiz-id]'));
  held = await stored(page);
  assert.equal(held.quizzes.length, 1);
  assert.deepEqual(held.media.sort((a, b) => a - b), [red, green].sort((a, b) => a - b), 'undo can still bring red.jpg back');
  // Opened again (no history): only what the quiz names stays, a moment later.
  await page.close();
  const again = await openStudio(context);
  while ((await stored(again)).media.length > 1) await again.waitForTimeout(100);
  assert.deepEqual((await stored(again)).media, [green]);
  await context.close();
});

test('typing at machine speed: added accepted answers and codes take what is typed, each in its own field', async () => {
  const context = await newContext();
  const page = await openStudio(context);
  // The keyboard alone: the add button, then each new field, then back to add.
  for (const [list, words] of [['[data-question="1"] [data-field="accept"]', ['un', 'deux', 'trois']],
    ['[data-field="codes"]', ['BRAVO', 'SUPER', 'TOP']]]) {
    await page.focus(`${list} > button`);
    for (const word of words) {
      await page.keyboard.press('Enter');
      await page.keyboard.type(word);
      await page.keyboard.press('Tab');  // its remove button
      await page.keyboard.press('Tab');  // the add button
    }
  }
  await page.evaluate(() => mirvoStudio.settled());
  await page.close();
  // Read back from the browser's storage, in a new tab.
  let reopened = await openStudio(context);
  const source = (await storedSource(reopened)).text;
  assert.match(source, /accept = \["un", "deux", "trois"\]/);
  assert.match(source, /codes = \["BRAVO", "SUPER", "TOP"\]/);
  await reopened.close();

  // Edits made the moment the studio opens are not overwritten by what it restores.
  const next = await context.newPage();
  await next.goto(studio.url);
  await next.fill('[data-field="title"]', 'Tapé tout de suite');
  await next.fill('[data-field="codes"] [data-item="1"]', 'VITE');
  await next.evaluate(() => mirvoStudio.settled());
  await next.close();
  reopened = await openStudio(context);
  const after = (await storedSource(reopened)).text;
  assert.match(after, /title = "Tapé tout de suite"/);
  assert.match(after, /codes = \["VITE", "SUPER", "TOP"\]/);
  await context.close();
});

test('two tabs on one quiz: the second is read-only until "Modifier ici"; every edit of both is stored', async () => {
  const context = await newContext();
  const first = await openStudio(context);
  await setTitle(first, 'Partagé');
  const second = await openStudio(context);
  assert.equal(await second.$eval('body', (b) => b.hasAttribute('data-readonly')), true);
  assert.equal(await first.$eval('body', (b) => b.hasAttribute('data-readonly')), false);
  assert.match(await second.textContent('#readonly'), /autre onglet/);
  assert.equal(await second.inputValue('[data-field="title"]'), 'Partagé');
  assert.deepEqual(await axeFindings(second), []);
  // The read-only tab follows the edits of the other; its own fields take nothing.
  await first.fill('[data-field="creator"]', 'Mme A');
  await second.waitForFunction(() => document.querySelector('[data-field="creator"]').value === 'Mme A');
  await second.focus('[data-field="title"]').catch(() => {});
  await second.keyboard.type('perdu ?');
  assert.equal(await second.inputValue('[data-field="title"]'), 'Partagé');

  // Editing moves to the second tab; the first says why it is read-only now.
  await second.click('[data-action="edit-here"]');
  await second.waitForFunction(() => !document.body.hasAttribute('data-readonly'));
  await first.waitForFunction(() => document.body.hasAttribute('data-readonly'));
  assert.match(await first.textContent('#readonly'), /maintenant modifié dans un autre onglet/);
  await second.fill('[data-field="title"]', 'Partagé et repris');
  await first.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'Partagé et repris');
  const source = (await storedSource(second)).text;
  assert.match(source, /title = "Partagé et repris"/);
  assert.match(source, /creator = "Mme A"/);
  // The list is the same in both tabs.
  await showLibrary(first);
  await showLibrary(second);
  await second.click('[data-action="new"]');
  await first.waitForFunction(() => document.querySelectorAll('[data-library] > ul [data-quiz-id]').length === 2);
  assert.deepEqual(await axeFindings(first), []);
  assert.deepEqual([...first.errors, ...second.errors], []);
  await context.close();
});

// N pictures, each its own bytes: red.jpg with a comment segment after its start.
function distinctPictures(dir, n) {
  fs.mkdirSync(dir, { recursive: true });
  const base = fs.readFileSync(path.join(data, 'red.jpg'));
  return Array.from({ length: n }, (_, i) => {
    const note = Buffer.from(`photo ${i + 1}`);
    const file = path.join(dir, `photo${i + 1}.jpg`);
    fs.writeFileSync(file, Buffer.concat([base.subarray(0, 2), Buffer.from([0xff, 0xfe, 0, note.length + 2]), note,
      base.subarray(2)]));
    return file;
  });
}

test('a read-only tab follows the other\'s keystrokes without reading or decoding its photos again', async () => {
  const dir = path.join(out, 'follow');
  const photos = distinctPictures(dir, 11);
  const lines = ['title = "Dix photos"', 'layout = "picture"'];
  for (let k = 1; k <= 10; k++) lines.push('', '[[question]]', `answer = "r${k}"`, `media = "photo${k}.jpg"`);
  fs.writeFileSync(path.join(dir, 'dix.toml'), lines.join('\n') + '\n');
  const context = await newContext();
  const first = await openStudio(context);
  await first.setInputFiles('[data-action="open"]', [path.join(dir, 'dix.toml'), ...photos.slice(0, 10)]);
  await first.waitForFunction(() => document.querySelectorAll('[data-question]').length === 10 &&
    document.querySelector('[data-problems]').dataset.errors === '0');
  const second = await openStudio(context);
  assert.equal(await second.$eval('body', (b) => b.hasAttribute('data-readonly')), true);
  await second.waitForFunction(() => document.querySelector('[data-problems]').dataset.errors === '0');
  const work = () => second.evaluate(() => ({ read: mirvoStudio.mediaRead(), decoded: mirvoStudio.picturesDecoded() }));
  const before = await work();

  // Ten keystrokes, each stored by the first tab and shown by the second.
  await first.focus('[data-question="3"] [data-field="answer"]');
  for (const key of 'abcdefghij') {
    await first.keyboard.press(key);
    await first.evaluate(() => mirvoStudio.settled());
  }
  await second.waitForFunction(() => document.querySelector('[data-question="3"] [data-field="answer"]').value === 'r3abcdefghij');
  await second.evaluate(() => mirvoStudio.settled());
  assert.deepEqual(await work(), before, 'photos read or decoded again for a keystroke');
  assert.equal(await second.$$eval('[data-question] img.thumb', (imgs) => imgs.filter((i) => i.naturalWidth > 0).length), 10);

  // A new photo: that one file read, what the first tab prepared from it taken, nothing decoded.
  await first.setInputFiles('[data-question="4"] [data-media="media"]', photos[10]);
  await second.waitForFunction(() => document.querySelector('[data-question="4"] .media-name').textContent === 'media/photo11.jpg');
  await second.waitForFunction(() => document.querySelector('[data-problems]').dataset.errors === '0');
  const after = await work();
  assert.equal(after.decoded, before.decoded, 'the new photo decoded again in the read-only tab');
  assert.ok(after.read - before.read >= 1 && after.read - before.read <= 2, `${after.read - before.read} files read for one new photo`);
  assert.equal(await second.$eval('[data-question="4"] img.thumb', (img) => img.naturalWidth > 0), true);
  assert.deepEqual([...first.errors, ...second.errors], []);
  await context.close();
});

// What the page shows of a change (its check, its counts) must be stored
// already: a change made while the one before it is still being stored is
// shown only once it is stored too. The stores are held here to make that
// moment last; the kill test below meets it only by chance.
test('a change made while the one before it is being stored is shown only once stored too', async () => {
  const context = await newContext();
  const page = await openStudio(context);
  await page.evaluate(() => {
    const save = StudioStore.saveQuiz;
    const problems = document.querySelector('[data-problems]');
    globalThis.seen = { held: [], order: [] };
    StudioStore.saveQuiz = (record) => new Promise((resolve) => seen.held.push(() => resolve(save(record)
      .then((r) => { seen.order.push(`stored "${record.questions[0].answer ?? ''}"`); return r; }))));
    new MutationObserver(() => seen.order.push(`${problems.dataset.errors} errors shown`))
      .observe(problems, { attributeFilter: ['data-errors'] });
  });
  const release = (n) => page.evaluate(async (k) => {
    while (seen.held.length < k) await new Promise((r) => setTimeout(r, 10));
    seen.held[k - 1]();
  }, n);
  // The title's store held while the answer that makes the quiz whole is typed.
  await page.fill('[data-field="title"]', 'Tenu');
  await page.waitForFunction(() => seen.held.length === 1);
  await page.fill('[data-question="1"] [data-field="answer"]', 'juste avant');
  await release(1);
  await release(2);
  await page.evaluate(() => mirvoStudio.settled());
  const order = await page.evaluate(() => seen.order);
  assert.deepEqual(order, ['stored ""', 'stored "juste avant"', '0 errors shown']);
  await context.close();
});

// Chromium started here, so that it can be killed as a crash would.
async function launchProfile(profile) {
  const child = spawn('/usr/bin/chromium', [...chromiumArgs, '--headless=new', `--user-data-dir=${profile}`,
    '--remote-debugging-port=0', 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    let text = '';
    child.stderr.on('data', (d) => {
      text += d;
      const m = text.match(/DevTools listening on (ws:\S+)/);
      if (m) resolve(m[1]);
    });
    child.on('exit', () => reject(new Error(`chromium ended: ${text}`)));
  });
  const connected = await chromium.connectOverCDP(endpoint);
  return { child, context: connected.contexts()[0], connected };
}

test('the browser killed right after a change is shown: reopened, the change is there, media included', async () => {
  const profile = path.join(out, 'killed-profile');
  let run = await launchProfile(profile);
  let page = await run.context.newPage();
  await page.goto(studio.url);
  await ready(page);
  await page.selectOption('[data-field="layout"]', 'picture');
  await page.setInputFiles('[data-question="1"] [data-media="media"]', path.join(data, 'red.jpg'));
  await page.waitForSelector('[data-question="1"] img.thumb:not([hidden])');
  await page.fill('[data-question="1"] [data-field="answer"]', 'juste avant');
  await page.waitForFunction(() => document.querySelector('[data-problems]').dataset.errors === '0');
  const exited = new Promise((resolve) => run.child.on('exit', resolve));
  run.child.kill('SIGKILL');
  await exited;

  run = await launchProfile(profile);
  // A failure below must not leave this browser running: the suite would wait for it until its limit.
  try {
    page = await run.context.newPage();
    await page.goto(studio.url);
    await ready(page);
    // What the studio said and which quiz it opened, should the answer not be there.
    const seen = await page.evaluate(() => ({ notice: document.getElementById('notice')?.textContent,
      title: document.querySelector('[data-field="title"]').value }));
    assert.equal(await page.inputValue('[data-question="1"] [data-field="answer"]'), 'juste avant', JSON.stringify(seen));
    // The photo's bytes are there at once; the thumbnail decodes them a
    // moment later (decoding="async"), later still on a loaded machine.
    assert.equal(await page.$eval('[data-question="1"] img.thumb', (img) => !img.hidden && img.src.startsWith('blob:')), true);
    await page.waitForFunction(() => document.querySelector('[data-question="1"] img.thumb').naturalWidth > 0);
    await run.connected.close();
  } finally {
    run.child.kill('SIGKILL');
  }
});

// Keys typed at machine speed queue a store each; the tab closed a few
// milliseconds after the last one must keep them all, whichever field.
test('the tab closed right after typing fast: reopened, every character typed is there', async () => {
  const context = await newContext();
  const fields = [['[data-field="title"]', 'Capitales d’Europe du Nord'],
    ['[data-question="1"] [data-field="answer"]', 'Reykjavík'], ['[data-field="creator"]', 'Mme Lœuvre']];
  for (const [field, text] of fields) {
    let page = await openStudio(context);
    await page.fill(field, '');
    await page.evaluate(() => mirvoStudio.settled());
    await page.focus(field);
    await page.keyboard.type(text);
    await page.close();
    page = await openStudio(context);
    assert.equal(await page.inputValue(field), text, field);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
  // What was said of the quiz shown goes with it: another quiz opened from
  // the library is not "the quiz you were working on".
  const page = await openStudio(context);
  assert.equal(await page.textContent('#notice'), 'Le quiz en cours a été retrouvé.');
  await page.click('[data-action="new"]');
  await page.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'Mon quiz');
  await showLibrary(page);
  await page.click(`${item('Capitales d’Europe du Nord')} [data-action="open-quiz"]`);
  await page.waitForFunction(() => document.querySelector('[data-field="title"]').value === 'Capitales d’Europe du Nord');
  assert.equal(await page.textContent('#notice'), '');
  await context.close();
});

// A tab of an earlier studio, still open, holds the database at its older
// version: the upgrade waits for it, says why, and goes on once it closes.
test('a database held by an older studio\'s tab: the studio waits, says why, and starts once that tab lets go', async () => {
  const context = await newContext();
  const older = await context.newPage();
  await older.goto('file://' + path.join(out, 'blank.html'));
  await older.evaluate(() => new Promise((resolve, reject) => {
    const r = indexedDB.open('mirvo-studio', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('work');
    r.onerror = () => reject(r.error);
    // Kept open, deaf to the newer version's request, as an old tab was.
    r.onsuccess = () => { globalThis.held = r.result; resolve(); };
  }));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(studio.url);
  await page.waitForFunction(() => /Un autre onglet garde ouverte/.test(document.getElementById('loading')?.textContent));
  await older.evaluate(() => globalThis.held.close());
  await ready(page);
  assert.equal(await page.inputValue('[data-field="title"]'), 'Mon quiz');
  assert.equal(await page.isHidden('#storage'), true);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the quiz an earlier studio kept (one document under one key) comes back in the library, whole', async () => {
  const context = await newContext();
  const blank = await context.newPage();
  await blank.goto('file://' + path.join(out, 'blank.html'));
  const red = [...fs.readFileSync(path.join(data, 'red.jpg'))];
  // What that studio wrote: database "mirvo-studio" version 1, store "work",
  // key "current", the document's keys with the bytes of the media they name.
  await blank.evaluate((bytes) => new Promise((resolve, reject) => {
    const r = indexedDB.open('mirvo-studio', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('work');
    r.onerror = () => reject(r.error);
    r.onsuccess = () => {
      const tx = r.result.transaction('work', 'readwrite');
      tx.objectStore('work').put({
        quiz: { title: 'Gardé avant', layout: 'picture', codes: ['BRAVO'] },
        questions: [{ text: 'Quelle couleur ?', answer: 'rouge', media: 'media/red.jpg' }, { answer: 'deux' }],
        media: { 'media/red.jpg': new Uint8Array(bytes) },
        inFile: false,
      }, 'current');
      tx.oncomplete = () => { r.result.close(); resolve(); };
    };
  }), red);
  await blank.close();
  const page = await openStudio(context);
  assert.equal(await page.inputValue('[data-field="title"]'), 'Gardé avant');
  assert.equal(await page.inputValue('[data-question="2"] [data-field="answer"]'), 'deux');
  assert.equal(await page.$eval('[data-question="1"] img.thumb', (img) => img.naturalWidth > 0), true);
  const { entries, text } = await storedSource(page);
  assert.ok(Buffer.from(entries['media/red.jpg']).equals(Buffer.from(red)), 'the picture is not whole');
  assert.match(text, /codes = \["BRAVO"\]/);
  await showLibrary(page);
  assert.deepEqual(await listed(page), ['Gardé avant']);
  // Opened again: migrated once, not twice.
  const again = await openStudio(context);
  await showLibrary(again);
  assert.deepEqual(await listed(again), ['Gardé avant']);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a class an earlier studio kept under the quiz\'s identity moves to the quiz, once, and is kept', async () => {
  const context = await newContext();
  let page = await openStudio(context);
  await setTitle(page, 'Capitales');
  await page.fill('[data-question="1"] [data-field="answer"]', 'Paris');
  await page.waitForFunction(() => mirvoStudio.doc().questions[0].answer === 'Paris');
  await page.evaluate(() => mirvoStudio.settled());
  const identity = await page.evaluate(() => StudioBridge.classResults(mirvoStudio.doc(), []).results.identity);
  await page.close();
  // What that studio wrote: database "mirvo-results" version 1, store
  // "results", the class under the quiz's identity.
  const blank = await context.newPage();
  await blank.goto('file://' + path.join(out, 'blank.html'));
  await blank.evaluate((key) => new Promise((resolve, reject) => {
    const gone = indexedDB.deleteDatabase('mirvo-results');
    gone.onerror = () => reject(gone.error);
    gone.onsuccess = () => {
      const r = indexedDB.open('mirvo-results', 1);
      r.onupgradeneeded = () => r.result.createObjectStore('results');
      r.onerror = () => reject(r.error);
      r.onsuccess = () => {
        const tx = r.result.transaction('results', 'readwrite');
        const bytes = new TextEncoder().encode('Paris\r\n');
        tx.objectStore('results').put({ identity: key, files: [{ file: 'Léa.txt', folder: '', bytes, pupil: '' }] }, key);
        tx.oncomplete = () => { r.result.close(); resolve(); };
      };
    };
  }), identity);
  await blank.close();

  page = await openStudio(context);
  await page.click('[data-action="results-view"]');
  await page.waitForSelector('[data-results][data-settled] [data-pupil="Léa"]');
  const id = await page.evaluate(() => new Promise((resolve) => {
    const r = indexedDB.open('mirvo-studio');
    r.onsuccess = () => r.result.transaction('quizzes').objectStore('quizzes').getAllKeys().onsuccess = (e) => {
      r.result.close();
      resolve(e.target.result);
    };
  }));
  assert.deepEqual(await keptResults(page), { [id[0]]: 1 });
  // The old store is emptied in the same move: the class is not there twice.
  const left = await page.evaluate(() => new Promise((resolve) => {
    const r = indexedDB.open('mirvo-results');
    r.onsuccess = () => r.result.transaction('results').objectStore('results').count().onsuccess = (e) => {
      r.result.close();
      resolve(e.target.result);
    };
  }));
  assert.equal(left, 0);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('room: a storage nearly full is warned of before it refuses; a refused store is said at once and the work stays', async () => {
  const context = await newContext();
  // A browser whose quota is 90 % used, and whose writes can be refused on demand.
  await context.addInitScript(() => {
    navigator.storage.estimate = async () => ({ usage: 900 * 1024 * 1024, quota: 1000 * 1024 * 1024 });
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (globalThis.refuseWrites) throw new DOMException('quota exceeded', 'QuotaExceededError');
      return put.apply(this, args);
    };
  });
  const page = await openStudio(context);
  await page.waitForSelector('#storage:not([hidden])');
  assert.match(await page.textContent('#storage'), /presque plein \(900 Mo sur 1\s000 Mo\)/);
  await showLibrary(page);
  assert.match(await page.textContent('[data-library] [role="alert"]'), /presque plein/);
  await page.click('[data-action="library"]');

  await page.evaluate(() => { globalThis.refuseWrites = true; });
  await page.fill('[data-field="title"]', 'Pas gardé');
  await page.waitForFunction(() => /refuse de garder le travail/.test(document.querySelector('#storage').textContent));
  assert.equal(await page.inputValue('[data-field="title"]'), 'Pas gardé');
  // Writes taken again: the next change stores everything, the warning of room stays.
  await page.evaluate(() => { globalThis.refuseWrites = false; });
  await page.fill('[data-field="creator"]', 'Mme B');
  await page.waitForFunction(() => /presque plein/.test(document.querySelector('#storage').textContent));
  await page.evaluate(() => mirvoStudio.settled());
  const again = await openStudio(context);
  assert.equal(await again.inputValue('[data-field="title"]'), 'Pas gardé');
  await context.close();
});

test('"Tout enregistrer" is asked for once changes no file holds are days old', async () => {
  const context = await newContext();
  const page = await openStudio(context);
  const day = 24 * 60 * 60 * 1000;
  const now = Date.UTC(2026, 11, 13, 12);
  // [what the quizzes are, the last backup, whether the library asks for one]
  const cases = [
    [[{ inFile: true, created: now - 9 * day, updated: now - 8 * day }], 0, false],
    [[{ inFile: false, created: now - 4 * day, updated: now - day }], 0, true],
    [[{ inFile: false, created: now - day, updated: now - day }], 0, false],
    [[{ inFile: false, created: now - 30 * day, updated: now - day }], now - 4 * day, true],
    [[{ inFile: false, created: now - 30 * day, updated: now - 5 * day }], now - 4 * day, false],
    [[{ inFile: false, created: now - 30 * day, updated: now - day }], now - 2 * day, false],
  ];
  const due = await page.evaluate(([list, t]) => list.map(([quizzes, backupAt]) => StudioLibrary.backupDue(quizzes, backupAt, t)),
    [cases, now]);
  assert.deepEqual(due, cases.map((c) => c[2]));
  await context.close();
});

test('a tab that does not answer (frozen) has editing taken from it after a moment, and says so', async () => {
  const context = await newContext();
  const first = await openStudio(context);
  await setTitle(first, 'Figé');
  // The second tab's request to let go never reaches the first.
  const second = await context.newPage();
  await second.addInitScript(() => {
    const post = BroadcastChannel.prototype.postMessage;
    BroadcastChannel.prototype.postMessage = function (m) { if (m?.type !== 'take') post.call(this, m); };
  });
  await second.goto(studio.url);
  await second.waitForSelector('body[data-ready][data-readonly]');
  await second.click('[data-action="edit-here"]');
  await second.waitForFunction(() => !document.body.hasAttribute('data-readonly'));
  await first.waitForFunction(() => document.body.hasAttribute('data-readonly'));
  assert.match(await first.textContent('#readonly'), /maintenant modifié dans un autre onglet/);
  await second.fill('[data-field="creator"]', 'Mme C');
  await second.evaluate(() => mirvoStudio.settled());
  await first.waitForFunction(() => document.querySelector('[data-field="creator"]').value === 'Mme C');
  assert.match((await storedSource(second)).text, /title = "Figé"\ncreator = "Mme C"/);
  await context.close();
});

// A 24-bit BMP of `width` x `height`, a gradient: a picture the core decodes
// and converts to JPEG, as it does a phone's large photo.
function bmp(width, height) {
  const row = Math.ceil((width * 3) / 4) * 4;
  const b = Buffer.alloc(54 + row * height);
  b.write('BM', 0, 'latin1');
  b.writeUInt32LE(b.length, 2);
  b.writeUInt32LE(54, 10);
  b.writeUInt32LE(40, 14);
  b.writeInt32LE(width, 18);
  b.writeInt32LE(height, 22);
  b.writeUInt16LE(1, 26);
  b.writeUInt16LE(24, 28);
  b.writeUInt32LE(row * height, 34);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) b.set([x % 256, y % 256, (x + y) % 256], 54 + y * row + x * 3);
  }
  return b;
}

test('a picture is decoded once in a browser, off the page\'s thread: opened again, the studio shows and builds the same without decoding it', async () => {
  fs.writeFileSync(path.join(out, 'photo.bmp'), bmp(640, 480));
  fs.copyFileSync(path.join(data, 'red.jpg'), path.join(out, 'red.jpg'));
  fs.writeFileSync(path.join(out, 'photos.toml'), ['title = "Photos"', 'layout = "picture"', '',
    '[[question]]', 'text = "Une"', 'answer = "un"', 'media = "photo.bmp"', '',
    '[[question]]', 'text = "Deux"', 'answer = "deux"', 'media = "red.jpg"', ''].join('\n'));
  const context = await newContext();
  const page = await openStudio(context);
  await page.setInputFiles('[data-action="open"]', ['photos.toml', 'photo.bmp', 'red.jpg'].map((f) => path.join(out, f)));
  await page.waitForFunction(() => mirvoStudio.doc().quiz.title === 'Photos');
  await page.evaluate(() => mirvoStudio.settled());
  const problems = await page.textContent('[data-problems]');
  assert.ok(await page.evaluate(() => mirvoStudio.picturesDecoded()) >= 2);
  // The worker prepared them: the page's own module decoded none, and what
  // it builds from what the worker gave is what mirvo builds.
  assert.equal(await page.evaluate(() => StudioBridge.picturesDecoded()), 0, 'decoded on the page\'s thread');
  const exe = await downloaded(page, '[data-action="download-exe"]');
  const built = spawnSync(cli, ['build', 'photos.toml', '-o', 'photos.exe', '--player', process.env.MIRVO_PLAYER32],
    { cwd: out, encoding: 'utf8' });
  assert.equal(built.status, 0, built.stderr);
  assert.ok(fs.readFileSync(path.join(out, 'photos.exe')).equals(exe.bytes), 'the executable mirvo builds');
  // What the core prepared is kept beside the media (after the change is shown).
  await page.waitForFunction(() => new Promise((resolve) => {
    const r = indexedDB.open('mirvo-studio');
    r.onsuccess = () => r.result.transaction('pictures').objectStore('pictures').count().onsuccess = (e) => {
      r.result.close();
      resolve(e.target.result >= 2);
    };
  }));
  await page.close();

  const again = await openStudio(context);
  assert.equal(await again.evaluate(() => mirvoStudio.doc().quiz.title), 'Photos');
  assert.equal(await again.textContent('[data-problems]'), problems);
  assert.equal(await again.evaluate(() => mirvoStudio.picturesDecoded()), 0, 'no picture decoded again');
  assert.ok((await downloaded(again, '[data-action="download-exe"]')).bytes.equals(exe.bytes), 'the same executable');
  // Another photo under the same name: prepared from its own bytes, not the one kept.
  fs.writeFileSync(path.join(out, 'photo.bmp'), bmp(320, 200));
  await again.setInputFiles('[data-question="1"] [data-media="media"]', path.join(out, 'photo.bmp'));
  await again.waitForFunction(() => mirvoStudio.picturesDecoded() === 1);
  await again.evaluate(() => mirvoStudio.settled());
  // By the worker: a phone photo given never freezes the page.
  assert.equal(await again.evaluate(() => StudioBridge.picturesDecoded()), 0, 'the photo given decoded on the page\'s thread');
  assert.ok(!(await downloaded(again, '[data-action="download-exe"]')).bytes.equals(exe.bytes), 'the new photo is in it');
  await context.close();
});
