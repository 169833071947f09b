// One of the studio's IndexedDB databases: opened once, migrated forward a
// version at a time from the one the browser has, and transactions that
// resolve once committed. The library and the pupils' results each keep one.
'use strict';
const StudioDatabase = (() => {
  // name and version of the database; upgrades[v](db) adds what version v
  // adds; stores maps the callers' names to the stores' own; closedByNewer()
  // is called when a newer studio in another tab takes the database over.
  function versioned({ name, version, upgrades, stores, closedByNewer = () => {} }) {
    let opened = null;
    function database() {
      if (!opened) {
        opened = new Promise((resolve, reject) => {
          if (typeof indexedDB === 'undefined') throw new Error('IndexedDB indisponible');
          const r = indexedDB.open(name, version);
          r.onupgradeneeded = (e) => {
            for (let v = e.oldVersion + 1; v <= version; v++) upgrades[v](r.result);
          };
          r.onsuccess = () => {
            const db = r.result;
            // A newer studio opened in another tab: let it migrate.
            db.onversionchange = () => {
              db.close();
              opened = null;
              closedByNewer();
            };
            resolve(db);
          };
          r.onerror = () => reject(r.error);
          r.onblocked = () => reject(new Error('base bloquée par un autre onglet'));
        });
        opened.catch(() => { opened = null; });
      }
      return opened;
    }

    // Runs `use(byName)` in one transaction over `parts` (keys of `stores`);
    // resolves with its result once the transaction has committed, rejects
    // if it did not (a throw in `use` aborts it).
    async function transaction(parts, mode, use) {
      const db = await database();
      const tx = db.transaction(parts.map((p) => stores[p]), mode);
      const byName = Object.fromEntries(parts.map((p) => [p, tx.objectStore(stores[p])]));
      const done = new Promise((resolve, reject) => {
        tx.oncomplete = resolve;
        tx.onerror = () => reject(tx.error);
        tx.onabort = () => reject(tx.error || new Error('écriture abandonnée'));
      });
      let result;
      try {
        result = use(byName);
      } catch (e) {
        tx.abort();
        throw e;
      }
      await done;
      return result;
    }
    return { database, transaction };
  }
  return { versioned };
})();
