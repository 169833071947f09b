// The authoring core compiled to WebAssembly, as the studio will load it,
// against `mirvo` (the same core compiled natively): a quiz executable built
// from a source, its media and the 32-bit player's bytes is the very file
// `mirvo build` writes; an executable reads back to the source `mirvo inspect`
// prints with the same media; a broken source gets `mirvo check`'s messages.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(import.meta.url);
const cli = process.env.MIRVO_CLI;
const root = process.env.MIRVO_ROOT;
const player = process.env.MIRVO_PLAYER32;
const out = path.join(process.env.MIRVO_TEST_OUT, 'authoring_wasm');
const MirvoAuthoring = require(process.env.MIRVO_AUTHORING_JS);
const { wrap } = require(path.join(root, 'web/authoring_api.js'));
const data = path.join(root, 'tests/data/authoring');

function mirvo(...args) {
  const r = spawnSync(cli, args, { cwd: out, encoding: 'utf8' });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}

// Sources written to disk beside their media, for mirvo, and handed over as
// texts and bytes by name, as the studio holds them.
const media = {
  'img/red.jpg': fs.readFileSync(path.join(data, 'red.jpg')),
  'img/green.gif': fs.readFileSync(path.join(data, 'green.gif')),
  'clips/beep.mp3': fs.readFileSync(path.join(data, 'beep.mp3')),
};
const sources = {
  'picture.toml': `title = "Capitales d'Europe"
creator = "Mme Lefèvre"
layout = "picture"
answers = 2
reveal = "both"
background = "#336699"
accents = "ignore"
columns = ["Ville", "Pays"]
codes = ["un", "deux"]

[[question]]
text = "Première"
answer = "Paris"
answer2 = "France"
accept = ["Lutèce"]
explanation = "Sur la Seine"
media = "img/red.jpg"
answer_picture = "img/green.gif"

[[question]]
answer = "Montréal"
answer2 = "Canada"
media = "img/green.gif"
`,
  'text.toml': `title = "Mots & sens"
creator = "M. Durand"
explanation = "Traduisez"
[[question]]
text = "heart"
answer = "cœur"
[[question]]
text = "tree"
answer = "arbre"
accept = ["un arbre"]
`,
  'audio.toml': `title = "Sons"
creator = "x"
layout = "audio"
[[question]]
answer = "bip"
media = "clips/beep.mp3"
`,
};

let api;
test.before(async () => {
  assert.ok(player && fs.existsSync(player), `the 32-bit player is built first: ${player}`);
  fs.rmSync(out, { recursive: true, force: true });
  for (const [name, bytes] of Object.entries(media)) {
    fs.mkdirSync(path.join(out, path.dirname(name)), { recursive: true });
    fs.writeFileSync(path.join(out, name), bytes);
  }
  for (const [name, text] of Object.entries(sources)) fs.writeFileSync(path.join(out, name), text);
  api = wrap(await MirvoAuthoring());
  api.setMedia(media);
  // mirvo prints English here, and these tests compare the module's words with its own.
  api.setLanguage('en');
});

test('the module speaks French until told otherwise, and the same mistake reads the same in both languages', async () => {
  const fresh = wrap(await MirvoAuthoring());
  const source = 'title = "T"\n[[question]]\ntext = "Où ?"\n';
  const said = () => fresh.check(source);
  const french = said();
  assert.deepEqual(french.problems.map((p) => [p.line, p.message]), [[2, 'la question 1 n’a pas de réponse']]);
  assert.equal(french.count, '1 erreur');
  fresh.setLanguage('en');
  const english = said();
  assert.deepEqual(english.problems.map((p) => [p.line, p.message]), [[2, 'question 1 has no answer']]);
  assert.equal(english.count, '1 error');
  fresh.setLanguage('de');  // not a language it has: it keeps the one it speaks
  assert.equal(said().count, '1 error');
  fresh.setLanguage('FR');
  assert.equal(said().count, '1 erreur');
});

