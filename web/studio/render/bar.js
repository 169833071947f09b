// The bar at the top: "Mes quiz", undo, redo, "Nouveau quiz", open (files
// or a folder) and the class's results; Ctrl+Z and Ctrl+Y anywhere.
'use strict';
const StudioBar = (() => {
  const { h } = StudioDom;
  const T = StudioTexts;
  const S = StudioSession;
  const $ = (id) => document.getElementById(id);
  let buttons = null;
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

  function create() {
    const chosen = (e) => { StudioOpened.open(e.target.files); e.target.value = ''; };
    buttons = {
      library: h('button', { type: 'button', dataset: { action: 'library' }, 'aria-pressed': 'false',
        'aria-controls': 'library', text: T.library.show, onClick: () => StudioLibraryScreen.toggle() }),
      undo: h('button', { type: 'button', dataset: { action: 'undo' }, title: T.actions.undoHint, text: T.actions.undo,
        onClick: () => S.undo() }),
      redo: h('button', { type: 'button', dataset: { action: 'redo' }, title: T.actions.redoHint, text: T.actions.redo,
        onClick: () => S.redo() }),
      // A new quiz asks nothing: the one before stays in the library.
      newQuiz: h('button', { type: 'button', dataset: { action: 'new' }, text: T.actions.newQuiz, onClick: async () => {
        await StudioSwitch.switchTo(null, StudioState.emptyDocument(T.newQuizTitle), false);
        StudioStatus.notice(T.library.newQuiz);
        StudioEditor.focusField(0, 'title');
      } }),
      open: h('input', { type: 'file', id: 'open-input', multiple: true, class: 'visually-hidden',
        accept: '.zip,.toml,.exe,.jpg,.jpeg,.gif,.png,.bmp,.mp3,.avi', dataset: { action: 'open' }, onChange: chosen }),
      openLabel: h('label', { for: 'open-input', class: 'button', title: T.actions.openHint, text: T.actions.open }),
      folder: h('input', { type: 'file', id: 'open-folder', webkitdirectory: true, class: 'visually-hidden',
        dataset: { action: 'open-folder' }, onChange: chosen }),
      folderLabel: h('label', { for: 'open-folder', class: 'button', title: T.actions.openFolderHint, text: T.actions.openFolder }),
      results: h('button', { type: 'button', dataset: { action: 'results-view' }, 'aria-pressed': 'false',
        text: T.actions.results, onClick: () => showResults($('results').hidden) }),
    };
    // Each file input comes before its label, which shows the input's focus.
    $('bar-actions').append(...Object.values(buttons));

    // Where the problems and the downloads come after every question (a
    // narrow window): the way to them, with the counts, kept in sight.
    const goTo = (id) => () => {
      if (StudioLibraryScreen.shown) StudioLibraryScreen.hide();
      if (!$('results').hidden) showResults(false);
      const heading = $(id);
      heading.scrollIntoView({ block: 'start' });
      heading.focus();
    };
    jump.problems = h('button', { type: 'button', class: 'small', text: T.jump.problems(''), onClick: goTo('problems-title') });
    jump.downloads = h('button', { type: 'button', class: 'small', text: T.jump.downloads, onClick: goTo('downloads-title') });
    document.querySelector('.bar').append(h('nav', { class: 'jump', 'aria-label': T.jump.label }, jump.problems, jump.downloads));
    // The page scrolls a focused field clear of the bar, whatever its height.
    new ResizeObserver(() => {
      document.documentElement.style.setProperty('--bar-height', `${document.querySelector('.bar').offsetHeight}px`);
    }).observe(document.querySelector('.bar'));

    document.addEventListener('keydown', (e) => {
      if (!(e.ctrlKey || e.metaKey) || e.altKey) return;
      const key = e.key.toLowerCase();
      if (key === 'z' && !e.shiftKey) { e.preventDefault(); S.undo(); }
      else if (key === 'y' || (key === 'z' && e.shiftKey)) { e.preventDefault(); S.redo(); }
    });
  }

  // The counts of the problems beside the way to them.
  const showCounts = (counts) => { if (jump.problems) jump.problems.textContent = T.jump.problems(counts); };

  return {
    create, showUndo, showResults, showCounts,
    libraryShown: (shown) => buttons.library.setAttribute('aria-pressed', String(shown)),
  };
})();
