// A question's kind as the document holds it, and the edits of a choice
// question. The document stays the source's keys: a question with `choices`
// is a choice question; its `answer` names the right choice (a text: the
// pupil gets radio buttons), with the other choices also right listed in
// `accept`, or the right ones (a list: the pupil gets check boxes and must
// tick exactly those); `shuffle = true` draws their order at each start.
// Each edit here takes a question's table and gives the next one (the same
// table when there is nothing to do), so that it is one step to undo; what
// a choice question may hold is the authoring core's to say.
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
  // them are right (by position), whether the pupil gets check boxes, which
  // right one is the declared answer (`first`, -1 when none: with radio
  // buttons the others are accepted beside it), and what of its answer names
  // no choice: names (`unmatched`, `unmatchedAccepted`) or a value that is
  // no text (`other`, answer = true; `acceptOther`, an accept that is no
  // list of them). All are an opened source's mistakes, kept until a choice
  // is ticked, so that check goes on naming them.
  function choicesOf(q) {
    const texts = Array.isArray(q.choices) ? q.choices : [];
    const several = Array.isArray(q.answer);
    const names = several ? q.answer : typeof q.answer === 'string' ? [q.answer] : [];
    const other = q.answer !== undefined && !several && typeof q.answer !== 'string' ? q.answer : undefined;
    const acceptList = !several && Array.isArray(q.accept) ? q.accept : [];
    const acceptOther = q.accept !== undefined && (several || !Array.isArray(q.accept)) ? q.accept : undefined;
    const right = new Set();
    const unmatched = [];
    const unmatchedAccepted = [];
    for (const name of names) {
      const at = texts.indexOf(name);
      if (at >= 0) right.add(at);
      else unmatched.push(name);
    }
    const first = !several && right.size ? [...right][0] : -1;
    for (const name of acceptList) {
      const at = typeof name === 'string' ? texts.indexOf(name) : -1;
      if (at >= 0 && !right.has(at)) right.add(at);
      else unmatchedAccepted.push(name);
    }
    return { texts, right, several, first, unmatched, unmatchedAccepted, other, acceptOther,
      shuffle: q.shuffle?.raw === 'true' };
  }

  // The question's table from its choices' view. The names follow the
  // choices' order. Check boxes ("several"): the answer a list of the right
  // ones, kept even empty, so that the check box stays asked for and check
  // says none is ticked. Radio buttons: the answer the declared one (else
  // the first right), the others in accept. An empty text is kept too, the
  // name of a choice not written yet.
  function withChoices(q, view) {
    const next = { ...q, choices: view.texts };
    delete next.accept;
    const rights = [...view.right].sort((a, b) => a - b);
    const named = (list) => list.map((i) => view.texts[i]);
    let accepted = [];
    if (view.several) {
      next.answer = named(rights).concat(view.unmatched);
    } else {
      const first = view.right.has(view.first) ? view.first : rights[0];
      const others = rights.filter((i) => i !== first);
      if (view.unmatched.length) {
        next.answer = view.unmatched[0];
        accepted = named(rights);
      } else if (first !== undefined) {
        next.answer = view.texts[first];
        accepted = named(others);
      } else if (view.other !== undefined) {
        next.answer = view.other;
      } else {
        delete next.answer;
      }
      accepted = accepted.concat(view.unmatchedAccepted ?? []);
    }
    if (view.acceptOther !== undefined) next.accept = view.acceptOther;
    else if (accepted.length) next.accept = accepted;
    // accept written right after the answer it goes with.
    if (next.accept === undefined || next.answer === undefined) return next;
    const ordered = {};
    for (const [key, value] of Object.entries(next)) {
      if (key === 'accept') continue;
      ordered[key] = value;
      if (key === 'answer') ordered.accept = next.accept;
    }
    return ordered;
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

  // Where the declared answer goes when choice `from` moves to `to` (or is taken out).
  const movedFirst = (first, from, to) => (first < 0 ? -1 : [...moved(new Set([first]), from, to)][0] ?? -1);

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
      return withChoices(q, { ...view, texts: view.texts.filter((_, j) => j !== i), right: moved(view.right, i, -1),
        first: movedFirst(view.first, i, -1) });
    },
    move(q, i, to) {
      const view = choicesOf(q);
      if (i < 0 || to < 0 || i >= view.texts.length || to >= view.texts.length || i === to) return q;
      const texts = view.texts.slice();
      const [text] = texts.splice(i, 1);
      texts.splice(to, 0, text);
      return withChoices(q, { ...view, texts, right: moved(view.right, i, to), first: movedFirst(view.first, i, to) });
    },
    // With radio buttons a further right choice is accepted beside the
    // answer (the pupil still picks one); with check boxes it is one more
    // to tick.
    setRight(q, i, on) {
      const view = choicesOf(q);
      if (i < 0 || i >= view.texts.length || view.right.has(i) === on) return q;
      const right = new Set(view.right);
      if (on) right.add(i);
      else right.delete(i);
      return withChoices(q, { ...view, right, unmatched: [], unmatchedAccepted: [], other: undefined });
    },
    // Check boxes even for one right choice (the pupil is not told how many
    // to tick): every right one must be ticked. Radio buttons again: the
    // right ones stay, any one of them picked is right, the first the answer.
    setSeveral(q, on) {
      const view = choicesOf(q);
      if (view.several === on) return q;
      if (on) {
        return withChoices(q, { ...view, several: true, other: undefined, unmatched: view.unmatched,
          unmatchedAccepted: [], acceptOther: undefined });
      }
      return withChoices(q, { ...view, several: false, first: -1, acceptOther: undefined,
        unmatched: view.right.size ? [] : view.unmatched.slice(0, 1) });
    },
    setShuffle(q, on) {
      if (choicesOf(q).shuffle === on) return q;
      return on ? { ...q, shuffle: shuffled } : without(q, ['shuffle']);
    },
  };

  // Question `q` made a question of `kind`, keeping what that kind has a
  // use for: a typed answer becomes the first choice, ticked right, beside
  // an empty one to write; the declared answer (else the first right
  // choice) becomes the typed answer, the choices accepted beside it its
  // accepted answers. The other kind's keys go (check refuses them); undo
  // brings them back.
  function switched(q, kind) {
    if (kindOf(q) === kind || !kinds.includes(kind)) return q;
    if (kind === 'choice') {
      const answer = typeof q.answer === 'string' && q.answer !== '' ? q.answer : null;
      const texts = Array.from({ length: limits.min }, (_, i) => (i === 0 && answer !== null ? answer : ''));
      const next = without(q, [...typedKeys, 'answer']);
      return withChoices(next, { texts, right: new Set(answer !== null ? [0] : []), several: false, unmatched: [],
        other: undefined });
    }
    // The choices accepted beside the answer stay in accept, accepted typed answers now.
    const view = choicesOf(q);
    const order = [...view.right].sort((a, b) => a - b);
    if (view.first >= 0) order.unshift(view.first);
    const first = order.map((i) => view.texts[i]).find((t) => t !== '');
    const next = without(q, [...choiceKeys, 'answer']);
    if (Array.isArray(next.accept) && first !== undefined) next.accept = next.accept.filter((a) => a !== first);
    if (Array.isArray(next.accept) && next.accept.length === 0) delete next.accept;
    if (first !== undefined) next.answer = first;
    return next;
  }

  return {
    kinds, typedKeys, kindOf, choicesOf, edits, switched,
    get limits() { return limits; },
    setLimits(given) { limits = Object.freeze({ ...given }); },
  };
})();