test('a quiz executable built in WebAssembly is the one mirvo build writes', () => {
  const playerBytes = fs.readFileSync(player);
  for (const name of Object.keys(sources)) {
    const exe = name.replace('.toml', '.exe');
    const r = mirvo('build', name, '-o', exe, '--player', player);
    assert.equal(r.status, 0, r.stderr);
    const built = api.build(sources[name], playerBytes);
    assert.ok(built.bytes, JSON.stringify(built));
    assert.ok(Buffer.from(built.bytes).equals(fs.readFileSync(path.join(out, exe))), `${name}: the bytes differ`);
  }
});

test('a quiz executable reads back to the source and media mirvo inspect gives', () => {
  for (const name of Object.keys(sources)) {
    const exe = name.replace('.toml', '.exe');
    const folder = name.replace('.toml', '-inspected');
    assert.equal(mirvo('inspect', exe, '-o', folder).status, 0);
    const printed = mirvo('inspect', exe);
    const read = api.inspect(fs.readFileSync(path.join(out, exe)));
    assert.equal(read.error, undefined);
    assert.equal(read.source, printed.stdout);
    // A quiz without media gets no media folder.
    const mediaFolder = path.join(out, folder, 'media');
    const written = fs.existsSync(mediaFolder) ? fs.readdirSync(mediaFolder).sort() : [];
    assert.deepEqual(read.media.map((m) => path.basename(m.name)).sort(), written);
    for (const m of read.media) {
      assert.ok(Buffer.from(m.bytes).equals(fs.readFileSync(path.join(out, folder, m.name))), m.name);
    }
  }
  // The bare player carries the demonstration quiz, and says so as inspect does.
  const bare = api.inspect(fs.readFileSync(player));
  assert.equal(bare.source, mirvo('inspect', player).stdout);
  // A file cut inside its headers is refused with inspect's words.
  const cut = fs.readFileSync(player).subarray(0, 100);
  fs.writeFileSync(path.join(out, 'cut.exe'), cut);
  const refused = mirvo('inspect', 'cut.exe');
  assert.equal(refused.status, 1);
  assert.equal(`mirvo inspect: cut.exe: ${api.inspect(cut).error}\n`, refused.stderr);
});

test('a broken source gets mirvo check\'s messages, line for line, and no executable', () => {
  const broken = 'title = "T"\nlayout = "picture"\nlayuot = 1\n[[question]]\nanswer = ""\nmedia = "img/none.jpg"\n' +
    '[[question]]\nanswer = "a 🐱"\nmedia = "img/red.jpg"\n';
  fs.writeFileSync(path.join(out, 'broken.toml'), broken);
  const r = mirvo('check', 'broken.toml');
  assert.equal(r.status, 1);
  const report = api.check(broken);
  assert.equal(report.ok, false);
  const lines = report.problems.map((p) => 'broken.toml' + (p.line ? ':' + p.line : '') +
    (p.warning ? ': warning: ' : ': ') + p.message);
  lines.push('mirvo check: ' + report.count);
  assert.equal(lines.join('\n') + '\n', r.stderr);
  assert.ok(report.errors >= 3, JSON.stringify(report));
  const built = api.build(broken, fs.readFileSync(player));
  assert.equal(built.bytes, undefined);
  assert.equal(built.report.errors, report.errors);
  // A good source checks clean, and counts what check counts.
  const good = api.check(sources['picture.toml']);
  assert.equal(good.ok, true);
  assert.equal(mirvo('check', 'picture.toml').stdout,
    `picture.toml: ok, ${good.questions} questions, ${good.media} media files\n`);
});

test('the page data is what mirvo export puts into the page', () => {
  for (const name of ['picture.toml', 'text.toml']) {
    const page = name.replace('.toml', '.html');
    assert.equal(mirvo('export', name, '-o', page).status, 0);
    const html = fs.readFileSync(path.join(out, page), 'utf8');
    const made = api.pageQuiz(sources[name]);
    assert.ok(made.json, JSON.stringify(made));
    assert.ok(html.includes(`<script type="application/json" id="mirvo-quiz">${made.json}</script>`), name);
  }
});

