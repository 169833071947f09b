// The studio put together: the document's history, its keeping in the
// browser, and the components, brought up to date after every change (once
// the change is stored).
'use strict';
(async () => {
  const { h } = StudioDom;
  const T = StudioTexts;
  const $ = (id) => document.getElementById(id);

  await StudioBridge.start();
  StudioLanguage.start();

  let history;
  let inFile = null;  // the document last written to a file (downloaded or opened)
  let storageRefused = false;
  let current = null;  // the id of the quiz this tab shows, in the library
  let readOnly = false;

  const notice = (text) => { $('notice').textContent = text; };
  const refuse = (text) => {
    storageRefused = true;
    $('storage').textContent = text;
    $('storage').hidden = false;
  };
  const why = (e) => (e && e.message ? e.message : String(e));

  // Every change is stored before it is shown; a refusal is said at once,
  // and the work stays in the page.
  async function store() {
    const doc = history.doc;
    try {
      if (current && !StudioTabs.holds(current)) {
        refuse(T.readOnly.notStored);
        return;
      }
      if (!current) {
        // Nothing could be stored so far: the work becomes a quiz of the library now.
        current = await StudioLibrary.add(doc, inFile === doc);
        await StudioTabs.claim(current);
        rememberCurrent();
        StudioTabs.libraryChanged();
      } else {
        const saved = await StudioLibrary.save(current, doc, inFile === doc);
        StudioTabs.saved(current);
        if (saved.newMedia) checkRoom();
      }
      if (storageRefused) {
        storageRefused = false;
        $('storage').textContent = roomShort || '';
        $('storage').hidden = !roomShort;
      }
      collectSoon();
    } catch (e) {
      refuse(T.storageRefused(why(e)));
    }
  }

  let components;
  let latest = null;
  function refresh() {
    const doc = history.doc;
    latest = StudioBridge.check(doc);
    components.settings.update(doc);
    components.questions.update(doc);
    components.problems.update(latest);
    components.downloads.update(doc, latest);
    components.preview.update(doc, latest);
    components.results.update(doc);
    StudioPictures.remember().catch(() => {});
    undoButton.disabled = readOnly || !history.canUndo;
    redoButton.disabled = readOnly || !history.canRedo;
  }

  let pending = Promise.resolve();
  // Changes are stored and shown in the order they were made.
  function changed() {
    // A failure is said and does not stop the changes after it.
    pending = pending.then(store).then(refresh).catch((e) => notice(String(e && e.message ? e.message : e)));
    return pending;
  }

  function apply(name, args, merge) {
    if (readOnly) {
      notice(T.readOnly.refused);
      return pending;
    }
    if (history.apply(name, args, merge)) return changed();
    return pending;
  }

  function focusField(k, key) {
    const f = StudioDom.fields.get(StudioDom.fieldKey(k, key));
    f?.control?.focus();
  }

  const ctx = {
    doc: () => history.doc,
    // The library's quiz shown here (null while the browser keeps nothing).
    quizId: () => current,
    tryAnswer: (k, answer, typed) => StudioBridge.tryAnswer(history.doc, k, answer, typed),
    apply,
    savedToFile: (doc) => {
      inFile = doc;
      store();
    },
    add() {
      if (history.doc.questions.length >= StudioState.maxQuestions) {
        notice(T.tooManyQuestions(StudioState.maxQuestions));
        return;
      }
      apply('addQuestion', []).then(() => {
        const k = history.doc.questions.length;
        notice(T.questionAdded(k));
        focusField(k, 'text');
      });
    },
    duplicate(k) {
      if (history.doc.questions.length >= StudioState.maxQuestions) {
        notice(T.tooManyQuestions(StudioState.maxQuestions));
        return;
      }
      apply('duplicateQuestion', [k]).then(() => focusField(k + 1, 'text'));
    },
    remove(k) {
      if (history.doc.questions.length <= 1) return notice(T.lastQuestion);
      apply('deleteQuestion', [k]).then(() => {
        notice(T.questionDeleted(k));
        focusField(Math.min(k, history.doc.questions.length), '');
      });
    },
    move(k, to) {
      if (to < 1 || to > history.doc.questions.length || to === k) return;
      // The focus follows the question to its new place.
      const active = document.activeElement;
      const key = active?.closest('.field')?.dataset.key;
      const item = active?.dataset.item;
      apply('moveQuestion', [k, to]).then(() => {
        notice(T.questionMoved(to));
        const card = document.querySelector(`[data-question="${to}"]`);
        const same = key && card?.querySelector(`.field[data-key="${key}"] ${item ? `[data-item="${item}"]` : ':is(input, textarea, select)'}`);
        if (same) same.focus();
        else if (active?.getAttribute('aria-label')) {
          const label = active.getAttribute('aria-label').replace(/\d+/, String(to));
          card?.querySelector(`[aria-label="${label}"]`)?.focus();
        } else focusField(to, '');
      });
    },
    // A file chosen for a media field is taken, and its problem shown
    // beside it; one dropped there that check refuses is refused at once.
    async giveFile(k, key, file, dropped) {
      await mediaRead;
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (dropped) {
        const next = StudioState.commands.setMediaFile(history.doc, k, key, file.name, bytes);
        const checked = StudioBridge.check(next);
        const refused = checked.report.problems.find((p) => {
          const place = StudioProblems.fieldOf(p.line, checked.fields);
          return !p.warning && place.question === k && place.key === key;
        });
        if (refused) {
          notice(refused.message);
          StudioBridge.check(history.doc);
          return;
        }
      }
      await apply('setMediaFile', [k, key, file.name, bytes]);
    },
  };

  // The bar: the library, undo, redo, new, open.
  const undo = () => {
    if (readOnly) return notice(T.readOnly.refused);
    if (history.undo()) { notice(T.undone); changed(); } else notice(T.nothingToUndo);
  };
  const redo = () => {
    if (readOnly) return notice(T.readOnly.refused);
    if (history.redo()) { notice(T.redone); changed(); } else notice(T.nothingToRedo);
  };
  const libraryButton = h('button', { type: 'button', dataset: { action: 'library' }, 'aria-pressed': 'false',
    'aria-controls': 'library', onClick: () => toggleLibrary() });
  const undoButton = h('button', { type: 'button', dataset: { action: 'undo' }, onClick: undo });
  const redoButton = h('button', { type: 'button', dataset: { action: 'redo' }, onClick: redo });
  // A new quiz asks nothing: the one before stays in the library.
  const newButton = h('button', { type: 'button', dataset: { action: 'new' }, onClick: async () => {
    await switchTo(null, StudioState.emptyDocument(T.newQuizTitle), false);
    notice(T.library.newQuiz);
    focusField(0, 'title');
  } });
  const openInput = h('input', { type: 'file', id: 'open-input', multiple: true, class: 'visually-hidden',
    accept: '.zip,.toml,.exe,.jpg,.jpeg,.gif,.png,.bmp,.mp3,.avi,.gift,.txt,.xml,.csv,.tsv,.tab', dataset: { action: 'open' },
    onChange: (e) => { openFiles(e.target.files); e.target.value = ''; } });
  const openLabel = h('label', { for: 'open-input', class: 'button' });
  const folderInput = h('input', { type: 'file', id: 'open-folder', webkitdirectory: true, class: 'visually-hidden',
    dataset: { action: 'open-folder' }, onChange: (e) => { openFiles(e.target.files); e.target.value = ''; } });
  const folderLabel = h('label', { for: 'open-folder', class: 'button' });
  // The class's results in place of the editor, and back.
  const resultsButton = h('button', { type: 'button', dataset: { action: 'results-view' }, 'aria-pressed': 'false',
    onClick: () => showResults($('results').hidden) });
  const languageSwitch = StudioLanguage.switcher(() => changeLanguage());
  // The bar's words, in the language in use.
  function labelBar() {
    libraryButton.textContent = T.library.show;
    undoButton.textContent = T.actions.undo;
    undoButton.title = T.actions.undoHint;
    redoButton.textContent = T.actions.redo;
    redoButton.title = T.actions.redoHint;
    newButton.textContent = T.actions.newQuiz;
    openLabel.textContent = T.actions.open;
    openLabel.title = T.actions.openHint;
    folderLabel.textContent = T.actions.openFolder;
    folderLabel.title = T.actions.openFolderHint;
    resultsButton.textContent = $('results').hidden ? T.actions.results : T.actions.backToQuiz;
    languageSwitch.label();
  }
  function showResults(shown) {
    if (shown && libraryShown) hideLibrary();
    $('results').hidden = !shown;
    document.querySelector('.columns').hidden = shown;
    resultsButton.setAttribute('aria-pressed', String(shown));
    resultsButton.textContent = shown ? T.actions.backToQuiz : T.actions.results;
    if (shown) components.results.show(history.doc);
  }
  // Each file input comes before its label, which shows the input's focus.
  $('bar-actions').append(libraryButton, undoButton, redoButton, newButton, openInput, openLabel, folderInput, folderLabel,
    resultsButton, languageSwitch.element);
  labelBar();

  // What is opened becomes a quiz of the library, beside the others; a
  // backup ("Tout enregistrer") brings back every quiz in it.
  async function openFiles(files) {
    if (!files || !files.length) return;
    const list = [...files].map((f) => (f instanceof File ? f : f.file));
    if (list.length === 1 && list[0].name.toLowerCase().endsWith('.zip')) {
      const entries = StudioLibrary.backupEntries(new Uint8Array(await list[0].arrayBuffer()));
      if (entries) return openBackup(list[0].name, entries);
    }
    const r = await StudioOpening.read(files);
    if (r.bank) return imports.open(r.name, r.bank);
    if (r.error !== undefined) return notice(T.openFailed(r.name, r.error));
    await switchTo(null, r.doc, true);
    notice(T.opened(r.name) + (r.missing.length ? ' ' + T.missingMedia(r.missing) : ''));
  }

  async function openBackup(name, entries) {
    const docs = [];
    for (const entry of entries) {
      const r = StudioOpening.fromZip(entry.bytes);
      if (r.error !== undefined) return notice(T.openFailed(entry.name, r.error));
      docs.push({ ...r, results: entry.results });
    }
    try {
      const { added, kept } = await StudioLibrary.addAll(docs, StudioBridge.sourceText);
      StudioTabs.libraryChanged();
      await showLibrary(true);
      notice(T.library.imported(added, kept));
    } catch (e) {
      refuse(T.storageRefused(why(e)));
    }
  }

  // --- The library: this tab's quiz, the list, one tab editing a quiz.

  const sessionKey = 'mirvo-studio-quiz';
  function rememberCurrent() {
    try { sessionStorage.setItem(sessionKey, current || ''); } catch { /* a reload then opens the latest quiz */ }
  }
  function rememberedQuiz() {
    try { return sessionStorage.getItem(sessionKey) || null; } catch { return null; }
  }

  // `why`: which of T.readOnly's texts says so.
  let readOnlyWhy = null;
  function setReadOnly(on, why) {
    readOnly = on;
    readOnlyWhy = on ? why : null;
    if (on) document.body.dataset.readonly = '';
    else delete document.body.dataset.readonly;
    $('readonly').hidden = !on;
    $('readonly-text').textContent = readOnlyWhy ? T.readOnly[readOnlyWhy] : '';
    $('editor-fields').disabled = on;
    undoButton.disabled = on || !history?.canUndo;
    redoButton.disabled = on || !history?.canRedo;
  }
  const editHere = h('button', { type: 'button', class: 'primary', dataset: { action: 'edit-here' },
    onClick: async () => {
      editHere.disabled = true;
      await StudioTabs.takeOver(current);
      editHere.disabled = false;
      await showStored(current);
      setReadOnly(false);
      notice('');
      focusField(0, 'title');
    } });
  $('readonly').append(editHere);

  // Shows quiz `id` as stored (a read-only tab following the one that
  // edits it, or a tab that takes editing over).
  async function showStored(id) {
    const opened = await StudioLibrary.open(id);
    if (!opened || id !== current) return;
    history.reset(opened.doc);
    inFile = opened.record.inFile ? opened.doc : null;
    await recallPictures();
    refresh();
  }

  // The pictures of the shown document prepared another time, handed back
  // to the core before it checks (a cache: without it, they are decoded).
  async function recallPictures() {
    try {
      await StudioPictures.recall(history.doc);
    } catch { /* decoded by the check instead */ }
  }

  // This tab shows quiz `id` (or, with `id` null, `doc` made a new quiz
  // of the library); what it showed before is stored first.
  async function switchTo(id, doc, docInFile) {
    // Nothing typed while the switch is under way may land in the quiz
    // being left: the fields take no input until the next quiz is shown.
    $('editor-fields').disabled = true;
    try {
      await switchDocument(id, doc, docInFile);
    } finally {
      $('editor-fields').disabled = readOnly;
    }
  }
  async function switchDocument(id, doc, docInFile) {
    await pending;
    try {
      if (!id) {
        id = await StudioLibrary.add(doc, docInFile);
        StudioTabs.libraryChanged();
      }
      const opened = await StudioLibrary.open(id);
      if (!opened) return;
      if (current && current !== id) await StudioTabs.release();
      current = id;
      rememberCurrent();
      const mine = StudioTabs.holds(id) || await StudioTabs.claim(id);
      history.reset(opened.doc);
      inFile = opened.record.inFile ? opened.doc : null;
      imports.show(opened.record.imported);
      setReadOnly(!mine, mine ? null : 'here');
    } catch (e) {
      // Nothing kept: the document is shown, and stored when the browser takes it.
      refuse(T.storageRefused(why(e)));
      if (doc) {
        await StudioTabs.release();
        current = null;
        history.reset(doc);
        inFile = docInFile ? doc : null;
        setReadOnly(false);
      }
    }
    hideLibrary();
    await recallPictures();
    refresh();
  }

  let libraryShown = false;
  let libraryView = null;
  // The list is drawn as it stands before it is shown.
  async function showLibrary(focus) {
    if (!$('results').hidden) showResults(false);
    libraryShown = true;
    await drawLibrary();
    if (!libraryShown) return;
    $('library').hidden = false;
    $('columns').hidden = true;
    libraryButton.setAttribute('aria-pressed', 'true');
    if (focus) libraryView.focus();
  }
  function hideLibrary() {
    libraryShown = false;
    $('library').hidden = true;
    // Back to the editor, or to the results when they were what was shown.
    $('columns').hidden = !$('results').hidden;
    libraryButton.setAttribute('aria-pressed', 'false');
  }
  const toggleLibrary = () => (libraryShown ? hideLibrary() : showLibrary(true));

  let drawing = null;
  async function drawLibrary() {
    if (!libraryShown) return;
    try {
      const [data, usage, backupAt] = await Promise.all([StudioLibrary.list(), StudioLibrary.usage(), StudioLibrary.lastBackup()]);
      libraryView.update(data, { current, usage, backupAt, due: StudioLibrary.backupDue(data.quizzes, backupAt, Date.now()) });
    } catch (e) {
      refuse(T.storageRefused(why(e)));
    }
  }
  // Another tab's change: the list drawn again, once for a burst of them.
  function redrawSoon() {
    if (!libraryShown || drawing) return;
    drawing = setTimeout(() => { drawing = null; drawLibrary(); }, 100);
  }

  // Media nothing names any more are removed a moment after the change
  // that left them, except those this tab's undo history can bring back.
  const collectDelayMs = 2000;
  let collectTimer = 0;
  function collectSoon() {
    clearTimeout(collectTimer);
    collectTimer = setTimeout(collect, collectDelayMs);
  }
  async function inUse() {
    const hashes = new Set();
    const seen = new Set();
    for (const d of history.docs()) {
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

  // Changes of several days in no file: said once the studio is open, and
  // in the library beside "Tout enregistrer".
  async function remindBackup() {
    try {
      const [data, backupAt] = await Promise.all([StudioLibrary.list(), StudioLibrary.lastBackup()]);
      if (StudioLibrary.backupDue(data.quizzes, backupAt, Date.now())) notice(T.library.backupDue);
    } catch { /* the store's refusal is said where it happens */ }
  }

  // Room left: a warning before the browser's quota is reached, kept in
  // sight (under a refusal, if one comes) until there is room again.
  let roomShort = null;
  async function checkRoom() {
    const u = await StudioLibrary.usage().catch(() => null);
    roomShort = u?.nearlyFull ? T.library.nearlyFull(u.usage, u.quota) : null;
    if (storageRefused) return;
    $('storage').textContent = roomShort || '';
    $('storage').hidden = !roomShort;
  }

  const titleOf = (record) => record?.quiz?.title || T.library.untitled;
  const libraryCtx = {
    async open(id) {
      await switchTo(id);
      focusField(0, 'title');
    },
    async duplicate(id) {
      const copy = await StudioLibrary.duplicate(id, T.library.copyTitle);
      StudioTabs.libraryChanged();
      await drawLibrary();
      if (copy) notice(T.library.duplicated(titleOf(await StudioStore.quizRecord(id))));
    },
    async remove(id) {
      const record = await StudioStore.quizRecord(id);
      await StudioLibrary.toBin(id);
      StudioTabs.libraryChanged();
      if (id === current) {
        // The quiz shown here went to the bin: the latest other one is shown, or a new one.
        await pending;
        await StudioTabs.release();
        current = null;
        const next = await StudioLibrary.latest();
        await switchTo(next, next ? null : StudioState.emptyDocument(T.newQuizTitle), false);
        await showLibrary(false);
      } else await drawLibrary();
      notice(T.library.deleted(titleOf(record)));
    },
    async restore(id) {
      await StudioLibrary.restore(id);
      StudioTabs.libraryChanged();
      await drawLibrary();
      notice(T.library.restored(titleOf(await StudioStore.quizRecord(id))));
    },
    async emptyBin() {
      const removed = await StudioLibrary.emptyBin(await inUse());
      if (removed.length) StudioTabs.collected(removed);
      StudioTabs.libraryChanged();
      await drawLibrary();
      notice(T.library.binEmptied);
    },
    async backup() {
      await pending;
      try {
        const made = await StudioLibrary.backup(StudioDownloads.sourceZip, StudioDownloads.safeName, T.library.stamp(new Date()));
        StudioDownloads.saveFile(made.name, made.bytes, 'application/zip');
        notice(T.library.backedUp(made.count));
        await drawLibrary();
      } catch (e) {
        refuse(T.storageRefused(why(e)));
      }
    },
  };

  StudioTabs.on('saved', (m) => {
    if (m.id === current && readOnly) showStored(current);
    redrawSoon();
  });
  StudioTabs.on('library', redrawSoon);
  StudioTabs.on('collected', (m) => StudioStore.forget(m.hashes));
  // Another tab takes this quiz over: what is pending here is stored first.
  StudioTabs.on('take', async (m) => {
    if (m.id !== current || readOnly) return;
    setReadOnly(true, 'taken');
    await pending;
    await StudioTabs.release();
  });
  StudioTabs.on('lost', (m) => { if (m.id === current) setReadOnly(true, 'taken'); });
  StudioStore.onClosedByNewer(() => refuse(T.newerStudio));

  // The components, drawn from the document in the language in use: at
  // start, and again in place when the language changes.
  function drawComponents() {
    for (const id of ['settings', 'questions', 'problems', 'downloads', 'preview', 'results', 'library']) $(id).replaceChildren();
    StudioDom.fields.clear();
    components = {
      settings: StudioSettings.create($('settings'), ctx),
      questions: StudioQuestions.create($('questions'), ctx),
      problems: StudioProblems.create($('problems')),
      downloads: StudioDownloads.create($('downloads'), ctx),
      preview: StudioPreview.create($('preview')),
      results: StudioResults.create($('results'), ctx),
    };
    libraryView = StudioLibraryView.create($('library'), libraryCtx);
    components.settings.update(history.doc);
    components.questions.update(history.doc);
    components.downloads.waiting();
    drop.textContent = T.dropHere;
    editHere.textContent = T.readOnly.editHere;
    $('readonly-text').textContent = readOnlyWhy ? T.readOnly[readOnlyWhy] : '';
  }

  // Another language: everything drawn again in it, the work and the
  // focus where they were. The check follows the changes still being stored.
  function changeLanguage() {
    const place = StudioLanguage.focusPlace();
    notice('');
    labelBar();
    imports.redraw();
    drawComponents();
    if (!$('results').hidden) components.results.show(history.doc);
    if (libraryShown) drawLibrary();
    if (latest) {
      pending = pending.then(refresh).catch((e) => notice(why(e)));
      pending.then(() => StudioLanguage.restoreFocus(place));
    } else StudioLanguage.restoreFocus(place);
  }

  // Files of questions opened: new quizzes of the library, the readers'
  // notes kept with them.
  const imports = StudioImports.create($('imports'), {
    notice,
    async addQuizzes(list) {
      try {
        for (const { doc, imported } of list.slice(1)) {
          const id = await StudioLibrary.add(doc, false);
          await StudioStore.updateQuiz(id, () => ({ imported }));
        }
      } catch (e) {
        refuse(T.storageRefused(why(e)));
      }
      const [first] = list;
      await switchTo(null, first.doc, false);
      if (current) await StudioStore.updateQuiz(current, () => ({ imported: first.imported })).catch(() => {});
      imports.show(first.imported);
    },
    // The notes closed: no longer kept with the quiz (stored before they go).
    forget() {
      const id = current;
      pending = pending.then(() => id && StudioStore.updateQuiz(id, () => ({ imported: null })))
        .catch((e) => refuse(T.storageRefused(why(e))));
      return pending;
    },
  });

  // Dropping files anywhere but on a media field opens them.
  const drop = $('drop');
  let dragDepth = 0;
  const hasFiles = (e) => e.dataTransfer && [...e.dataTransfer.types].includes('Files');
  document.addEventListener('dragenter', (e) => { if (hasFiles(e)) { dragDepth++; drop.hidden = false; } });
  document.addEventListener('dragleave', () => { if (--dragDepth <= 0) { dragDepth = 0; drop.hidden = true; } });
  document.addEventListener('dragover', (e) => { if (hasFiles(e)) e.preventDefault(); });
  document.addEventListener('drop', (e) => {
    dragDepth = 0;
    drop.hidden = true;
    if (!hasFiles(e)) return;
    e.preventDefault();
    StudioOpening.dropped(e.dataTransfer).then($('results').hidden ? openFiles : components.results.add);
  });

  document.addEventListener('keydown', (e) => {
    if (!(e.ctrlKey || e.metaKey) || e.altKey) return;
    const key = e.key.toLowerCase();
    if (key === 'z' && !e.shiftKey) { e.preventDefault(); undo(); }
    else if (key === 'y' || (key === 'z' && e.shiftKey)) { e.preventDefault(); redo(); }
  });

  // The quiz this tab had (a reload), else the latest changed, else a new
  // one; the quiz kept by the studio before the library comes first into it.
  // Nothing takes input before its keys are back. The editor is drawn from
  // them at once; the media's bytes are read after (a class's photos are
  // over a hundred megabytes), and the quiz is checked, and can be
  // downloaded, once they are there. Edits made meanwhile wait for them to
  // be stored: the stand-in `waitingMedia` is never stored.
  let restored = null;
  let importedNotes = null;
  const waitingMedia = {};
  let mediaRefs = {};
  try {
    await StudioLibrary.migrate();
    StudioLibrary.persist();
    let id = rememberedQuiz();
    let record = id && await StudioStore.quizRecord(id);
    if (!record || record.deleted) {
      id = await StudioLibrary.latest();
      record = id && await StudioStore.quizRecord(id);
    }
    if (!record) {
      id = await StudioLibrary.add(StudioState.emptyDocument(T.newQuizTitle), false);
      record = await StudioStore.quizRecord(id);
    } else restored = id;
    current = id;
    rememberCurrent();
    const mine = await StudioTabs.claim(id);
    mediaRefs = record.media || {};
    history = StudioState.createHistory({ quiz: record.quiz, questions: record.questions, media: waitingMedia,
      ...StudioLibrary.besidesOf(record) });
    importedNotes = record.imported;
    if (record.inFile) inFile = history.doc;
    if (!mine) readOnly = true;
  } catch (e) {
    current = null;
    restored = null;
    refuse(T.storageRefused(why(e)));
  }
  if (!history) history = StudioState.createHistory(StudioState.emptyDocument(T.newQuizTitle));

  // The media's bytes put in place of the stand-in. Unread, the quiz is no
  // longer stored under its id (its photos would be lost from it): what is
  // edited is kept as a new quiz instead, if the browser lets it.
  const mediaRead = (async () => {
    if (history.doc.media !== waitingMedia) return;
    let media = {};
    try {
      media = (await StudioStore.readMedia(mediaRefs)).media;
    } catch (e) {
      refuse(T.storageRefused(why(e)));
      await StudioTabs.release();
      current = null;
      rememberCurrent();
    }
    const wasInFile = inFile === history.doc;
    history.fillMedia(waitingMedia, media);
    if (wasInFile) inFile = history.doc;
  })();

  drawComponents();
  imports.show(importedNotes);
  setReadOnly(readOnly, readOnly ? 'here' : null);
  if (restored && !readOnly) notice(T.restored);
  // The first check, once the media are there; every change comes after it.
  pending = mediaRead.then(recallPictures).then(refresh).then(() => { document.body.dataset.ready = ''; })
    .catch((e) => notice(why(e)));
  remindBackup();
  collectSoon();
  checkRoom();
  $('loading').remove();
  $('studio').hidden = false;
  // The document as it stands, for the benchmarks (bench/studio_bench.mjs).
  // settled(): every change made so far stored and shown (the tests).
  // picturesDecoded(): how many pictures the core decoded so far (the tests).
  globalThis.mirvoStudio = { doc: () => history.doc, settled: () => pending,
    picturesDecoded: () => StudioBridge.picturesDecoded() };
  // The first field takes input from here; `data-ready` on <body> says
  // the quiz has also been checked with its media.
  performance.mark('mirvo-studio-ready');
})().catch((e) => {
  const loading = document.getElementById('loading');
  if (loading) loading.textContent = StudioTexts.cannotStart(e && e.message ? e.message : e);
  throw e;
});
