// The quiz's own keys: title, creator, explanation, layout, answers, reveal,
// background, columns, codes, accents, case, typos, order, window and
// website, each a field named as its key.
'use strict';
const StudioSettings = (() => {
  const { h, field, show, setUnused, uid } = StudioDom;
  const T = StudioTexts;

  // A select of the words a key takes; a word the core does not know (from an
  // opened source) is shown as it is, for the problem beside it to explain.
  function choice(key, words, labels, onChange) {
    const select = h('select', { dataset: { field: key }, onChange });
    for (const w of words) select.append(h('option', { value: String(w), text: labels[w] }));
    return select;
  }
  function showChoice(select, value, fallback) {
    const v = value === undefined ? String(fallback) : typeof value === 'object' ? value.raw : String(value);
    if (![...select.options].some((o) => o.value === v)) select.append(h('option', { value: v, text: v, dataset: { odd: '1' } }));
    show(select, v);
  }

  function create(container, ctx) {
    const set = (key, merge) => (e) => ctx.apply('setQuizKey', [key, e.target.value], merge ? `0:${key}` : undefined);
    const number = (key) => (e) => ctx.apply('setQuizKey', [key, Number(e.target.value)]);
    const c = {
      title: h('input', { type: 'text', dataset: { field: 'title' }, onInput: set('title', true) }),
      creator: h('input', { type: 'text', dataset: { field: 'creator' }, onInput: set('creator', true) }),
      explanation: h('textarea', { rows: 2, dataset: { field: 'explanation' }, onInput: set('explanation', true) }),
      layout: choice('layout', ['text', 'picture', 'audio', 'video'], T.layouts, set('layout')),
      answers: choice('answers', [1, 2], T.answerCounts, number('answers')),
      reveal: choice('reveal', ['none', 'picture', 'explanation', 'both'], T.reveals, set('reveal')),
      accents: choice('accents', ['exact', 'ignore'], T.accents, set('accents')),
      window: choice('window', ['fixed', 'fit'], T.windows, set('window')),
      case: choice('case', ['ignore', 'exact'], T.cases, set('case')),
      typos: choice('typos', ['count', 'forgive'], T.typoRules, set('typos')),
      order: choice('order', ['fixed', 'shuffled'], T.orders, set('order')),
      website: h('input', { type: 'url', dataset: { field: 'website' }, placeholder: 'https://', spellcheck: false,
        onInput: set('website', true) }),
      background: h('input', { type: 'text', dataset: { field: 'background' }, placeholder: '#RRGGBB', spellcheck: false,
        onInput: set('background', true) }),
      picker: h('input', { type: 'color', dataset: { keepEnabled: '1' }, 'aria-label': T.fields.background,
        onInput: (e) => ctx.apply('setQuizKey', ['background', e.target.value.toUpperCase()], '0:background') }),
      column1: h('input', { type: 'text', dataset: { item: '1' } }),
      column2: h('input', { type: 'text', dataset: { item: '2' } }),
    };
    let columns = [];
    const setColumn = (i) => (e) => {
      const next = [columns[0] || '', columns[1] || ''];
      next[i] = e.target.value;
      while (next.length && next[next.length - 1] === '') next.pop();
      ctx.apply('setQuizKey', ['columns', next], `0:columns:${i}`);
    };
    c.column1.addEventListener('input', setColumn(0));
    c.column2.addEventListener('input', setColumn(1));
    const codes = StudioDom.textList(0, 'codes',
      { legend: T.fields.codes, item: T.codeLabel, remove: T.removeCode, removeText: T.remove, add: T.addCode },
      (next, merge) => ctx.apply('setQuizKey', ['codes', next], merge), () => ctx.doc().quiz.codes);
    const columnsBox = h('fieldset', { class: 'field pair', dataset: { field: 'columns' } }, h('legend', { text: T.fields.columns }));
    const columnIds = [uid('c'), uid('c')];
    c.column1.id = columnIds[0];
    c.column2.id = columnIds[1];
    columnsBox.append(h('label', { for: columnIds[0], text: T.fields.column1 }), c.column1,
      h('label', { for: columnIds[1], text: T.fields.column2 }), c.column2);

    container.append(
      h('h2', { id: 'settings-title', text: T.settingsTitle }),
      // A teacher working in English is told that pupils still read French.
      ...(T.languageSwitch.pupilsStayFrench ? [h('p', { class: 'hint', text: T.languageSwitch.pupilsStayFrench })] : []),
      h('div', { class: 'grid' },
        field(0, 'title', T.fields.title, c.title),
        field(0, 'creator', T.fields.creator, c.creator),
        field(0, 'layout', T.fields.layout, c.layout),
        field(0, 'answers', T.fields.answers, c.answers),
        field(0, 'reveal', T.fields.reveal, c.reveal),
        field(0, 'accents', T.fields.accents, c.accents),
        field(0, 'window', T.fields.window, c.window),
        helped('case', c.case),
        helped('typos', c.typos),
        helped('order', c.order),
        helped('website', c.website),
        field(0, 'background', T.fields.backgroundHex, c.background, c.picker)),
      field(0, 'explanation', T.fields.explanation, c.explanation),
      h('div', { class: 'grid' },
        wrapList(0, 'columns', columnsBox, c.column1),
        codes.box));

    // A field with what its rule does said under it, and read with it.
    function helped(key, control) {
      const help = h('p', { class: 'field-note field-help', id: uid('h'), text: T.help[key] });
      const box = field(0, key, T.fields[key], control, help);
      control.setAttribute('aria-describedby', control.getAttribute('aria-describedby') + ' ' + help.id);
      return box;
    }

    // The pair's problems go beside it; its first box takes the focus.
    function wrapList(question, key, box, control) {
      const slot = h('ul', { class: 'field-problems' });
      const note = h('p', { class: 'field-note', hidden: true });
      box.append(note, slot);
      StudioDom.fields.set(StudioDom.fieldKey(question, key), { control, slot, box, note });
      return box;
    }

    return {
      update(doc) {
        const q = doc.quiz;
        show(c.title, q.title);
        show(c.creator, q.creator);
        show(c.explanation, q.explanation);
        showChoice(c.layout, q.layout, 'text');
        showChoice(c.answers, q.answers, 1);
        showChoice(c.reveal, q.reveal, 'none');
        showChoice(c.accents, q.accents, 'exact');
        showChoice(c.window, q.window, 'fixed');
        showChoice(c.case, q.case, 'ignore');
        showChoice(c.typos, q.typos, 'count');
        showChoice(c.order, q.order, 'fixed');
        show(c.website, q.website);
        show(c.background, q.background);
        const hex = typeof q.background === 'string' && /^#[0-9a-fA-F]{6}$/.test(q.background) ? q.background.toLowerCase() : '#ffffff';
        show(c.picker, hex);
        columns = Array.isArray(q.columns) ? q.columns : [];
        show(c.column1, columns[0]);
        show(c.column2, columns[1]);
        codes.update(q.codes);
        setUnused(0, 'reveal', (q.layout || 'text') === 'text' ? T.unusedRevealText : null, q.reveal !== undefined);
        setUnused(0, 'columns', q.answers === 2 ? null : T.unusedColumns, !!q.columns);
      },
    };
  }

  return { create };
})();
