// The work kept in the browser (IndexedDB), media included, so that closing
// the studio loses nothing: every change is stored before it is shown, and
// the studio opens on what was stored. A browser that refuses (private mode,
// storage full) is reported at once; the work then stays in the page.
'use strict';
const StudioPersistence = (() => {
  const databaseName = 'mirvo-studio';
  const storeName = 'work';
  const currentKey = 'current';

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }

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

  // The document as it is to come back: its keys, the media its keys name,
  // and whether it is in a file already.
  async function save(record) {
    await transaction('readwrite', (store) => store.put(record, currentKey));
  }

  async function load() {
    let r;
    await transaction('readonly', (store) => { r = store.get(currentKey); });
    return r.result || null;
  }

  return { save, load };
})();
