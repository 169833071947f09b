// "Mes quiz" shown in place of the editor, and what its buttons do: open,
// duplicate, delete to the bin, restore, empty the bin, "Tout enregistrer".
// The list is drawn as it stands before it is shown, and again when
// another tab changes the library.
'use strict';
const StudioLibraryScreen = (() => {
  const T = StudioTexts;
  const S = StudioSession;
  const { notice, refuse, why } = StudioStatus;
  const $ = (id) => document.getElementById(id);
  let shown = false;
  let view = null;
  let drawing = null;

  async function draw() {
    if (!shown) return;
    try {
      const [data, usage, backupAt] = await Promise.all([StudioLibrary.list(), StudioLibrary.usage(), StudioLibrary.lastBackup()]);
      view.update(data, { current: S.current, usage, backupAt, due: StudioLibrary.backupDue(data.quizzes, backupAt, Date.now()) });
    } catch (e) {
      refuse(T.storageRefused(why(e)));
    }
  }
  // Another tab's change: the list drawn again, once for a burst of them.
  function redrawSoon() {
    if (!shown || drawing) return;
    drawing = setTimeout(() => { drawing = null; draw(); }, 100);
  }

  async function show(focus) {
    if (!$('results').hidden) StudioBar.showResults(false);
    shown = true;
    await draw();
    if (!shown) return;
    $('library').hidden = false;
    $('columns').hidden = true;
    StudioBar.libraryShown(true);
    if (focus) view.focus();
  }
  function hide() {
    shown = false;
    $('library').hidden = true;
    // Back to the editor, or to the results when they were what was shown.
    $('columns').hidden = !$('results').hidden;
    StudioBar.libraryShown(false);
  }

  const titleOf = (record) => record?.quiz?.title || T.library.untitled;
  const actions = {
    async open(id) {
      await StudioSwitch.switchTo(id);
      StudioEditor.focusField(0, 'title');
    },
    async duplicate(id) {
      const copy = await StudioLibrary.duplicate(id, T.library.copyTitle);
      StudioTabs.libraryChanged();
      await draw();
      if (copy) notice(T.library.duplicated(titleOf(await StudioStore.quizRecord(id))));
    },
    async remove(id) {
      const record = await StudioStore.quizRecord(id);
      await StudioLibrary.toBin(id);
      StudioTabs.libraryChanged();
      if (id === S.current) {
        // The quiz shown here went to the bin: the latest other one is shown, or a new one.
        await S.settled();
        await StudioTabs.release();
        S.setCurrent(null);
        const next = await StudioLibrary.latest();
        await StudioSwitch.switchTo(next, next ? null : StudioState.emptyDocument(T.newQuizTitle), false);
        await show(false);
      } else await draw();
      notice(T.library.deleted(titleOf(record)));
    },
    async restore(id) {
      await StudioLibrary.restore(id);
      StudioTabs.libraryChanged();
      await draw();
      notice(T.library.restored(titleOf(await StudioStore.quizRecord(id))));
    },
    async emptyBin() {
      const removed = await StudioLibrary.emptyBin(await StudioCollector.inUse());
      if (removed.length) StudioTabs.collected(removed);
      StudioTabs.libraryChanged();
      await draw();
      notice(T.library.binEmptied);
    },
    async backup() {
      await S.settled();
      try {
        const made = await StudioLibrary.backup(StudioBridge.sourceText, StudioDownloads.safeName, T.library.stamp(new Date()));
        StudioDownloads.saveFile(made.name, made.bytes, 'application/zip');
        notice(T.library.backedUp(made.count));
        await draw();
      } catch (e) {
        refuse(T.storageRefused(why(e)));
      }
    },
  };

  // Changes of several days in no file: said once the studio is open, and
  // in the library beside "Tout enregistrer".
  async function remindBackup() {
    try {
      const [data, backupAt] = await Promise.all([StudioLibrary.list(), StudioLibrary.lastBackup()]);
      if (StudioLibrary.backupDue(data.quizzes, backupAt, Date.now())) notice(T.library.backupDue);
    } catch { /* the store's refusal is said where it happens */ }
  }

  function create() {
    $('library').replaceChildren();
    view = StudioLibraryView.create($('library'), actions);
  }

  return {
    create, show, hide, redrawSoon, remindBackup,
    // The list drawn again now, if it is shown (another language).
    redraw: draw,
    toggle: () => (shown ? hide() : show(true)),
    get shown() { return shown; },
  };
})();
