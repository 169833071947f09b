// One of the studio's IndexedDB databases: opened once, migrated forward a
// version at a time from the one the browser has, and transactions that
// resolve once committed. The library and the pupils' results each keep one.
'use strict';
const StudioDatabase = (() => {
  // name and version of the database; upgrades[v](db) adds what version v
  // adds; stores maps the callers' names to the stores' own; closedByNewer()
  // is called when a newer studio in another tab takes the database over.
  // Told true while an open waits for another tab to let go of an older
  // version, false once it has gone through (set by the studio's start).
  let waiting = () => {};
  function versioned({ name, version, upgrades, stores, closedByNewer = () => {} }) {
    let opened = null;
    function database() {
      if (!opened) {
        opened = new Promise((resolve, reject) => {
          if (typeof indexedDB === 'undefined') throw new Error(StudioTexts.noDatabase);
          const r = indexedDB.open(name, version);
          let blocked = false;
          r.onupgradeneeded = (e) => {
            for (let v = e.oldVersion + 1; v <= version; v++) upgrades[v](r.result);
          };
          r.onsuccess = () => {
            const db = r.result;
            if (blocked) waiting(false);
            // A newer studio opened in another tab: let it migrate.
            db.onversionchange = () => {
              db.close();
              opened = null;
              closedByNewer();
            };
            resolve(db);
          };
          r.onerror = () => {
            if (blocked) waiting(false);
            reject(r.error);
          };
          // A tab of an older studio still holds the database: the upgrade
          // goes on as soon as that tab closes it (or is closed). Not a
          // failure: the open waits, and the teacher is told why.
          r.onblocked = () => {
            blocked = true;
            waiting(true);
          };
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
        tx.onabort = () => reject(tx.error || new Error(StudioTexts.writeAborted));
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
  return { versioned, onWaiting: (f) => { waiting = f; } };
})();
