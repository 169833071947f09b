// The bar at the top: "Mes quiz", undo, redo, "Nouveau quiz", open (files
// or a folder), the class's results and the studio's language; Ctrl+Z and
// Ctrl+Y anywhere.
'use strict';
const StudioBar = (() => {
  const { h } = StudioDom;
  const T = StudioTexts;
  const S = StudioSession;
  const $ = (id) => document.getElementById(id);
  let buttons = null;
  let languageSwitch = null;
  const jump = {};

  function showUndo() {
    if (!buttons) return;
    buttons.undo.disabled = !S.canUndo;
    buttons.redo.disabled = !S.canRedo;
  }

  // The class's results in place of the editor, and back.
  function showResults(shown) {
    if (shown && StudioLibraryScreen.shown) StudioLibraryScreen.hide();
    $('results').hidden = !shown;
    $('columns').hidden = shown;
    buttons.results.setAttribute('aria-pressed', String(shown));
    buttons.results.textContent = shown ? T.actions.backToQuiz : T.actions.results;
    if (shown) StudioEditor.results.show(S.doc);
  }

  // The bar's words, in the language in use.
  function label() {
    $('version').textContent = T.version($('version').dataset.version);
    buttons.library.textContent = T.library.show;
    buttons.undo.textContent = T.actions.undo;
    buttons.undo.title = T.actions.undoHint;
    buttons.redo.textContent = T.actions.redo;
    buttons.redo.title = T.actions.redoHint;
    buttons.newQuiz.textContent = T.actions.newQuiz;
    buttons.openLabel.textContent = T.actions.open;
    buttons.openLabel.title = T.actions.openHint;
    buttons.folderLabel.textContent = T.actions.openFolder;
    buttons.folderLabel.title = T.actions.openFolderHint;
    buttons.results.textContent = $('results').hidden ? T.actions.results : T.actions.backToQuiz;
    languageSwitch.label();
    jump.nav.setAttribute('aria-label', T.jump.label);
    jump.downloads.textContent = T.jump.downloads;
    showCounts(counts);
  }

  // `onLanguage()`: another language was chosen with the switch.
  function create(onLanguage) {
    // The files are taken before the input is emptied (so that the same file
    // can be chosen again): emptying it empties the list it gave too.
    const chosen = (e) => {
      const files = [...e.target.files];
      e.target.value = '';
      StudioOpened.open(files);
    };
    buttons = {
      library: h('button', { type: 'button', dataset: { action: 'library' }, 'aria-pressed': 'false',
        'aria-controls': 'library', onClick: () => StudioLibraryScreen.toggle() }),
      undo: h('button', { type: 'button', dataset: { action: 'undo' }, onClick: () => S.undo() }),
      redo: h('button', { type: 'button', dataset: { action: 'redo' }, onClick: () => S.redo() }),
      // A new quiz asks nothing: the one before stays in the library.
      newQuiz: h('button', { type: 'button', dataset: { action: 'new' }, onClick: async () => {
        await StudioSwitch.switchTo(null, StudioState.emptyDocument(T.newQuizTitle), false);
        StudioStatus.notice(T.library.newQuiz);
        StudioEditor.focusField(0, 'title');
      } }),
      open: h('input', { type: 'file', id: 'open-input', multiple: true, class: 'visually-hidden',
        accept: '.zip,.toml,.exe,.jpg,.jpeg,.gif,.png,.bmp,.mp3,.avi,.gift,.txt,.xml,.csv,.tsv,.tab', dataset: { action: 'open' }, onChange: chosen }),
      openLabel: h('label', { for: 'open-input', class: 'button' }),
      folder: h('input', { type: 'file', id: 'open-folder', webkitdirectory: true, class: 'visually-hidden',
        dataset: { action: 'open-folder' }, onChange: chosen }),
      folderLabel: h('label', { for: 'open-folder', class: 'button' }),
      results: h('button', { type: 'button', dataset: { action: 'results-view' }, 'aria-pressed': 'false',
        onClick: () => showResults($('results').hidden) }),
    };
    languageSwitch = StudioLanguage.switcher(() => onLanguage());
    // Each file input comes before its label, which shows the input's focus.
    $('bar-actions').append(...Object.values(buttons), languageSwitch.element);

    // Where the problems and the downloads come after every question (a
    // narrow window): the way to them, with the counts, kept in sight.
    const goTo = (id) => () => {
      if (StudioLibraryScreen.shown) StudioLibraryScreen.hide();
      if (!$('results').hidden) showResults(false);
      const heading = $(id);
      heading.scrollIntoView({ block: 'start' });
      heading.focus();
    };
    jump.problems = h('button', { type: 'button', class: 'small', onClick: goTo('problems-title') });
    jump.downloads = h('button', { type: 'button', class: 'small', onClick: goTo('downloads-title') });
    jump.nav = h('nav', { class: 'jump' }, jump.problems, jump.downloads);
    document.querySelector('.bar').append(jump.nav);
    label();
    // The page scrolls a focused field clear of the bar, whatever its height.
    new ResizeObserver(() => {
      document.documentElement.style.setProperty('--bar-height', `${document.querySelector('.bar').offsetHeight}px`);
    }).observe(document.querySelector('.bar'));
    // A control reached with the keyboard is brought wholly into sight: the
    // browser leaves one alone that is only partly out of the window (a
    // field's bottom edge under the window's), which is then typed in unseen.
    document.addEventListener('focusin', (e) => {
      if (e.target instanceof Element && e.target.matches(':focus-visible')) e.target.scrollIntoView({ block: 'nearest' });
    });

    document.addEventListener('keydown', (e) => {
      if (!(e.ctrlKey || e.metaKey) || e.altKey) return;
      const key = e.key.toLowerCase();
      if (key === 'z' && !e.shiftKey) { e.preventDefault(); S.undo(); }
      else if (key === 'y' || (key === 'z' && e.shiftKey)) { e.preventDefault(); S.redo(); }
    });
  }

  // The counts of the problems beside the way to them.
  let counts = '';
  function showCounts(now) {
    counts = now;
    if (jump.problems) jump.problems.textContent = T.jump.problems(counts);
  }

  return {
    create, label, showUndo, showResults, showCounts,
    libraryShown: (shown) => buttons.library.setAttribute('aria-pressed', String(shown)),
  };
})();
