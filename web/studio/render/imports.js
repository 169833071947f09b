// Questions brought in from a file of questions (GIFT, question-bank XML, a
// spreadsheet): `mirvo import`'s own readers, in the authoring core, make
// the quizzes; they open as new quizzes of the library, and the readers'
// notes (each with its line) stay with the quiz until they are closed. More
// than a quiz holds is offered as several quizzes, as `mirvo import
// --split` writes them. Nothing is changed before the teacher says so, and
// a file the readers refuse leaves the work as it was.
'use strict';
const StudioImports = (() => {
  const { h } = StudioDom;
  const T = StudioTexts;

  // A quiz the core made, as a document of the studio: its keys, its media
  // and the comment atop its source (so that its source is the one `mirvo
  // import` wrote). { doc } or { error }.
  function documentOf(quiz) {
    const read = StudioBridge.readSource(quiz.source);
    if (read.error !== undefined) return { error: read.error };
    const media = {};
    for (const m of quiz.media) media[m.name] = m.bytes;
    return { doc: { quiz: read.doc.quiz, questions: read.doc.questions, media, note: read.doc.note } };
  }

  // What is kept with an imported quiz, to be read again: the file it came
  // from, the core's count and its notes, each as the core's record (said
  // again in the language shown then) beside its text in the language of
  // the import (what a studio that kept only the text shows, and what is
  // shown of a record this studio cannot say).
  const keptNotes = (file, made) => ({
    file,
    count: made.count,
    countSaid: made.countSaid,
    notes: made.notes.map(({ line, warning, message, said }) => ({ line, warning, message, said })),
  });
  const said = (record, text) => StudioBridge.renderMessage(record) || text;

  // ctx: notice(text), addQuizzes([{ doc, imported }]) -> the first quiz
  // opened, remember(imported) / forget() on the quiz shown.
  function create(container, ctx) {
    container.dataset.importNotes = '';
    container.hidden = true;
    let shown = null;  // { kept, offer } last drawn, drawn again in another language

    function draw() {
      container.replaceChildren();
      if (!shown) {
        container.hidden = true;
        return;
      }
      const { kept, offer } = shown;
      const heading = h('h2', { id: 'imports-title', tabindex: '-1', text: T.imports.title(kept.file) });
      container.setAttribute('aria-labelledby', heading.id);
      const list = h('ul', { class: 'import-notes', tabindex: '0', 'aria-labelledby': heading.id });
      for (const n of kept.notes) {
        const where = n.line ? T.imports.line(n.line) : T.imports.file;
        list.append(h('li', { class: n.warning ? 'warning' : 'error', dataset: { line: String(n.line) } },
          h('span', { class: 'where', text: where }), ' ', h('span', { text: said(n.said, n.message) })));
      }
      if (!kept.notes.length) list.append(h('li', { class: 'none', text: T.imports.none }));
      // Until the teacher chooses, nothing is imported: the core's count says what a split makes.
      const parts = [heading];
      if (!offer) parts.push(h('p', { class: 'counts', text: said(kept.countSaid, kept.count) }));
      if (offer) {
        parts.push(h('p', { class: 'why', text: T.imports.tooMany(kept.file, offer.total, StudioState.maxQuestions) }),
          h('div', { class: 'import-actions' },
            h('button', { type: 'button', class: 'primary', dataset: { action: 'import-split' },
              text: T.imports.split(offer.quizzes.map((q) => q.questions)), onClick: () => split(offer) }),
            h('button', { type: 'button', dataset: { action: 'import-cancel' }, text: T.imports.cancel,
              onClick: () => { close(); ctx.notice(T.imports.cancelled(kept.file)); } })));
      }
      parts.push(list);
      if (!offer) {
        parts.push(h('button', { type: 'button', dataset: { action: 'dismiss-import-notes' }, text: T.imports.dismiss,
          onClick: async () => { await ctx.forget(); close(); } }));
      }
      container.append(...parts);
      container.hidden = false;
    }

    function close() {
      shown = null;
      draw();
    }

    function show(kept, offer, focus) {
      shown = kept ? { kept, offer } : null;
      draw();
      if (focus && shown) container.querySelector('h2').focus();
    }

    async function split(offer) {
      const docs = [];
      for (const q of offer.quizzes) {
        const made = documentOf(q);
        if (made.error !== undefined) return ctx.notice(T.openFailed(q.fileName, made.error));
        docs.push({ doc: made.doc, imported: offer.kept });
      }
      shown = null;
      await ctx.addQuizzes(docs);
      ctx.notice(T.imports.splitDone(docs.length));
    }

    // A file of questions opened: { bytes, files } (files: what came beside it).
    async function open(name, { bytes, files }) {
      let made = StudioBridge.importQuestions(bytes, name, files, false);
      const tooMany = made.refusal !== '';
      if (tooMany) made = StudioBridge.importQuestions(bytes, name, files, true);
      const kept = keptNotes(name, made);
      if (!made.quizzes.length) {
        // The work stays as it is; the readers say why, and the notes stay in sight.
        const refusal = made.refusal || made.notes.find((n) => !n.warning)?.message || T.imports.nothing;
        ctx.notice(T.openFailed(name, refusal));
        if (made.notes.length > 1) show(kept, null, false);
        return;
      }
      if (tooMany && made.quizzes.length > 1) {
        const total = made.quizzes.reduce((n, q) => n + q.questions, 0);
        show(kept, { kept, total, quizzes: made.quizzes }, true);
        return;
      }
      const first = documentOf(made.quizzes[0]);
      if (first.error !== undefined) return ctx.notice(T.openFailed(name, first.error));
      await ctx.addQuizzes([{ doc: first.doc, imported: kept }]);
      ctx.notice(T.imports.imported(name, made.count));
    }

    return {
      open,
      // The notes kept with the quiz now shown (or none).
      show: (kept) => show(kept || null, null, false),
      // Drawn again in the language now in use.
      redraw: draw,
    };
  }

  return { create };
})();
