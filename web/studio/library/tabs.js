// One tab edits a quiz: editing quiz ID holds the Web Lock "mirvo-quiz:ID";
// a tab that cannot have it shows the quiz read-only. "Modifier ici" asks
// the holder (BroadcastChannel) to store what it has and let go; the holder
// becomes read-only and says why. Every tab hears of every stored change,
// to keep its list and its read-only view up to date.
'use strict';
const StudioTabs = (() => {
  const channelName = 'mirvo-studio';
  const lockPrefix = 'mirvo-quiz:';
  // A holder that does not let go in this time (a frozen tab) has the lock taken from it.
  const takeOverMs = 3000;

  const tab = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(channelName) : null;
  const locks = navigator.locks || null;
  const listeners = { saved: [], library: [], take: [], collected: [], lost: [] };
  const on = (type, f) => listeners[type].push(f);
  const emit = (type, message) => { for (const f of listeners[type]) f(message); };

  channel?.addEventListener('message', (e) => {
    const m = e.data;
    if (!m || m.tab === tab || !listeners[m.type]) return;
    emit(m.type, m);
  });
  const post = (type, fields) => channel?.postMessage({ type, tab, ...fields });

  // The lock held: its quiz and the function that lets it go.
  let held = null;

  // Holds quiz `id`'s lock; resolves true once held, false when another tab
  // holds it and `wait` is not asked. `steal` takes it from that tab.
  function claim(id, { wait = false, steal = false, signal } = {}) {
    if (!locks) {
      held = { id, release: () => {} };
      return Promise.resolve(true);
    }
    const mine = { id, release: () => {}, released: null };
    return new Promise((resolve) => {
      const options = steal ? { steal: true } : wait ? { signal } : { ifAvailable: true };
      mine.released = locks.request(lockPrefix + id, options, (lock) => {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        return new Promise((letGo) => {
          mine.release = letGo;
          held = mine;
          resolve(true);
        });
      }).catch(() => {
        resolve(false);
        // Taken from this tab (steal): it edits no more.
        if (held === mine) {
          held = null;
          emit('lost', { id });
        }
      });
    });
  }

  // Lets the lock go; resolves once it is free (claimed again at once, it
  // would otherwise still be found held).
  async function release() {
    const was = held;
    held = null;
    if (!was) return;
    was.release();
    await was.released?.catch(() => {});
  }

  const holds = (id) => held?.id === id;

  // Editing quiz `id` moved here: the holder is asked to let go, and the
  // lock taken if it does not in time. Resolves once this tab holds it.
  async function takeOver(id) {
    post('take', { id });
    const waiting = new AbortController();
    const got = claim(id, { wait: true, signal: waiting.signal });
    let timer;
    const late = new Promise((resolve) => { timer = setTimeout(() => resolve('late'), takeOverMs); });
    const first = await Promise.race([got, late]);
    clearTimeout(timer);
    if (first === 'late') {
      waiting.abort();
      await claim(id, { steal: true });
    }
  }

  return {
    claim, release, holds, takeOver, on,
    saved: (id) => post('saved', { id }),
    libraryChanged: () => post('library', {}),
    collected: (hashes) => post('collected', { hashes }),
    supported: !!locks,
  };
})();
