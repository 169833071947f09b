// This tab's work: the document and its history, which quiz of the library
// it is, and the queue of changes, each stored before it is shown. A
// refused store is said at once and the work stays in the page.
'use strict';
const StudioSession = (() => {
  const T = StudioTexts;
  const { notice, refuse, why } = StudioStatus;
  const sessionKey = 'mirvo-studio-quiz';

  let history = null;
  let inFile = null;    // the document last written to a file (downloaded or opened)
  let current = null;   // the id of the quiz this tab shows, in the library
  let readOnly = false;
  let pending = Promise.resolve();

  // The quiz this tab shows, kept for a reload of the tab.
  function setCurrent(id) {
    current = id;
    try { sessionStorage.setItem(sessionKey, current || ''); } catch { /* a reload then opens the latest quiz */ }
  }
  function rememberedQuiz() {
    try { return sessionStorage.getItem(sessionKey) || null; } catch { return null; }
  }

  // A document shown afresh: nothing before it to undo.
  function reset(doc, docInFile) {
    if (!history) history = StudioState.createHistory(doc);
    else history.reset(doc);
    inFile = docInFile ? doc : null;
  }

  // Every change is stored before it is shown.
  async function store() {
    const doc = history.doc;
    try {
      if (current && !StudioTabs.holds(current)) {
        refuse(T.readOnly.notStored);
        return;
      }
      if (!current) {
        // Nothing could be stored so far: the work becomes a quiz of the library now.
        setCurrent(await StudioLibrary.add(doc, inFile === doc));
        await StudioTabs.claim(current);
        StudioTabs.libraryChanged();
      } else {
        const saved = await StudioLibrary.save(current, doc, inFile === doc);
        StudioTabs.saved(current);
        if (saved.newMedia) StudioStatus.checkRoom();
      }
      StudioStatus.stored();
      StudioCollector.soon();
    } catch (e) {
      refuse(T.storageRefused(why(e)));
    }
  }

  // Runs `step` after every change queued so far; a failure is said and
  // does not stop the changes after it.
  function queue(step) {
    pending = pending.then(step).catch((e) => notice(why(e)));
    return pending;
  }
  // Changes are stored and shown in the order they were made. The page
  // shows the document as it stands, so a change made while the one before
  // it was being stored is shown by its own step, once it is stored too:
  // shown earlier, a browser killed then would lose what it had shown.
  let unstored = 0;
  function changed() {
    unstored++;
    return queue(() => store().then(() => {
      if (--unstored === 0) {
        forgetUnstored();
        return StudioEditor.refresh();
      }
      return undefined;
    }));
  }

  // A tab closed a few milliseconds after typing leaves changes still
  // waiting for their turn to be stored, and the browser does not wait for
  // the database. The document's keys are then kept at once, in the one
  // store written before the page goes (localStorage), and put back into
  // the library at the next start. Media are left out: they are stored
  // when given, long before a last keystroke.
  const unstoredPrefix = 'mirvo-studio-unstored:';
  function keepUnstored() {
    if (!unstored || !current || readOnly || !history) return;
    const { quiz, questions, note, mastery } = history.doc;
    try {
      localStorage.setItem(unstoredPrefix + current, JSON.stringify({ quiz, questions, note, mastery, at: Date.now() }));
    } catch { /* no room or no storage: the database's copy is what is left */ }
  }
  function forgetUnstored() {
    try { if (current) localStorage.removeItem(unstoredPrefix + current); } catch { /* nothing was kept */ }
  }
  addEventListener('pagehide', keepUnstored);
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') keepUnstored(); });

  // The changes a closed tab kept, each put back into its quiz unless the
  // quiz was stored since (another tab went on editing it).
  async function recoverUnstored() {
    let keys = [];
    try { keys = Object.keys(localStorage).filter((k) => k.startsWith(unstoredPrefix)); } catch { return; }
    for (const key of keys) {
      let kept = null;
      try { kept = JSON.parse(localStorage.getItem(key)); } catch { kept = null; }
      if (kept && kept.quiz && Array.isArray(kept.questions)) {
        const { quiz, questions, note, mastery, at } = kept;
        await StudioStore.updateQuiz(key.slice(unstoredPrefix.length),
          (r) => (r.updated > at ? {} : { quiz, questions, note, mastery, updated: at, inFile: false }));
      }
      localStorage.removeItem(key);
    }
  }

  function apply(name, args, merge) {
    if (readOnly) {
      notice(T.readOnly.refused);
      return pending;
    }
    if (history.apply(name, args, merge)) return changed();
    return pending;
  }
  function undo() {
    if (readOnly) return notice(T.readOnly.refused);
    if (history.undo()) { notice(T.undone); changed(); } else notice(T.nothingToUndo);
  }
  function redo() {
    if (readOnly) return notice(T.readOnly.refused);
    if (history.redo()) { notice(T.redone); changed(); } else notice(T.nothingToRedo);
  }

  return {
    get doc() { return history.doc; },
    get history() { return history; },
    get current() { return current; },
    get readOnly() { return readOnly; },
    set readOnly(on) { readOnly = on; },
    get canUndo() { return !readOnly && !!history?.canUndo; },
    get canRedo() { return !readOnly && !!history?.canRedo; },
    isInFile: (doc) => inFile === doc,
    savedToFile(doc) {
      inFile = doc;
      store();
    },
    // The document's media once read (the quiz was shown from its keys).
    fillMedia(waiting, media) {
      const wasInFile = inFile === history.doc;
      history.fillMedia(waiting, media);
      if (wasInFile) inFile = history.doc;
    },
    setCurrent, rememberedQuiz, reset, store, queue, changed, apply, undo, redo, recoverUnstored,
    // Resolves once every change made so far, and any made meanwhile, is
    // stored and shown: a change shown by the step of the one after it is
    // shown only when that step is done.
    async settled() {
      let last;
      do {
        last = pending;
        await last;
      } while (last !== pending);
    },
  };
})();
