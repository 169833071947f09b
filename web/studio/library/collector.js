// Media nothing names any more are removed a moment after the change that
// left them, except those this tab's undo history can bring back; other
// tabs hear which, and forget them.
'use strict';
const StudioCollector = (() => {
  const delayMs = 2000;
  let timer = 0;

  // The hashes of the media this tab's history holds.
  async function inUse() {
    const hashes = new Set();
    const seen = new Set();
    for (const d of StudioSession.history?.docs() || []) {
      for (const bytes of Object.values(d.media)) {
        if (seen.has(bytes)) continue;
        seen.add(bytes);
        hashes.add(await StudioStore.hashOf(bytes));
      }
    }
    return hashes;
  }

  async function collect() {
    try {
      const removed = await StudioStore.collect(await inUse());
      if (removed.length) StudioTabs.collected(removed);
    } catch { /* tried again after the next change */ }
  }

  function soon() {
    clearTimeout(timer);
    timer = setTimeout(collect, delayMs);
  }

  return { soon, inUse };
})();
