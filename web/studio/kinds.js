// A question's kind as the document holds it, and the edits of a choice
// question. The document stays the source's keys: a question with `choices`
// is a choice question; its `answer` names the right choice (a text: the
// pupil gets radio buttons) or the right ones (a list: the pupil gets check
// boxes and must tick exactly those); `shuffle = true` draws their order at
// each start. Each edit here takes a question's table and gives the next
// one (the same table when there is nothing to do), so that it is one step
// to undo; what a choice question may hold is the authoring core's to say.
'use strict';
const StudioKinds = (() => {
  // The kinds a card offers, in the order its menu lists them.
  const kinds = Object.freeze(['typed', 'choice']);
  // How many choices a question holds (the core says, once loaded: StudioBridge.start).
  let limits = { min: 0, max: 0 };
  // The keys only a typed answer uses: a choice question is judged on the choices ticked.
  const typedKeys = Object.freeze(['answer2', 'accept', 'accept2', 'case', 'accents']);
  const choiceKeys = Object.freeze(['choices', 'shuffle']);
  const shuffled = Object.freeze({ raw: 'true' });

  const kindOf = (q) => (q.choices !== undefined ? 'choice' : 'typed');
  const without = (q, keys) => {
    const next = { ...q };
    for (const key of keys) delete next[key];
    return next;
  };

  // A choice question as its editor shows it: the choices' texts, which of
  // them are right (by position), whether the pupil gets check boxes, and
  // what of its answer names no choice: names (`unmatched`) or a value that
  // is no text (`other`, answer = true). Both are an opened source's mistakes,
  // kept until a choice is ticked, so that check goes on naming them.
  function choicesOf(q) {
    const texts = Array.isArray(q.choices) ? q.choices : [];
    const several = Array.isArray(q.answer);
    const names = several ? q.answer : typeof q.answer === 'string' ? [q.answer] : [];
    const other = q.answer !== undefined && !several && typeof q.answer !== 'string' ? q.answer : undefined;
    const right = new Set();
    const unmatched = [];
    for (const name of names) {
      const at = texts.indexOf(name);
      if (at >= 0) right.add(at);
      else unmatched.push(name);
    }
    return { texts, right, several, unmatched, other, shuffle: q.shuffle?.raw === 'true' };
  }

  // The question's table from its choices' view. The answer's names follow
  // the choices' order; a list whenever more than one is right or the
  // teacher asked for check boxes ("several"), kept even empty then, so
  // that the check box stays asked for and check says none is ticked; an
  // empty text is kept too, the name of a choice not written yet.
  function withChoices(q, view) {
    const next = { ...q, choices: view.texts };
    const names = [...view.right].sort((a, b) => a - b).map((i) => view.texts[i]).concat(view.unmatched);
    if (view.several || names.length > 1) next.answer = names;
    else if (names.length === 1) next.answer = names[0];
    else if (view.other !== undefined) next.answer = view.other;
    else delete next.answer;
    return next;
  }

  // Positions after choice `from` moved to `to` (or taken out: to = -1).
  function moved(right, from, to) {
    const out = new Set();
    for (const i of right) {
      if (i === from) { if (to >= 0) out.add(to); continue; }
      let j = i;
      if (i > from) j--;
      if (to >= 0 && j >= to) j++;
      out.add(j);
    }
    return out;
  }

  const edits = {
    setText(q, i, text) {
      const view = choicesOf(q);
      if (i < 0 || i >= view.texts.length || view.texts[i] === text) return q;
      const texts = view.texts.slice();
      texts[i] = text;
      return withChoices(q, { ...view, texts });
    },
    add(q) {
      const view = choicesOf(q);
      if (view.texts.length >= limits.max) return q;
      return withChoices(q, { ...view, texts: [...view.texts, ''] });
    },
    remove(q, i) {
      const view = choicesOf(q);
      if (i < 0 || i >= view.texts.length || view.texts.length <= limits.min) return q;
      return withChoices(q, { ...view, texts: view.texts.filter((_, j) => j !== i), right: moved(view.right, i, -1) });
    },
    move(q, i, to) {
      const view = choicesOf(q);
      if (i < 0 || to < 0 || i >= view.texts.length || to >= view.texts.length || i === to) return q;
      const texts = view.texts.slice();
      const [text] = texts.splice(i, 1);
      texts.splice(to, 0, text);
      return withChoices(q, { ...view, texts, right: moved(view.right, i, to) });
    },
    // Ticking a second right choice asks for check boxes: several are right.
    setRight(q, i, on) {
      const view = choicesOf(q);
      if (i < 0 || i >= view.texts.length || view.right.has(i) === on) return q;
      const right = new Set(view.right);
      if (on) right.add(i);
      else right.delete(i);
      return withChoices(q, { ...view, right, unmatched: [], other: undefined });
    },
    // Check boxes even for one right choice (the pupil is not told how many
    // to tick), or radio buttons again: the first right choice stays right.
    setSeveral(q, on) {
      const view = choicesOf(q);
      if (view.several === on) return q;
      if (on) return withChoices(q, { ...view, several: true, other: undefined });
      const first = Math.min(...view.right);
      return withChoices(q, { ...view, several: false, right: new Set(view.right.size ? [first] : []),
        unmatched: view.right.size ? [] : view.unmatched.slice(0, 1) });
    },
    setShuffle(q, on) {
      if (choicesOf(q).shuffle === on) return q;
      return on ? { ...q, shuffle: shuffled } : without(q, ['shuffle']);
    },
  };

  // Question `q` made a question of `kind`, keeping what that kind has a
  // use for: a typed answer becomes the first choice, ticked right, beside
  // an empty one to write; the first right choice becomes the typed answer.
  // The other kind's keys go (check refuses them); undo brings them back.
  function switched(q, kind) {
    if (kindOf(q) === kind || !kinds.includes(kind)) return q;
    if (kind === 'choice') {
      const answer = typeof q.answer === 'string' && q.answer !== '' ? q.answer : null;
      const texts = Array.from({ length: limits.min }, (_, i) => (i === 0 && answer !== null ? answer : ''));
      const next = without(q, [...typedKeys, 'answer']);
      return withChoices(next, { texts, right: new Set(answer !== null ? [0] : []), several: false, unmatched: [],
        other: undefined });
    }
    const view = choicesOf(q);
    const first = [...view.right].sort((a, b) => a - b).map((i) => view.texts[i]).find((t) => t !== '');
    const next = without(q, [...choiceKeys, 'answer']);
    if (first !== undefined) next.answer = first;
    return next;
  }

  return {
    kinds, typedKeys, kindOf, choicesOf, edits, switched,
    get limits() { return limits; },
    setLimits(given) { limits = Object.freeze({ ...given }); },
  };
})();
