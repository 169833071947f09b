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

  // Where a problem takes the author: the key and list item the core says
  // it is about, else the field its line is in.
  function placeOf(p, written) {
    const place = fieldOf(p.line, written);
    return p.key ? { question: place.question, key: p.key, item: p.item || 0 } : { ...place, item: 0 };
  }
  // The control of that place: the list's very item, or the field.
  function controlOf(place) {
    const f = place.key !== null ? fields.get(fieldKey(place.question, place.key)) : null;
    return { f, control: (place.item && f?.item?.(place.item)) || f?.control || null };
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
    container.append(h('h2', { id: 'problems-title', tabindex: '-1', text: T.problemsTitle }), box);
    let marked = [];
    return {
      update(checked) {
        const { report, fields: written } = checked;
        box.dataset.errors = String(report.errors);
        box.dataset.warnings = String(report.warnings);
        counts.textContent = T.counts(report.errors, report.warnings);
        counts.classList.toggle('has-errors', report.errors > 0);
        for (const { f, control } of marked) {
          f.slot.replaceChildren();
          control?.removeAttribute?.('aria-invalid');
        }
        marked = [];
        list.replaceChildren();
        if (!report.problems.length) list.append(h('li', { class: 'none', text: T.noProblem }));
        for (const p of report.problems) {
          const place = placeOf(p, written);
          const { f, control } = controlOf(place);
          const kind = p.warning ? 'warning' : 'error';
          if (f) {
            f.slot.append(h('li', { class: kind, text: p.message }));
            if (!p.warning && control?.setAttribute) control.setAttribute('aria-invalid', 'true');
            marked.push({ f, control });
          }
          list.append(h('li', { class: kind },
            h('button', { type: 'button', class: 'link', onClick: () => {
              // Drawn again since? The place's control as it is now. A problem
              // of the quiz as a whole (no title) takes you to the title.
              const target = controlOf(place).control || fields.get(fieldKey(0, 'title'))?.control;
              target?.scrollIntoView({ block: 'center' });
              target?.focus();
            } }, h('span', { class: 'where', text: describe(place) }), ' ', h('span', { text: p.message }))));
        }
      },
    };
  }

  return { create, fieldOf };
})();
