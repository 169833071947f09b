// A class's handed-in files, kept in the browser with the quiz they are of:
// their own IndexedDB object store, keyed by the quiz's identity (what the
// authoring core computes), so a quiz's results come back with the quiz and
// the files of one quiz never mix with another's. Nothing leaves the
// computer.
'use strict';
const StudioResultsStore = (() => {
  const databaseName = 'mirvo-results';
  const storeName = 'results';

  let opened = null;
  function database() {
    if (!opened) {
      opened = new Promise((resolve, reject) => {
        if (typeof indexedDB === 'undefined') throw new Error('IndexedDB indisponible');
        const r = indexedDB.open(databaseName, 1);
        r.onupgradeneeded = () => r.result.createObjectStore(storeName);
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
        r.onblocked = () => reject(new Error('base bloquée par un autre onglet'));
      });
      opened.catch(() => { opened = null; });
    }
    return opened;
  }

  async function transaction(mode, use) {
    const db = await database();
    const tx = db.transaction(storeName, mode);
    const result = use(tx.objectStore(storeName));
    await new Promise((resolve, reject) => {
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error || new Error('écriture abandonnée'));
    });
    return result;
  }

  // files: [{ file, folder, bytes, pupil }], in the order they were given.
  async function save(identity, files) {
    await transaction('readwrite', (store) => store.put({ identity, files }, identity));
  }

  async function load(identity) {
    let r;
    await transaction('readonly', (store) => { r = store.get(identity); });
    return r.result ? r.result.files : [];
  }

  async function clear(identity) {
    await transaction('readwrite', (store) => store.delete(identity));
  }

  return { save, load, clear };
})();
