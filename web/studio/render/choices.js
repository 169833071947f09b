// A choice question's choices in its card: one row a choice (its text, a
// "Right" check box, move up, move down, remove), a choice added below,
// whether several may be right (check boxes for the pupil) and whether
// their order is shuffled. Every control names its choice and question;
// Alt+Up / Alt+Down in a row moves that choice, the focus with it; Enter in
// a choice's text goes to the next, adding one after the last. Its
// problems (the core's key "choices" with the item, the answer, shuffle)
// show beside the list, and a problem of one choice focuses its text.
'use strict';
const StudioChoices = (() => {
  const { h, uid, fields, fieldKey, labelled, show } = StudioDom;
  const T = StudioTexts;
  const C = StudioTexts.part('choice');
  const forScreenReader = (text) => h('span', { class: 'for-screen-reader', text });

  function create(k, ctx) {
    const question = () => ctx.doc().questions[k - 1] || {};
    const items = h('ol', { class: 'choice-list' });
    const slot = h('ul', { class: 'field-problems', id: uid('p') });
    const note = h('p', { class: 'field-note', id: uid('n'), hidden: true });
    const hint = h('p', { class: 'field-note', id: uid('n'), text: C.hint });

    // An edit of the choices as the document has them now, and the list
    // drawn from it at once, so that the focus can go where the edit leads.
    function edit(name, args, merge) {
      ctx.apply('editChoices', [k, name, ...args], merge);
      draw(question());
    }
    const focusItem = (i, part) => items.children[i]?.querySelector(`[data-part="${part}"]`)?.focus();
    function moveChoice(i, to) {
      const count = items.children.length;
      if (to < 0 || to >= count) return;
      const part = document.activeElement?.dataset.part || 'text';
      edit('move', [i, to]);
      // A move button that cannot move further hands the focus to the other one.
      const disabled = (to === 0 && part === 'up') || (to === count - 1 && part === 'down');
      focusItem(to, disabled ? (part === 'up' ? 'down' : 'up') : part);
    }

    const add = h('button', { type: 'button', class: 'small', text: C.add, 'aria-label': C.addLabel(k), dataset: { action: 'add-choice' },
      onClick: () => {
        edit('add', []);
        focusItem(items.children.length - 1, 'text');
      } });
    const toggle = (text, key, onChange, help) => {
      const input = h('input', { type: 'checkbox', dataset: { field: key }, 'aria-describedby': help.id, onChange });
      return { input, box: h('div', { class: 'toggle' }, h('label', {}, input, ' ', text, forScreenReader(T.ofQuestion(k))), help) };
    };
    const several = toggle(C.several, 'several', (e) => edit('setSeveral', [e.target.checked]),
      h('p', { class: 'field-note', id: uid('n'), text: C.severalHint }));
    const shuffle = toggle(C.shuffle, 'shuffle', (e) => edit('setShuffle', [e.target.checked]),
      h('p', { class: 'field-note', id: uid('n'), text: C.shuffleHint }));

    const box = h('fieldset', { class: 'field list choices', dataset: { field: 'choices', key: 'choices' },
      'aria-describedby': `${hint.id} ${slot.id} ${note.id}` },
    h('legend', {}, labelled(k, T.fields.choices)), hint, items, add, several.box, shuffle.box, note, slot);

    // Problems of the choices, of the answer (which names the right ones)
    // and of shuffle all show under the list; each focuses its own control.
    const firstText = () => items.querySelector('[data-part="text"]') || add;
    fields.set(fieldKey(k, 'choices'), { get control() { return firstText(); }, slot, box, note,
      item: (i) => items.children[i - 1]?.querySelector('[data-part="text"]') || null });
    const answerField = { get control() { return items.querySelector('[data-right]:checked') || items.querySelector('[data-right]') || add; },
      slot, box, note };
    fields.set(fieldKey(k, 'shuffle'), { control: shuffle.input, slot, box, note });
    // The choices accepted beside a one-right answer (accept): an item is its choice's "Right" tick.
    const acceptField = { get control() { return answerField.control; }, slot, box, note,
      item: (i) => {
        const q = question();
        const at = Array.isArray(q.accept) ? StudioKinds.choicesOf(q).texts.indexOf(q.accept[i - 1]) : -1;
        return at >= 0 ? items.children[at]?.querySelector('[data-right]') || null : null;
      } };

    function row(i) {
      const n = i + 1;
      const text = h('input', { type: 'text', id: uid('c'), dataset: { part: 'text' }, 'aria-describedby': slot.id,
        onInput: (e) => ctx.apply('editChoices', [k, 'setText', i, e.target.value], `${k}:choices:${i}`) });
      const right = h('input', { type: 'checkbox', dataset: { right: '', part: 'right' },
        onChange: (e) => edit('setRight', [i, e.target.checked]) });
      const button = (label, part, aria, onClick) =>
        h('button', { type: 'button', class: 'small', text: label, 'aria-label': aria, dataset: { part }, onClick });
      const li = h('li', { dataset: { item: String(n) } },
        h('label', { for: text.id, class: 'choice-name' }, C.label(n), forScreenReader(T.ofQuestion(k))), text,
        h('label', { class: 'right' }, right, ' ', C.right, forScreenReader(C.of(n, k))),
        h('span', { class: 'choice-tools' },
          button(T.moveUp, 'up', C.moveUpLabel(n, k), () => moveChoice(i, i - 1)),
          button(T.moveDown, 'down', C.moveDownLabel(n, k), () => moveChoice(i, i + 1)),
          button(T.remove, 'remove', C.removeLabel(n, k), () => {
            edit('remove', [i]);
            focusItem(Math.min(i, items.children.length - 1), 'text');
          })));
      // Enter in a choice's text goes on to the next one, adding it after the last, as a list is typed.
      text.addEventListener('keydown', (e) => {
        if (e.key !== 'Enter' || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey || e.isComposing) return;
        e.preventDefault();
        if (i + 1 < items.children.length) focusItem(i + 1, 'text');
        else if (!add.disabled) add.click();
      });
      li.addEventListener('keydown', (e) => {
        if (!e.altKey || (e.key !== 'ArrowUp' && e.key !== 'ArrowDown')) return;
        // The choice moves, not the question around it.
        e.preventDefault();
        e.stopPropagation();
        moveChoice(i, e.key === 'ArrowUp' ? i - 1 : i + 1);
      });
      return li;
    }

    // The list as question `q` has it; what a button cannot do, it does not offer.
    function draw(q) {
      const view = StudioKinds.choicesOf(q);
      const { min, max } = StudioKinds.limits;
      const count = view.texts.length;
      while (items.children.length > count) items.lastChild.remove();
      while (items.children.length < count) items.append(row(items.children.length));
      view.texts.forEach((t, i) => {
        const li = items.children[i];
        show(li.querySelector('[data-part="text"]'), t);
        li.querySelector('[data-right]').checked = view.right.has(i);
        li.querySelector('[data-part="up"]').disabled = i === 0;
        li.querySelector('[data-part="down"]').disabled = i === count - 1;
        li.querySelector('[data-part="remove"]').disabled = count <= min;
      });
      add.disabled = count >= max;
      several.input.checked = view.several;
      shuffle.input.checked = view.shuffle;
    }

    return { box, answerField, acceptField, update: draw };
  }

  return { create };
})();
