// The studio put together: the document's history, its keeping in the
// browser, and the components, brought up to date after every change (once
// the change is stored).
'use strict';
(async () => {
  const { h } = StudioDom;
  const T = StudioTexts;
  const $ = (id) => document.getElementById(id);

  await StudioBridge.start();

  let history;
  let inFile = null;  // the document last written to a file (downloaded or opened)
  let storageRefused = false;

  const notice = (text) => { $('notice').textContent = text; };

  // Every change is stored before it is shown; a refusal is said at once.
  async function store() {
    const doc = history.doc;
    try {
      await StudioPersistence.save({ quiz: doc.quiz, questions: doc.questions, media: StudioState.usedMedia(doc),
        inFile: inFile === doc });
      if (storageRefused) {
        storageRefused = false;
        $('storage').hidden = true;
      }
    } catch (e) {
      storageRefused = true;
      $('storage').textContent = T.storageRefused(e && e.message ? e.message : String(e));
      $('storage').hidden = false;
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
    undoButton.disabled = !history.canUndo;
    redoButton.disabled = !history.canRedo;
  }

  let pending = Promise.resolve();
  // Changes are stored and shown in the order they were made.
  function changed() {
    // A failure is said and does not stop the changes after it.
    pending = pending.then(store).then(refresh).catch((e) => notice(String(e && e.message ? e.message : e)));
    return pending;
  }

  function apply(name, args, merge) {
    if (history.apply(name, args, merge)) return changed();
    return pending;
  }

  // Work that no file holds, and that is more than a new quiz.
  const pristine = JSON.stringify(StudioState.emptyDocument(T.newQuizTitle));
  const unsaved = () => inFile !== history.doc &&
    JSON.stringify({ ...history.doc, media: {} }) !== pristine;

  function focusField(k, key) {
    const f = StudioDom.fields.get(StudioDom.fieldKey(k, key));
    f?.control?.focus();
  }

  const ctx = {
    doc: () => history.doc,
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

  // The bar: undo, redo, new, open.
  const undo = () => { if (history.undo()) { notice(T.undone); changed(); } else notice(T.nothingToUndo); };
  const redo = () => { if (history.redo()) { notice(T.redone); changed(); } else notice(T.nothingToRedo); };
  const undoButton = h('button', { type: 'button', dataset: { action: 'undo' }, title: T.actions.undoHint, text: T.actions.undo, onClick: undo });
  const redoButton = h('button', { type: 'button', dataset: { action: 'redo' }, title: T.actions.redoHint, text: T.actions.redo, onClick: redo });
  const newButton = h('button', { type: 'button', dataset: { action: 'new' }, text: T.actions.newQuiz, onClick: () => {
    if (unsaved() && !confirm(T.confirmNew)) return;
    history.reset(StudioState.emptyDocument(T.newQuizTitle));
    inFile = null;
    changed();
  } });
  const openInput = h('input', { type: 'file', id: 'open-input', multiple: true, class: 'visually-hidden',
    accept: '.zip,.toml,.exe,.jpg,.jpeg,.gif,.png,.bmp,.mp3,.avi', dataset: { action: 'open' },
    onChange: (e) => { openFiles(e.target.files); e.target.value = ''; } });
  const openLabel = h('label', { for: 'open-input', class: 'button', title: T.actions.openHint, text: T.actions.open });
  const folderInput = h('input', { type: 'file', id: 'open-folder', webkitdirectory: true, class: 'visually-hidden',
    dataset: { action: 'open-folder' }, onChange: (e) => { openFiles(e.target.files); e.target.value = ''; } });
  const folderLabel = h('label', { for: 'open-folder', class: 'button', title: T.actions.openFolderHint, text: T.actions.openFolder });
  // The class's results in place of the editor, and back.
  const resultsButton = h('button', { type: 'button', dataset: { action: 'results-view' }, 'aria-pressed': 'false',
    text: T.actions.results, onClick: () => showResults($('results').hidden) });
  function showResults(shown) {
    $('results').hidden = !shown;
    document.querySelector('.columns').hidden = shown;
    resultsButton.setAttribute('aria-pressed', String(shown));
    resultsButton.textContent = shown ? T.actions.backToQuiz : T.actions.results;
    if (shown) components.results.show(history.doc);
  }
  // Each file input comes before its label, which shows the input's focus.
  $('bar-actions').append(undoButton, redoButton, newButton, openInput, openLabel, folderInput, folderLabel, resultsButton);

  async function openFiles(files) {
    if (!files || !files.length) return;
    const r = await StudioOpening.read(files);
    if (r.error !== undefined) return notice(T.openFailed(r.name, r.error));
    if (unsaved() && !confirm(T.confirmOpen)) return;
    history.reset(r.doc);
    inFile = r.doc;
    await changed();
    notice(T.opened(r.name) + (r.missing.length ? ' ' + T.missingMedia(r.missing) : ''));
  }

  // Dropping files anywhere but on a media field opens them.
  const drop = $('drop');
  drop.textContent = T.dropHere;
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

  // The work kept from last time, or a new quiz.
  let restored = null;
  try {
    restored = await StudioPersistence.load();
  } catch (e) {
    storageRefused = true;
    $('storage').textContent = T.storageRefused(e && e.message ? e.message : String(e));
    $('storage').hidden = false;
  }
  history = StudioState.createHistory(restored ? { quiz: restored.quiz, questions: restored.questions, media: restored.media || {} }
    : StudioState.emptyDocument(T.newQuizTitle));
  if (restored?.inFile) inFile = history.doc;

  components = {
    settings: StudioSettings.create($('settings'), ctx),
    questions: StudioQuestions.create($('questions'), ctx),
    problems: StudioProblems.create($('problems')),
    downloads: StudioDownloads.create($('downloads'), ctx),
    preview: StudioPreview.create($('preview')),
    results: StudioResults.create($('results'), ctx),
  };
  refresh();
  if (restored) notice(T.restored);
  $('loading').remove();
  $('studio').hidden = false;
  // The document as it stands, for the benchmarks (bench/studio_bench.mjs).
  globalThis.mirvoStudio = { doc: () => history.doc };
  performance.mark('mirvo-studio-ready');
  document.body.dataset.ready = '';
})().catch((e) => {
  const loading = document.getElementById('loading');
  if (loading) loading.textContent = `Le studio ne peut pas démarrer : ${e && e.message ? e.message : e}`;
  throw e;
});
