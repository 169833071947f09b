// The editor screen: its components (the quiz's keys, the questions, the
// problems, the downloads, the preview, the class's results), brought up
// to date from the document after every stored change, and the commands
// the cards call (add, duplicate, delete, move a question, give a file).
'use strict';
const StudioEditor = (() => {
  const T = StudioTexts;
  const S = StudioSession;
  const { notice } = StudioStatus;
  const $ = (id) => document.getElementById(id);
  let components = null;
  let refusal = null;
  let checkedOnce = false;  // whether the document has been checked with its media yet  // the last file refused, while it is said

  function focusField(k, key) {
    StudioDom.fields.get(StudioDom.fieldKey(k, key))?.control?.focus();
  }

  const room = () => {
    if (S.doc.questions.length < StudioState.maxQuestions) return true;
    notice(T.tooManyQuestions(StudioState.maxQuestions));
    return false;
  };

  const ctx = {
    doc: () => S.doc,
    // The library's quiz shown here (null while the browser keeps nothing).
    quizId: () => S.current,
    tryAnswer: (k, answer, typed) => StudioBridge.tryAnswer(S.doc, k, answer, typed),
    apply: (name, args, merge) => S.apply(name, args, merge),
    savedToFile: (doc) => S.savedToFile(doc),
    add() {
      if (!room()) return;
      S.apply('addQuestion', []).then(() => {
        const k = S.doc.questions.length;
        notice(T.questionAdded(k));
        focusField(k, 'text');
      });
    },
    duplicate(k) {
      if (!room()) return;
      S.apply('duplicateQuestion', [k]).then(() => focusField(k + 1, 'text'));
    },
    remove(k) {
      if (S.doc.questions.length <= 1) return notice(T.lastQuestion);
      S.apply('deleteQuestion', [k]).then(() => {
        notice(T.questionDeleted(k));
        focusField(Math.min(k, S.doc.questions.length), '');
      });
    },
    move(k, to) {
      if (to < 1 || to > S.doc.questions.length || to === k) return;
      // The focus follows the question to its new place.
      const active = document.activeElement;
      const key = active?.closest('.field')?.dataset.key;
      // A list's item: the control itself (a text list's box) or the row holding it (a choice's).
      const item = active?.closest('[data-item]')?.dataset.item;
      const part = active?.dataset.part;
      S.apply('moveQuestion', [k, to]).then(() => {
        notice(T.questionMoved(to));
        const card = document.querySelector(`[data-question="${to}"]`);
        const holder = key && card?.querySelector(`.field[data-key="${key}"]${item ? ` [data-item="${item}"]` : ''}`);
        const same = holder && (holder.matches('input, textarea, select') ? holder
          : holder.querySelector(part ? `[data-part="${part}"]` : ':is(input, textarea, select)'));
        if (same) same.focus();
        else if (active?.getAttribute('aria-label')) {
          const label = active.getAttribute('aria-label').replace(/\d+/, String(to));
          card?.querySelector(`[aria-label="${label}"]`)?.focus();
        } else focusField(to, '');
      });
    },
    // A file given to a media field, chosen or dropped: one that check
    // refuses there is refused at once, with check's words, and the work
    // stays as it was; the refusal goes once a file is taken.
    // A picture is shown at once, its field marked busy, while the worker
    // decodes it; it is stored and checked once it is.
    async giveFile(k, key, file) {
      await StudioStartup.mediaRead;
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (file.type.startsWith('image/')) components.questions.pending(k, key, bytes);
      const next = StudioState.commands.setMediaFile(S.doc, k, key, file.name, bytes);
      try {
        await StudioPictures.prepareGiven(next, next.questions[k - 1][key]);
      } finally {
        components.questions.pending(k, key, null);
      }
      const checked = StudioBridge.check(next);
      const refused = checked.report.problems.find((p) => {
        const place = StudioProblems.fieldOf(p.line, checked.fields);
        return !p.warning && place.question === k && place.key === key;
      });
      if (refused) {
        refusal = refused.message;
        notice(refusal);
        StudioBridge.check(S.doc);
        return;
      }
      if (refusal && $('notice').textContent === refusal) notice('');
      refusal = null;
      await S.apply('setMediaFile', [k, key, file.name, bytes]);
    },
  };

  // The components drawn afresh in the language in use (at start, and when it changes).
  function create() {
    for (const id of ['settings', 'questions', 'problems', 'downloads', 'preview', 'results']) $(id).replaceChildren();
    StudioDom.fields.clear();
    components = {
      settings: StudioSettings.create($('settings'), ctx),
      questions: StudioQuestions.create($('questions'), ctx),
      problems: StudioProblems.create($('problems')),
      downloads: StudioDownloads.create($('downloads'), ctx),
      preview: StudioPreview.create($('preview')),
      results: StudioResults.create($('results'), ctx),
    };
  }

  // The fields drawn from the document's keys, before its media are there
  // to check it with: nothing to download until then.
  function drawKeys() {
    components.settings.update(S.doc);
    components.questions.update(S.doc);
    components.downloads.waiting();
  }

  // Everything drawn from the document as it stands, once it is stored.
  function refresh() {
    const doc = S.doc;
    const checked = StudioBridge.check(doc);
    checkedOnce = true;
    components.settings.update(doc);
    components.questions.update(doc);
    components.problems.update(checked);
    StudioBar.showCounts(T.counts(checked.report.errors, checked.report.warnings));
    components.downloads.update(doc, checked);
    components.preview.update(doc, checked);
    components.results.update(doc);
    StudioPictures.remember().catch(() => {});
    StudioBar.showUndo();
  }

  return {
    create, drawKeys, refresh, focusField,
    get results() { return components.results; },
    get checked() { return checkedOnce; },
  };
})();