test('the notes asked for alone are, format by format, the bank file\'s and the ones mirvo export prints', () => {
  // The picture quiz has all the notes there are to give (two answers, codes,
  // an answer picture, accents, pictures GIFT cannot carry); the text one none for XML.
  for (const name of ['picture.toml', 'text.toml', 'audio.toml']) {
    const alone = api.bankNotes(sources[name]);
    assert.ok(alone.notes, JSON.stringify(alone));
    for (const format of ['gift', 'moodle-xml']) {
      const r = mirvo('export', name, '--format', format, '-o', `${name}.${format}`);
      assert.equal(r.status, 0, r.stderr);
      const printed = r.stderr.split('\n').map((l) => l.match(/not written: (.*)$/)?.[1]).filter(Boolean);
      const written = api.bank(sources[name], format);
      assert.deepEqual(alone.notes[format], printed, `${name} ${format}`);
      assert.deepEqual(written.notes, printed, `${name} ${format}`);
      assert.ok(Buffer.from(written.bytes).equals(fs.readFileSync(path.join(out, `${name}.${format}`))), `${name} ${format}`);
    }
  }
  assert.ok(api.bankNotes(sources['picture.toml']).notes.gift.length > 3);
  assert.deepEqual(api.bankNotes('title = "T"\n[[question]]\ntext = "Où ?"\n').report?.errors, 1);
});

test('a picture is prepared again when other bytes come under its name, and what is kept stays right', () => {
  const playerBytes = fs.readFileSync(player);
  const picture = sources['picture.toml'];
  api.setMedia(media);
  const first = api.build(picture, playerBytes).bytes;
  assert.ok(first);
  // The same bytes handed over again, as the studio does after any change: the same executable.
  api.setMedia({ ...media });
  assert.ok(Buffer.from(api.build(picture, playerBytes).bytes).equals(Buffer.from(first)));
  // Damaged under the same name: check's error, not the picture prepared before.
  api.setMedia({ ...media, 'img/red.jpg': media['img/red.jpg'].subarray(0, 200) });
  const damaged = api.check(picture);
  assert.equal(damaged.ok, false);
  assert.match(damaged.problems.map((p) => p.message).join('\n'), /"img\/red.jpg" /);
  // Another picture under that name: what mirvo builds from it, to the byte.
  // A noisy photo, resized and encoded: the arithmetic of every build must agree.
  const other = fs.readFileSync(path.join(root, 'tests/data/pictures/photo600x400.jpg'));
  fs.mkdirSync(path.join(out, 'other/img'), { recursive: true });
  for (const [name, bytes] of Object.entries({ ...media, 'img/red.jpg': other })) {
    fs.mkdirSync(path.join(out, 'other', path.dirname(name)), { recursive: true });
    fs.writeFileSync(path.join(out, 'other', name), bytes);
  }
  fs.writeFileSync(path.join(out, 'other/picture.toml'), picture);
  assert.equal(mirvo('build', 'other/picture.toml', '-o', 'other/picture.exe', '--player', player).status, 0);
  api.setMedia({ ...media, 'img/red.jpg': other });
  assert.ok(Buffer.from(api.build(picture, playerBytes).bytes).equals(fs.readFileSync(path.join(out, 'other/picture.exe'))));
  // And back.
  api.setMedia(media);
  assert.ok(Buffer.from(api.build(picture, playerBytes).bytes).equals(Buffer.from(first)));
  // A name no longer given is gone from the module, as a file gone from the folder.
  const { 'img/red.jpg': gone, ...rest } = media;
  api.setMedia(rest);
  assert.match(api.check(picture).problems.map((p) => p.message).join('\n'), /cannot read the media file "img\/red.jpg"/);
  // Given again, then handed over unchanged: the picture prepared from those bytes is used, not decoded again.
  api.setMedia(media);
  api.check(picture);
  const decoded = api.picturesDecoded();
  api.setMedia({ ...media });
  assert.ok(Buffer.from(api.build(picture, playerBytes).bytes).equals(Buffer.from(first)));
  assert.equal(api.picturesDecoded(), decoded);
});
