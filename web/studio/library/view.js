// "Mes quiz" drawn: where the quizzes are kept and how much room they take,
// the list (title, layout, questions, last change, size) with open,
// duplicate and delete, "Tout enregistrer", and the bin.
'use strict';
const StudioLibraryView = (() => {
  const { h } = StudioDom;
  const T = StudioTexts;
  const L = StudioTexts.part('library');

  const titleOf = (q) => (typeof q.quiz?.title === 'string' && q.quiz.title.trim() ? q.quiz.title : L.untitled);
  const layoutOf = (q) => T.layouts[typeof q.quiz?.layout === 'string' ? q.quiz.layout : 'text'] || String(q.quiz?.layout?.raw ?? '');

  function create(container, ctx) {
    const heading = h('h2', { id: 'library-title', tabindex: '-1', text: L.title });
    const where = h('p', { class: 'hint', text: L.where });
    const usage = h('p', { class: 'hint' });
    const backupLine = h('p', { class: 'hint' });
    const full = h('p', { class: 'why error', role: 'alert', hidden: true });
    const due = h('p', { class: 'due', hidden: true, text: L.backupDue });
    const backup = h('button', { type: 'button', class: 'primary', dataset: { action: 'backup' }, text: L.backup,
      title: L.backupHint, onClick: () => ctx.backup() });
    const list = h('ul', { class: 'library-list' });
    const binList = h('ul', { class: 'library-list' });
    const binEmpty = h('p', { class: 'hint', text: L.binEmpty });
    const emptyBin = h('button', { type: 'button', dataset: { action: 'empty-bin' }, text: L.emptyBin, onClick: () => ctx.emptyBin() });
    const bin = h('section', { class: 'bin', dataset: { bin: '' }, 'aria-labelledby': 'bin-title' },
      h('h3', { id: 'bin-title', text: L.bin }), h('p', { class: 'hint', text: L.binHint }), binList, binEmpty, emptyBin);
    container.dataset.library = '';
    container.append(heading, where, usage, backupLine, full, due,
      h('div', { class: 'library-actions' }, backup, h('p', { class: 'hint', text: L.backupHint })), list, bin);

    const action = (name, text, label, onClick) =>
      h('button', { type: 'button', class: 'small', dataset: { action: name }, text, 'aria-label': label, onClick });

    function item(q, current, inBin) {
      const title = titleOf(q);
      const count = Array.isArray(q.questions) ? q.questions.length : 0;
      const details = (inBin ? L.deletedOn(q.deleted) : L.details(layoutOf(q), count, q.updated, q.size || 0))
        + (q.results ? ` · ${L.results(q.results)}` : '');
      const tools = inBin
        ? [action('restore-quiz', L.restore, L.restoreLabel(title), () => ctx.restore(q.id))]
        : [action('open-quiz', L.open, L.openLabel(title), () => ctx.open(q.id)),
          action('duplicate-quiz', L.duplicate, L.duplicateLabel(title), () => ctx.duplicate(q.id)),
          action('delete-quiz', L.delete, L.deleteLabel(title), () => ctx.remove(q.id))];
      return h('li', { class: 'library-item', dataset: { quizId: q.id } },
        h('div', { class: 'library-text' },
          h('strong', { class: 'library-name', text: title }),
          current ? h('span', { class: 'badge', text: L.current }) : null,
          h('span', { class: 'library-details', text: details, dataset: { resultsKept: String(q.results || 0) } })),
        h('div', { class: 'tools' }, tools));
    }

    return {
      // `data`: { quizzes, bin } as the library lists them; `state`: { current, usage, backupAt, due }.
      update(data, state) {
        // The focus stays on the quiz it was on (its same action, or another
        // of its actions once it moved to or from the bin), else on the title.
        const active = container.contains(document.activeElement) ? document.activeElement : null;
        const was = active?.closest('[data-quiz-id]')?.dataset.quizId;
        const action = active?.dataset.action;
        list.replaceChildren(...(data.quizzes.length ? data.quizzes.map((q) => item(q, q.id === state.current, false))
          : [h('li', { class: 'hint', text: L.empty })]));
        binList.replaceChildren(...data.bin.map((q) => item(q, false, true)));
        binEmpty.hidden = data.bin.length > 0;
        emptyBin.hidden = data.bin.length === 0;
        const u = state.usage;
        usage.textContent = u ? `${L.usage(u.usage, u.quota)} ${u.persisted ? L.persisted : L.notPersisted}` : '';
        full.hidden = !u?.nearlyFull;
        full.textContent = u?.nearlyFull ? L.nearlyFull(u.usage, u.quota) : '';
        backupLine.textContent = L.lastBackup(state.backupAt);
        due.hidden = !state.due;
        if (was) {
          const item = [...container.querySelectorAll('[data-quiz-id]')].find((e) => e.dataset.quizId === was);
          const target = item?.querySelector(`[data-action="${action}"]`) || item?.querySelector('button');
          (target || heading).focus();
        }
      },
      focus: () => heading.focus(),
    };
  }

  return { create };
})();
