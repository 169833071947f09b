// Every error and warning `mirvo check` gives for the document: beside the
// field it is about, and in a list whose entries take you to that field,
// under counts that stay in sight.
'use strict';
const StudioProblems = (() => {
  const { h, fields, fieldKey } = StudioDom;
  const T = StudioTexts;

  // The field a problem's line belongs to: the key written on that line, or
  // the last one before it (a list over several lines).
  function fieldOf(line, written) {
    let found = null;
    for (const [at, question, key] of written) {
      if (at > line) break;
      found = { question, key };
    }
    return found || { question: 0, key: null };
  }

  function describe(place) {
    const where = place.question === 0 ? T.quizLevel : T.question(place.question);
    const label = place.key ? T.fields[place.question && place.key === 'explanation' ? 'qexplanation' : place.key] || place.key : '';
    return label ? `${where} · ${label}` : where;
  }

  function create(container) {
    const counts = h('p', { class: 'counts', 'aria-live': 'polite' });
    const list = h('ul', { class: 'problem-list' });
    const box = h('div', { dataset: { problems: '' } }, counts, list);
    container.append(h('h2', { text: T.problemsTitle }), box);
    let marked = [];
    return {
      update(checked) {
        const { report, fields: written } = checked;
        box.dataset.errors = String(report.errors);
        box.dataset.warnings = String(report.warnings);
        counts.textContent = T.counts(report.errors, report.warnings);
        counts.classList.toggle('has-errors', report.errors > 0);
        for (const f of marked) {
          f.slot.replaceChildren();
          f.control?.removeAttribute?.('aria-invalid');
        }
        marked = [];
        list.replaceChildren();
        if (!report.problems.length) list.append(h('li', { class: 'none', text: T.noProblem }));
        for (const p of report.problems) {
          const place = fieldOf(p.line, written);
          const f = place.key !== null ? fields.get(fieldKey(place.question, place.key)) : null;
          const kind = p.warning ? 'warning' : 'error';
          if (f) {
            f.slot.append(h('li', { class: kind, text: p.message }));
            if (!p.warning && f.control?.setAttribute) f.control.setAttribute('aria-invalid', 'true');
            marked.push(f);
          }
          list.append(h('li', { class: kind },
            h('button', { type: 'button', class: 'link', onClick: () => {
              // A problem of the quiz as a whole (no title) takes you to the title.
              const target = f?.control || fields.get(fieldKey(0, 'title'))?.control;
              target?.scrollIntoView({ block: 'center' });
              target?.focus();
            } }, h('span', { class: 'where', text: describe(place) }), ' ', h('span', { text: p.message }))));
        }
      },
    };
  }

  return { create, fieldOf };
})();
