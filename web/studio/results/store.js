// A class's handed-in files, kept in the browser with the quiz of the
// library they were given to: their own IndexedDB database, one record per
// quiz of "Mes quiz" (its id), so a quiz's results come back with the quiz,
// go with it when the bin is emptied, travel in its backup, and the files of
// one quiz never mix with another's. Nothing leaves the computer.
//
// The schema is versioned and only ever migrated forward: version 1 kept
// the files under the quiz's identity (store "results"); version 2 keeps
// them under the library quiz's id (store "quizzes"), and a class kept
// under an identity moves to the first quiz of that identity opened in the
// "Résultats" view.
'use strict';
const StudioResultsStore = (() => {
  const databaseName = 'mirvo-results';
  const schemaVersion = 2;
  const stores = { byIdentity: 'results', byQuiz: 'quizzes' };

  const upgrades = {
    1: (db) => db.createObjectStore(stores.byIdentity),
    2: (db) => db.createObjectStore(stores.byQuiz),
  };

  const { transaction } = StudioDatabase.versioned({ name: databaseName, version: schemaVersion, upgrades, stores });

  // files: [{ file, folder, bytes, pupil }], in the order they were given.
  async function save(quizId, files) {
    await transaction(['byQuiz'], 'readwrite', (s) => s.byQuiz.put({ quiz: quizId, files }, quizId));
  }

  // The files kept for library quiz `quizId`; a class a studio of version 1
  // kept under `identity` moves to it, in the same transaction.
  async function load(quizId, identity) {
    const out = await transaction(['byQuiz', 'byIdentity'], 'readwrite', (s) => {
      const r = { files: [] };
      s.byQuiz.get(quizId).onsuccess = (e) => {
        if (e.target.result) {
          r.files = e.target.result.files;
          return;
        }
        if (!identity) return;
        s.byIdentity.get(identity).onsuccess = (old) => {
          if (!old.target.result) return;
          r.files = old.target.result.files;
          s.byQuiz.put({ quiz: quizId, files: r.files }, quizId);
          s.byIdentity.delete(identity);
        };
      };
      return r;
    });
    return out.files;
  }

  const clear = (quizId) => transaction(['byQuiz'], 'readwrite', (s) => { s.byQuiz.delete(quizId); });

  // The quizzes emptied from the bin: their classes go with them.
  const removeQuizzes = (ids) => transaction(['byQuiz'], 'readwrite', (s) => {
    for (const id of ids) s.byQuiz.delete(id);
  });

  // How many pupils the files of quiz `quizId` are, as last judged (files
  // left out are none), for the library's list.
  const setPupils = (quizId, pupils) => transaction(['byQuiz'], 'readwrite', (s) => {
    s.byQuiz.get(quizId).onsuccess = (e) => {
      if (e.target.result) s.byQuiz.put({ ...e.target.result, pupils }, quizId);
    };
  });

  // { quizId: how many pupils' results } for the library's list (the files
  // kept, where they were not judged since they came).
  async function counts() {
    const out = await transaction(['byQuiz'], 'readonly', (s) => {
      const r = {};
      s.byQuiz.openCursor().onsuccess = (e) => {
        const cursor = e.target.result;
        if (!cursor) return;
        r[cursor.key] = cursor.value.pupils ?? cursor.value.files.length;
        cursor.continue();
      };
      return r;
    });
    return out;
  }

  // A backup's "results.json" of one quiz: its files, their bytes as
  // base64 (sheets are Windows-1252, not text to keep as such).
  const format = 'mirvo-class';
  const formatVersion = 1;
  function toBase64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

  // The files kept for quiz `quizId`, and how many pupils they were last judged to be.
  async function kept(quizId) {
    const r = await transaction(['byQuiz'], 'readonly', (s) => s.byQuiz.get(quizId));
    return r.result ? { files: r.result.files, pupils: r.result.pupils } : { files: [] };
  }

  function toJson({ files, pupils }) {
    return JSON.stringify({ format, version: formatVersion, ...(Number.isInteger(pupils) ? { pupils } : {}), files: files.map((f) => ({
      file: f.file, folder: f.folder, pupil: f.pupil, bytes: toBase64(f.bytes) })) }, null, 1);
  }

  // { files, pupils } of a backup's results.json, or null when it is not one.
  function fromJson(text) {
    try {
      const json = JSON.parse(text);
      if (json?.format !== format || !Number.isInteger(json.version) || json.version > formatVersion
        || !Array.isArray(json.files)) return null;
      const files = json.files.filter((f) => f && typeof f.file === 'string' && typeof f.bytes === 'string').map((f) => ({
        file: f.file, folder: typeof f.folder === 'string' ? f.folder : '', pupil: typeof f.pupil === 'string' ? f.pupil : '',
        bytes: fromBase64(f.bytes) }));
      return { files, pupils: Number.isInteger(json.pupils) ? json.pupils : undefined };
    } catch {
      return null;
    }
  }

  // Files from a backup ({ files, pupils }) added to those quiz `quizId`
  // keeps: a file already there (same place, same bytes) is not added
  // twice. The backup's count of pupils holds while nothing was there.
  async function merge(quizId, { files, pupils }) {
    const there = await load(quizId, null);
    const key = (f) => `${f.folder}/${f.file}/${toBase64(f.bytes)}`;
    const known = new Set(there.map(key));
    const fresh = files.filter((f) => !known.has(key(f)));
    if (!fresh.length) return 0;
    await save(quizId, [...there, ...fresh]);
    if (!there.length && pupils !== undefined) await setPupils(quizId, pupils);
    return fresh.length;
  }

  return { save, load, kept, clear, removeQuizzes, setPupils, counts, toJson, fromJson, merge };
})();
