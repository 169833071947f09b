// The studio put together: the quiz this tab had (a reload), else the
// latest changed, else a new one, the quiz kept by the studio before the
// library coming first into it; then every component drawn from it.
//
// Nothing takes input before the quiz's keys are back. The editor is drawn
// from them at once; the media's bytes are read after (a class's photos are
// over a hundred megabytes), and the quiz is checked, and can be
// downloaded, once they are there. Edits made meanwhile wait for them to be
// stored: the stand-in `waitingMedia` is never stored.
'use strict';
const StudioStartup = (() => {
  const T = StudioTexts;
  const S = StudioSession;
  const { notice, refuse, why } = StudioStatus;
  const waitingMedia = {};

  // The kept quiz's record, this tab claiming it: { record, restored, mine }.
  async function keptQuiz() {
    await StudioLibrary.migrate();
    await S.recoverUnstored();
    StudioLibrary.persist();
    let id = S.rememberedQuiz();
    let record = id && await StudioStore.quizRecord(id);
    if (!record || record.deleted) {
      id = await StudioLibrary.latest();
      record = id && await StudioStore.quizRecord(id);
    }
    const restored = !!record;
    if (!record) {
      id = await StudioLibrary.add(StudioState.emptyDocument(T.newQuizTitle), false);
      record = await StudioStore.quizRecord(id);
    }
    S.setCurrent(id);
    const mine = await StudioTabs.claim(id);
    return { record, restored, mine };
  }

  // The media's bytes put in place of the stand-in. Unread, the quiz is no
  // longer stored under its id (its photos would be lost from it): what is
  // edited is kept as a new quiz instead, if the browser lets it.
  async function readMedia(refs) {
    if (S.doc.media !== waitingMedia) return;
    let media = {};
    try {
      media = (await StudioStore.readMedia(refs)).media;
    } catch (e) {
      refuse(T.storageRefused(why(e)));
      await StudioTabs.release();
      S.setCurrent(null);
    }
    S.fillMedia(waitingMedia, media);
  }

  // The components, drawn from the document in the language in use: at
  // start, and again in place when the language changes.
  function drawComponents() {
    StudioEditor.create();
    StudioLibraryScreen.create();
    StudioEditor.drawKeys();
    StudioDrop.label();
    StudioSwitch.label();
  }

  // Another language: everything drawn again in it, the work and the
  // focus where they were. The check follows the changes still being stored.
  function changeLanguage() {
    const place = StudioLanguage.focusPlace();
    notice('');
    StudioBar.label();
    StudioOpened.redrawNotes();
    drawComponents();
    if (!document.getElementById('results').hidden) StudioEditor.results.show(S.doc);
    StudioLibraryScreen.redraw();
    if (StudioEditor.checked) {
      S.queue(() => StudioEditor.refresh());
      S.settled().then(() => StudioLanguage.restoreFocus(place));
    } else StudioLanguage.restoreFocus(place);
  }

  // Another tab holding an older version of the database: said where the
  // teacher looks (the loading line at start, the storage line after).
  function waitingForDatabase(blocked) {
    const loading = document.getElementById('loading');
    if (loading) {
      if (blocked) loading.textContent = T.databaseBlocked;
    } else if (blocked) refuse(T.databaseBlocked);
    else StudioStatus.stored();
  }

  let mediaRead = Promise.resolve();
  async function start() {
    await StudioBridge.start();
    StudioLanguage.start();
    StudioDatabase.onWaiting(waitingForDatabase);
    let restored = false;
    let importedNotes = null;
    let readOnly = false;
    let refs = {};
    try {
      const kept = await keptQuiz();
      refs = kept.record.media || {};
      S.reset({ quiz: kept.record.quiz, questions: kept.record.questions, media: waitingMedia,
        ...StudioLibrary.besidesOf(kept.record) }, kept.record.inFile);
      importedNotes = kept.record.imported;
      restored = kept.restored;
      readOnly = !kept.mine;
    } catch (e) {
      S.setCurrent(null);
      restored = false;
      refuse(T.storageRefused(why(e)));
      S.reset(StudioState.emptyDocument(T.newQuizTitle), false);
    }
    mediaRead = readMedia(refs);

    StudioBar.create(changeLanguage);
    StudioSwitch.create();
    StudioOpened.create();
    StudioDrop.create();
    drawComponents();
    StudioOpened.showNotes(importedNotes);
    StudioSwitch.setReadOnly(readOnly, readOnly ? 'here' : null);
    if (restored && !readOnly) notice(T.restored);
    // The first check, once the media are there; every change comes after it.
    S.queue(() => mediaRead.then(() => StudioPictures.prepare(S.doc)).then(() => StudioEditor.refresh())
      .then(() => {
        document.body.dataset.ready = '';
        // The worker that prepares a photo given later started once the page is idle.
        (globalThis.requestIdleCallback || setTimeout)(() => StudioPictures.warm());
      }));
    StudioLibraryScreen.remindBackup();
    StudioCollector.soon();
    StudioStatus.checkRoom();
    document.getElementById('loading').remove();
    document.getElementById('studio').hidden = false;
    // The document as it stands, for the benchmarks (bench/studio_bench.mjs).
    // settled(): every change made so far stored and shown (the tests).
    // picturesDecoded(): how many pictures the core decoded so far, the
    // page's module and the worker's together (the tests, the bench).
    // mediaRead(): how many media files (and pictures prepared from them)
    // were read back from the browser's storage so far.
    globalThis.mirvoStudio = { doc: () => S.doc, settled: () => S.settled(),
      picturesDecoded: () => StudioBridge.picturesDecoded() + StudioPictureWorker.decoded(),
      mediaRead: () => StudioStore.mediaFilesRead() };
    // The first field takes input from here; `data-ready` on <body> says
    // the quiz has also been checked with its media.
    performance.mark('mirvo-studio-ready');
  }

  return {
    start,
    // Resolves once the kept quiz's media are in place (a file given before must wait for them).
    get mediaRead() { return mediaRead; },
  };
})();

StudioStartup.start().catch((e) => {
  const loading = document.getElementById('loading');
  if (loading) loading.textContent = StudioTexts.cannotStart(e && e.message ? e.message : e);
  throw e;
});
