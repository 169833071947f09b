// "Mes quiz": every quiz made, imported or opened, kept in the browser. A
// quiz is kept as a record: its keys, its media, when it was made and last
// changed, whether a file holds it, and whether it is in the bin.
'use strict';
const StudioLibrary = (() => {
  // Past this share of the quota, the studio warns before it is reached.
  const quotaWarningShare = 0.8;
  // Changes no file holds for this long make the library offer a backup.
  const backupReminderMs = 3 * 24 * 60 * 60 * 1000;
  // A backup's entries and the sources in it are the same bytes whenever they are made.
  const zipTime = new Date(2020, 0, 1, 12, 0, 0);
  const lastBackupKey = 'backupAt';
  // Beside a quiz's source in a backup: the pupils' files kept for it.
  const resultsSuffix = '.results.json';
  // The list of a backup's quizzes, at its root.
  const backupList = 'mirvo-backup.json';
  const backupFormat = 'mirvo-backup';
  const strToU8 = (text) => new TextEncoder().encode(text);

  const newId = () => (crypto.randomUUID ? crypto.randomUUID()
    : `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`);

  // What a document keeps besides its keys: the comment atop an imported
  // quiz's source, the pass mark of its SCORM packages. Both are stored,
  // unset too, so that a stored record loses one taken away.
  const besidesOf = (from) => ({ note: from.note, mastery: from.mastery });
  const keysOf = (doc) => ({ quiz: doc.quiz, questions: doc.questions, ...besidesOf(doc) });

  // Stores the document of quiz `id` as it stands; `inFile` when a file holds exactly it.
  function save(id, doc, inFile) {
    const now = Date.now();
    return StudioStore.saveQuiz({ id, ...keysOf(doc), media: StudioState.usedMedia(doc), updated: now, inFile: !!inFile,
      ...(inFile ? { savedAt: now } : {}) });
  }

  // The document version 1 of the studio kept, made the library's first quiz.
  function migrate() {
    const now = Date.now();
    return StudioStore.migrateLegacy((doc, inFile) => ({ id: newId(), ...keysOf(doc), media: StudioState.usedMedia(doc),
      created: now, updated: now, inFile: !!inFile, savedAt: inFile ? now : 0, deleted: 0 }));
  }

  // A new quiz in the library, holding `doc`; resolves with its id.
  async function add(doc, inFile) {
    const id = newId();
    const now = Date.now();
    await StudioStore.saveQuiz({ id, ...keysOf(doc), media: StudioState.usedMedia(doc), created: now, updated: now,
      inFile: !!inFile, savedAt: inFile ? now : 0, deleted: 0 });
    return id;
  }

  // { doc, record, missing } of quiz `id`, or null.
  async function open(id) {
    const r = await StudioStore.loadQuiz(id);
    if (!r) return null;
    return { doc: { quiz: r.quiz, questions: r.questions, media: r.media, ...besidesOf(r) }, record: r, missing: r.missing };
  }

  // The media { name: hash } of a stored record as bytes, those of `have`
  // (media already in the page) kept, and only the others read from the
  // browser: `have` itself when it holds exactly them, so that the core,
  // given the same object, has nothing to take in again.
  async function mediaFor(refs, have) {
    const byHash = new Map();
    for (const bytes of Object.values(have)) byHash.set(await StudioStore.hashOf(bytes), bytes);
    const media = {};
    const unread = {};
    for (const [name, h] of Object.entries(refs || {})) {
      if (byHash.has(h)) media[name] = byHash.get(h);
      else unread[name] = h;
    }
    const names = Object.keys(media);
    const fresh = Object.keys(unread);
    if (!fresh.length && names.length === Object.keys(have).length && names.every((n) => have[n] === media[n])) {
      return { media: have, fresh };
    }
    if (fresh.length) Object.assign(media, (await StudioStore.readMedia(unread)).media);
    return { media, fresh };
  }

  // { doc, record, fresh } of quiz `id` as stored, its media taken from
  // `have` where they are the same bytes (`fresh`: the names of the others),
  // or null.
  async function reopen(id, have) {
    const record = await StudioStore.quizRecord(id);
    if (!record) return null;
    const { media, fresh } = await mediaFor(record.media, have);
    return { doc: { quiz: record.quiz, questions: record.questions, media, ...besidesOf(record) }, record, fresh };
  }

  // The quizzes (newest change first) and the bin (latest deleted first),
  // each with how many pupils' results it keeps (`results`).
  async function list() {
    const [all, counts] = await Promise.all([StudioStore.listQuizzes(), StudioResultsStore.counts()]);
    for (const q of all) q.results = counts[q.id] || 0;
    return {
      quizzes: all.filter((q) => !q.deleted).sort((a, b) => b.updated - a.updated),
      bin: all.filter((q) => q.deleted).sort((a, b) => b.deleted - a.deleted),
    };
  }

  // A copy of the quiz, without its pupils' results: they were handed in
  // for the original.
  async function duplicate(id, copyTitle) {
    const opened = await open(id);
    if (!opened) return null;
    const { doc } = opened;
    return add({ ...doc, quiz: { ...doc.quiz, title: copyTitle(doc.quiz.title) } }, false);
  }

  const toBin = (id) => StudioStore.updateQuiz(id, () => ({ deleted: Date.now() }));
  const restore = (id) => StudioStore.updateQuiz(id, () => ({ deleted: 0 }));

  // The bin emptied: its quizzes, their pupils' results and the media only
  // they named are gone. The results go after the quizzes: a quiz never
  // stays without them.
  async function emptyBin(inUse) {
    const { bin } = await list();
    const ids = bin.map((q) => q.id);
    await StudioStore.removeQuizzes(ids);
    await StudioResultsStore.removeQuizzes(ids);
    return StudioStore.collect(inUse);
  }

  // The most recently changed quiz not in the bin, or null.
  async function latest() {
    const { quizzes } = await list();
    return quizzes[0]?.id || null;
  }

  // What the browser lets the studio keep: { usage, quota, persisted, nearlyFull } or null.
  async function usage() {
    if (!navigator.storage?.estimate) return null;
    const { usage: used, quota } = await navigator.storage.estimate();
    const persisted = navigator.storage.persisted ? await navigator.storage.persisted() : false;
    return { usage: used, quota, persisted, nearlyFull: quota > 0 && used / quota >= quotaWarningShare };
  }

  // Asks the browser not to clear the library when space runs short.
  const persist = () => (navigator.storage?.persist ? navigator.storage.persist().catch(() => false) : Promise.resolve(false));

  // The backup: one .zip holding each quiz's source, its .toml named from
  // its title, its media beside it as given (the originals: the backup
  // brings the work back whole), and, when pupils' results are kept for
  // it, the same name with `.results.json`. Quizzes that name the same
  // media with the same bytes (a copy, a series on the same photos) share
  // one folder, so that each media file is written once; one whose media
  // would clash by name goes into a folder of its own ("2/", "3/"…).
  // `mirvo-backup.json` lists the quizzes. { name, bytes, count }.
  async function backup(sourceText, safeName, stamp) {
    const { quizzes } = await list();
    const files = {};
    const folders = [];  // { prefix, media: Map(name -> hash), sources: Set(name) }
    const listed = [];
    for (const q of quizzes.slice().reverse()) {
      const { doc } = await open(q.id);
      const used = Object.entries(StudioState.usedMedia(doc));
      const hashes = new Map();
      for (const [name, bytes] of used) hashes.set(name, await StudioStore.hashOf(bytes));
      const fits = (f) => used.every(([name]) => !f.sources.has(name) && (!f.media.has(name) || f.media.get(name) === hashes.get(name)));
      let folder = folders.find(fits);
      if (!folder) {
        folder = { prefix: folders.length ? `${folders.length + 1}/` : '', media: new Map(), sources: new Set() };
        folders.push(folder);
      }
      const base = safeName(doc.quiz.title);
      let name = `${base}.toml`;
      for (let n = 2; folder.sources.has(name) || folder.media.has(name); n++) name = `${base} (${n}).toml`;
      folder.sources.add(name);
      files[folder.prefix + name] = strToU8(sourceText(doc));
      for (const [media, bytes] of used) {
        if (folder.media.has(media)) continue;
        folder.media.set(media, hashes.get(media));
        files[folder.prefix + media] = bytes;
      }
      const entry = { source: folder.prefix + name };
      // Every file kept, those left out too: the quiz may be edited back to the one they are of.
      const kept = await StudioResultsStore.kept(q.id);
      if (kept.files.length) {
        entry.results = entry.source.replace(/\.toml$/, resultsSuffix);
        files[entry.results] = strToU8(StudioResultsStore.toJson(kept));
      }
      listed.push(entry);
    }
    files[backupList] = strToU8(JSON.stringify({ format: backupFormat, quizzes: listed }, null, 1));
    const bytes = fflate.zipSync(files, { mtime: zipTime });
    await StudioStore.setMeta(lastBackupKey, Date.now());
    return { name: `${stamp}.zip`, bytes, count: quizzes.length };
  }

  const lastBackup = () => StudioStore.getMeta(lastBackupKey).then((t) => t || 0);

  // A backup's bytes: each quiz in it, read ({ doc, missing } or { error }),
  // with the pupils' files kept beside it (`results`, or null), or null
  // when it is not one. A backup lists its quizzes in `mirvo-backup.json`;
  // one made before held only each quiz's source .zip and its results.
  function backupEntries(bytes) {
    const { entries } = StudioOpening.unzip(bytes);
    if (!entries) return null;
    const resultsOf = (name) => (entries[name] ? StudioResultsStore.fromJson(fflate.strFromU8(entries[name])) : null);
    if (entries[backupList]) {
      let listing = null;
      try {
        listing = JSON.parse(fflate.strFromU8(entries[backupList]));
      } catch {
        return null;
      }
      if (listing?.format !== backupFormat || !Array.isArray(listing.quizzes)) return null;
      return listing.quizzes.filter((q) => typeof q?.source === 'string' && entries[q.source]).map((q) => ({
        name: q.source,
        opened: StudioOpening.fromSource(fflate.strFromU8(entries[q.source]), entries,
          q.source.slice(0, q.source.lastIndexOf('/') + 1)),
        results: typeof q.results === 'string' ? resultsOf(q.results) : null,
      }));
    }
    const names = Object.keys(entries).filter((n) => !n.endsWith('/'));
    const zips = names.filter((n) => n.toLowerCase().endsWith('.zip'));
    const results = names.filter((n) => n.endsWith(resultsSuffix));
    if (!zips.length || zips.length + results.length !== names.length) return null;
    return zips.map((name) => ({ name, opened: StudioOpening.fromZip(entries[name]),
      results: resultsOf(name.replace(/\.zip$/i, resultsSuffix)) }));
  }

  // Quizzes read from a backup, added beside those there: one whose source
  // and media are already in the library is not added twice, and gains the
  // pupils' files of the backup it does not keep yet.
  // `docs` is [{ doc, results }]; resolves with { added, kept }.
  async function addAll(docs, sourceText) {
    const { quizzes } = await list();
    const there = new Map();
    for (const q of quizzes) there.set(sourceText(q) + JSON.stringify(q.media), q.id);
    let added = 0;
    let kept = 0;
    for (const { doc, results } of docs) {
      const refs = {};
      for (const [name, bytes] of Object.entries(StudioState.usedMedia(doc))) refs[name] = await StudioStore.hashOf(bytes);
      const same = sourceText(doc) + JSON.stringify(refs);
      let id = there.get(same);
      if (id) kept++;
      else {
        id = await add(doc, true);
        there.set(same, id);
        added++;
      }
      if (results?.files.length) await StudioResultsStore.merge(id, results);
    }
    return { added, kept };
  }

  // Whether the library should offer a backup now: changes that no file
  // holds, and the last backup (or the first such change) days old.
  function backupDue(quizzes, backupAt, now) {
    const unsaved = quizzes.filter((q) => !q.inFile && q.updated > backupAt);
    if (!unsaved.length) return false;
    const since = backupAt || Math.min(...unsaved.map((q) => q.created || q.updated));
    return now - since >= backupReminderMs;
  }

  return { besidesOf, save, migrate, add, open, reopen, list, duplicate, toBin, restore, emptyBin, latest, usage, persist, backup, lastBackup,
    backupEntries, addAll, backupDue, zipTime };
})();
