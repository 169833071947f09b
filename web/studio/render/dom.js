// What the components share: making elements, and the register of fields by
// (question, key), through which a problem finds the field it is about.
'use strict';
const StudioDom = (() => {
  let ids = 0;
  const uid = (prefix) => `${prefix}-${++ids}`;

  // h('input', { type: 'text', dataset: { field: 'title' }, onInput: f }, child...)
  function h(tag, attrs, ...children) {
    const e = document.createElement(tag);
    for (const [name, value] of Object.entries(attrs || {})) {
      if (value === undefined || value === null || value === false) continue;
      if (name === 'dataset') Object.assign(e.dataset, value);
      else if (name.startsWith('on')) e.addEventListener(name.slice(2).toLowerCase(), value);
      else if (name === 'text') e.textContent = value;
      else if (name in e && typeof value !== 'string') e[name] = value;
      else e.setAttribute(name, value === true ? '' : value);
    }
    for (const c of children.flat()) if (c !== null && c !== undefined && c !== false) e.append(c);
    return e;
  }

  // Field (question 0 = the quiz) -> { control, slot, box }.
  const fields = new Map();
  const fieldKey = (question, key) => `${question}:${key}`;

  // A field's label as seen, and for a question's field its number for a
  // screen reader, which meets a dozen "Réponse" otherwise.
  // `of` says it otherwise (", deuxième réponse, question 4").
  const ofQuestion = (question, of) => of || (question > 0 ? StudioTexts.ofQuestion(question) : '');
  const labelled = (question, label, of) => [label,
    ofQuestion(question, of) ? h('span', { class: 'for-screen-reader', text: ofQuestion(question, of) }) : null];

  // A labelled field with its place for problems; `control` is what gets
  // the focus. Registered under (question, key).
  function field(question, key, label, control, extra) {
    const id = control.id || (control.id = uid('f'));
    const slot = h('ul', { class: 'field-problems', id: uid('p') });
    const note = h('p', { class: 'field-note', id: uid('n'), hidden: true });
    control.setAttribute('aria-describedby', `${slot.id} ${note.id}`);
    const box = h('div', { class: 'field', dataset: { key } },
      h('label', { for: id }, labelled(question, label)), control, extra || null, note, slot);
    fields.set(fieldKey(question, key), { control, slot, box, note });
    return box;
  }

  // A field the layout, answer count or reveal does not use: disabled, and
  // the reason said beside it. A field that has a value (an opened source)
  // stays enabled, so that it can be emptied.
  function setUnused(question, key, reason, hasValue) {
    const f = fields.get(fieldKey(question, key));
    if (!f) return;
    const disable = !!reason && !hasValue;
    f.note.textContent = reason || '';
    f.note.hidden = !reason;
    f.box.classList.toggle('unused', !!reason);
    for (const c of f.box.querySelectorAll('input,textarea,select,button')) {
      if (!c.dataset.keepEnabled) c.disabled = disable;
    }
  }

  const forget = (question) => {
    for (const k of [...fields.keys()]) if (k.startsWith(`${question}:`)) fields.delete(k);
  };

  // Sets a control's value only when it differs, so that a caret in it stays put.
  function show(control, value) {
    const text = value === undefined || value === null ? '' : typeof value === 'object' && !Array.isArray(value) ? value.raw : String(value);
    if (control.value !== text) control.value = text;
  }

  // A list of texts (reward codes, accepted answers): a labelled box an
  // item, remove beside each, add below; its problems beside the list, its
  // first box (or add) taking the focus. set(next, merge) records an edit;
  // current() is the list as the document has it now, which may be ahead
  // of what is drawn: an edit is made on that, never on an older list.
  function textList(question, key, labels, set, current) {
    const items = h('ol', { class: 'text-list' });
    const now = () => { const v = current(); return Array.isArray(v) ? v : []; };
    let list = null;
    // The new box is drawn and takes the focus at once, so that what is
    // typed next goes into it, however fast.
    const add = h('button', { type: 'button', class: 'small', text: labels.add, 'aria-label': labels.addLabel, onClick: () => {
      const next = [...now(), ''];
      set(next);
      list.update(next);
      items.lastChild?.querySelector('input')?.focus();
    } });
    const slot = h('ul', { class: 'field-problems' });
    const note = h('p', { class: 'field-note', hidden: true });
    const box = h('fieldset', { class: 'field list', dataset: { field: key, key } },
      h('legend', { text: labels.legend }), items, add, note, slot);
    // A problem about item i (from 1) marks and focuses that item's box.
    fields.set(fieldKey(question, key), { get control() { return items.querySelector('input') || add; }, slot, box, note,
      item: (i) => items.children[i - 1]?.querySelector('input') || null });
    list = {
      box,
      update(value) {
        const values = Array.isArray(value) ? value : [];
        while (items.children.length > values.length) items.lastChild.remove();
        while (items.children.length < values.length) {
          const i = items.children.length;
          const input = h('input', { type: 'text', id: uid('i'), dataset: { item: String(i + 1) }, onInput: (e) => {
            const next = now().slice();
            next[i] = e.target.value;
            set(next, `${question}:${key}:${i}`);
          } });
          items.append(h('li', {}, h('label', { for: input.id }, labelled(question, labels.item(i + 1), labels.of)), input,
            h('button', { type: 'button', class: 'small', text: labels.removeText,
              'aria-label': labels.remove(i + 1) + ofQuestion(question, labels.of),
              onClick: () => set(now().filter((_, j) => j !== i)) })));
        }
        values.forEach((v, i) => show(items.children[i].querySelector('input'), v));
      },
    };
    return list;
  }

  return { h, uid, field, labelled, fields, fieldKey, setUnused, forget, show, textList };
})();
