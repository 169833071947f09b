// The library's keeping in the browser (IndexedDB): every quiz as its keys
// ({ quiz, questions }) with the hash of each media file it names, and each
// media file once, under the SHA-256 of its bytes, whoever uses it. Storing
// a change writes the quiz's keys and only the media that are new; media no
// quiz names any more are collected.
//
// The schema is versioned and only ever migrated forward: version 1 (the
// studio that kept one document) had a store "work" holding it under
// "current"; version 2 adds "quizzes", "media" and "meta", and that
// document becomes the library's first quiz the first time it opens;
// version 3 adds "pictures": what the authoring core prepared from a media
// file (its facts and the bytes a quiz stores), under the file's hash, so
// that a photo is decoded once in this browser, not at every opening.
'use strict';
const StudioStore = (() => {
  const databaseName = 'mirvo-studio';
  const schemaVersion = 3;
  const stores = { legacy: 'work', quizzes: 'quizzes', media: 'media', meta: 'meta', pictures: 'pictures' };
  const legacyKey = 'current';

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }

  // Each version's additions, applied in order from the one the browser has.
  const upgrades = {
    1: (db) => db.createObjectStore(stores.legacy),
    2: (db) => {
      db.createObjectStore(stores.quizzes, { keyPath: 'id' });
      db.createObjectStore(stores.media);
      db.createObjectStore(stores.meta);
    },
    3: (db) => db.createObjectStore(stores.pictures),
  };

  let onClosedByNewer = () => {};
  const { transaction } = StudioDatabase.versioned({
    name: databaseName, version: schemaVersion, upgrades, stores,
    // The page says so: this tab can no longer store what is typed in it.
    closedByNewer: () => onClosedByNewer(),
  });

  // The hash of each media file's bytes, worked out once per bytes object:
  // documents and their undo history share the same arrays.
  const hashes = new WeakMap();
  const hex = (n) => (n >>> 0).toString(16).padStart(8, '0');
  // Where a browser gives no SubtleCrypto to a page opened from disk: two
  // 32-bit FNV-1a runs and the length, under their own prefix.
  function fallbackHash(bytes) {
    let a = 0x811c9dc5;
    let b = 0x050c5d1f;
    for (let i = 0; i < bytes.length; i++) {
      a = Math.imul(a ^ bytes[i], 0x01000193);
      b = Math.imul(b ^ bytes[bytes.length - 1 - i], 0x01000193);
    }
    return `fnv-${hex(a)}${hex(b)}-${bytes.length}`;
  }
  async function hashOf(bytes) {
    let h = hashes.get(bytes);
    if (!h) {
      if (globalThis.crypto?.subtle) {
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        h = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
      } else h = fallbackHash(bytes);
      hashes.set(bytes, h);
    }
    return h;
  }

  // Hashes known to be in the media store (read at start, grown by each
  // store, shrunk by each collection, here or in another tab).
  const stored = new Set();
  let storedRead = null;
  function readStored() {
    if (!storedRead) {
      storedRead = transaction(['media'], 'readonly', (s) => request(s.media.getAllKeys()))
        .then(async (keys) => { for (const k of await keys) stored.add(k); });
      storedRead.catch(() => { storedRead = null; });
    }
    return storedRead;
  }
  const forget = (deleted) => { for (const h of deleted) stored.delete(h); };
  // Media files, and pictures prepared from them, read back from the
  // browser so far (the tests, the bench: a tab that follows another's
  // keystrokes reads none).
  let mediaFilesRead = 0;

  // { name: hash } of the media a document's keys name, and the bytes of those not stored yet.
  async function mediaOf(doc, used) {
    const refs = {};
    const fresh = new Map();
    let bytesSize = 0;
    for (const [name, bytes] of Object.entries(used)) {
      const h = await hashOf(bytes);
      refs[name] = h;
      bytesSize += bytes.length;
      if (!stored.has(h)) fresh.set(h, bytes);
    }
    return { refs, fresh, bytesSize };
  }

  // Stores quiz `record` (its keys and metadata; `record.media` the bytes of
  // the media it names): its keys and only the media that are new, in one
  // transaction. Resolves with { record } as stored and how many media
  // files were new.
  async function saveQuiz(record) {
    await readStored();
    const { refs, fresh, bytesSize } = await mediaOf(record, record.media);
    const keys = { quiz: record.quiz, questions: record.questions };
    const kept = { ...record, media: refs, size: bytesSize + JSON.stringify(keys).length };
    // What the record holds besides (its creation, its place in the bin)
    // stays as stored: another tab may have changed it.
    const result = await transaction(['quizzes', 'media'], 'readwrite', (s) => {
      const out = {};
      for (const [h, bytes] of fresh) s.media.put(bytes, h);
      s.quizzes.get(record.id).onsuccess = (e) => {
        out.kept = { ...(e.target.result || {}), ...kept };
        s.quizzes.put(out.kept);
      };
      return out;
    });
    for (const h of fresh.keys()) stored.add(h);
    return { record: result.kept, newMedia: fresh.size };
  }

  // Every quiz's record, media as hashes (the list, the bin).
  const listQuizzes = () => transaction(['quizzes'], 'readonly', (s) => request(s.quizzes.getAll()))
    .then((r) => r);

  const quizRecord = (id) => transaction(['quizzes'], 'readonly', (s) => request(s.quizzes.get(id))).then((r) => r);

  // The bytes of media { name: hash } as stored: { media: { name: bytes }, missing: [name] }.
  async function readMedia(refs) {
    const missing = [];
    const media = await transaction(['media'], 'readonly', (s) => {
      const out = {};
      for (const [name, h] of Object.entries(refs || {})) {
        s.media.get(h).onsuccess = (m) => {
          if (m.target.result) {
            out[name] = m.target.result;
            hashes.set(m.target.result, h);
            mediaFilesRead++;
          } else missing.push(name);
        };
      }
      return out;
    });
    return { media, missing };
  }

  // A quiz with its media's bytes, or null.
  async function loadQuiz(id) {
    let missing = [];
    const read = await transaction(['quizzes', 'media'], 'readonly', (s) => {
      const out = { record: null, media: {} };
      s.quizzes.get(id).onsuccess = (e) => {
        out.record = e.target.result || null;
        for (const [name, h] of Object.entries(out.record?.media || {})) {
          s.media.get(h).onsuccess = (m) => {
            if (m.target.result) {
              out.media[name] = m.target.result;
              hashes.set(m.target.result, h);
              mediaFilesRead++;
            } else missing.push(name);
          };
        }
      };
      return out;
    });
    if (!read.record) return null;
    return { ...read.record, media: read.media, missing };
  }

  // Changes some metadata of quiz `id` (its place in the bin, the time it
  // was last written to a file) without touching its keys.
  async function updateQuiz(id, change) {
    await transaction(['quizzes'], 'readwrite', (s) => {
      s.quizzes.get(id).onsuccess = (e) => {
        if (e.target.result) s.quizzes.put({ ...e.target.result, ...change(e.target.result) });
      };
    });
  }

  const removeQuizzes = (ids) => transaction(['quizzes'], 'readwrite', (s) => {
    for (const id of ids) s.quizzes.delete(id);
  });

  // Removes the media no stored quiz names and `inUse` (hashes an open undo
  // history still holds) does not hold. Resolves with the hashes removed.
  async function collect(inUse) {
    const deleted = await transaction(['quizzes', 'media', 'pictures'], 'readwrite', (s) => {
      const out = [];
      s.quizzes.getAll().onsuccess = (e) => {
        const named = new Set(inUse);
        for (const q of e.target.result) for (const h of Object.values(q.media || {})) named.add(h);
        s.media.getAllKeys().onsuccess = (k) => {
          const kept = new Set(named);
          for (const h of k.target.result) {
            if (!named.has(h)) {
              s.media.delete(h);
              s.pictures.delete(picturesOf(h));
              out.push(h);
            } else kept.add(h);
          }
          // Pictures kept ahead of a file given whose storing never came (refused, or the tab closed).
          s.pictures.getAllKeys().onsuccess = (p) => {
            for (const key of p.target.result) if (!kept.has(key.slice(0, key.indexOf('|')))) s.pictures.delete(key);
          };
        };
      };
      return out;
    });
    forget(deleted);
    return deleted;
  }

  // Pictures prepared from the media file of hash `h`: keys "h|…", one
  // per way the core was asked to prepare it.
  const picturesOf = (h) => IDBKeyRange.bound(`${h}|`, `${h}|\uffff`);
  const pictureKey = (h, p) => `${h}|${p.version}|${p.red},${p.green},${p.blue}|${p.keep ? 1 : 0}`;

  // The pictures prepared from the media files of hashes `hs`: [{ hash, ...picture }].
  const readPictures = (hs) => transaction(['pictures'], 'readonly', (s) => {
    const out = [];
    for (const h of hs) {
      s.pictures.getAll(picturesOf(h)).onsuccess = (e) => {
        for (const p of e.target.result) out.push({ ...p, hash: h });
        mediaFilesRead += e.target.result.length;
      };
    }
    return out;
  });

  // Keeps pictures [{ hash, version, red, green, blue, keep, ... }] whose
  // media file is stored (one a collection has removed is not kept), or,
  // `ahead`, of a file about to be stored: another tab reading it then
  // finds its pictures already there (a collection removes them if the
  // file never comes).
  const savePictures = (pictures, { ahead = false } = {}) => transaction(['media', 'pictures'], 'readwrite', (s) => {
    for (const { hash, name, ...p } of pictures) {
      if (ahead) s.pictures.put(p, pictureKey(hash, p));
      else {
        s.media.getKey(hash).onsuccess = (e) => {
          if (e.target.result !== undefined) s.pictures.put(p, pictureKey(hash, p));
        };
      }
    }
  });

  const getMeta = (key) => transaction(['meta'], 'readonly', (s) => request(s.meta.get(key))).then((r) => r);
  const setMeta = (key, value) => transaction(['meta'], 'readwrite', (s) => { s.meta.put(value, key); });

  // The one document the studio of version 1 kept, made the library's
  // quiz `makeRecord(doc)` gives, in the same transaction that takes it
  // out of the old store (two tabs opening at once migrate it once).
  // Resolves with the new record's id, or null when there was none.
  async function migrateLegacy(makeRecord) {
    const old = await transaction(['legacy'], 'readonly', (s) => request(s.legacy.get(legacyKey))).then((r) => r);
    if (!old) return null;
    await readStored();
    const record = makeRecord({ quiz: old.quiz, questions: old.questions, media: old.media || {} }, old.inFile);
    const { refs, fresh, bytesSize } = await mediaOf(record, record.media);
    const keys = { quiz: record.quiz, questions: record.questions };
    const kept = { ...record, media: refs, size: bytesSize + JSON.stringify(keys).length };
    const moved = await transaction(['legacy', 'quizzes', 'media'], 'readwrite', (s) => {
      const out = { done: false };
      s.legacy.get(legacyKey).onsuccess = (e) => {
        if (!e.target.result) return;
        for (const [h, bytes] of fresh) s.media.put(bytes, h);
        s.quizzes.put(kept);
        s.legacy.delete(legacyKey);
        out.done = true;
      };
      return out;
    });
    if (!moved.done) return null;
    for (const h of fresh.keys()) stored.add(h);
    return kept.id;
  }

  return {
    saveQuiz, loadQuiz, readMedia, quizRecord, listQuizzes, updateQuiz, removeQuizzes, collect, forget, hashOf,
    getMeta, setMeta, migrateLegacy, readPictures, savePictures,
    mediaFilesRead: () => mediaFilesRead,
    onClosedByNewer: (f) => { onClosedByNewer = f; },
  };
})();
