// The questions: one card a question (text, its kind, answers, accepted
// answers or choices, its own capitals and accents rules, explanation, media, answer picture and what each picture
// shows), with add, duplicate, delete and
// reorder (the buttons, Alt+Up / Alt+Down, or dragging the card). Card k
// always shows question k; reordering moves the values, and the focus with
// them.
'use strict';
const StudioQuestions = (() => {
  const { h, field, show, setUnused, uid, forget, fields, fieldKey } = StudioDom;
  const T = StudioTexts;
  const dragType = 'application/x-mirvo-question';

  // A picture or a clip shown from its bytes; one URL for each.
  const urls = new WeakMap();
  function urlOf(bytes, type) {
    if (!urls.has(bytes)) urls.set(bytes, URL.createObjectURL(new Blob([bytes], { type })));
    return urls.get(bytes);
  }

  // The second answer's list says so in every name: its add button is not
  // the first answer's.
  const acceptList = (k, key, legend, ctx) => StudioDom.textList(k, key, key === 'accept2'
    ? { legend, item: T.acceptedLabel, remove: T.removeAccepted2, removeText: T.remove, add: T.addAccepted2,
      addLabel: T.addAccepted2Label(k), of: T.ofSecondAnswer(k) }
    : { legend, item: T.acceptedLabel, remove: T.removeAccepted, removeText: T.remove, add: T.addAccepted,
      addLabel: T.addAcceptedLabel(k) },
    (next, merge) => ctx.apply('setQuestionKey', [k, key, next], merge), () => ctx.doc().questions[k - 1]?.[key]);

  // A question's own rule over the quiz's: "as the quiz" (no key, the quiz's
  // rule named) or one of the rule's words. A word the core does not know
  // (from an opened source) is shown as it is, for its problem to explain.
  function ruleChoice(k, key, labels, ctx) {
    const asQuiz = h('option', { value: '' });
    const select = h('select', { dataset: { field: key }, onChange: (e) => ctx.apply('setQuestionKey', [k, key, e.target.value]) },
      asQuiz, ...Object.keys(labels).map((w) => h('option', { value: w, text: labels[w] })));
    return {
      select,
      update(value, quizValue) {
        const quizWord = typeof quizValue === 'object' ? quizValue.raw : String(quizValue);
        asQuiz.textContent = T.asTheQuiz(labels[quizWord] ?? quizWord);
        const v = value === undefined ? '' : typeof value === 'object' ? value.raw : String(value);
        if (![...select.options].some((o) => o.value === v)) select.append(h('option', { value: v, text: v, dataset: { odd: '1' } }));
        show(select, v);
      },
    };
  }

  // A media field: the file input, what the file is, and a thumbnail or
  // play and stop.
  // The file input is hidden behind a button of the studio's own: the
  // browser's would say "No file chosen" beside the thumbnail of the file
  // chosen (it is emptied once read, so that the same file can be chosen again).
  function mediaField(k, key, label, ctx) {
    const input = h('input', { type: 'file', class: 'visually-hidden', dataset: { media: key }, onChange: async (e) => {
      const file = e.target.files[0];
      e.target.value = '';
      if (file) ctx.giveFile(k, key, file);
    } });
    // Seen and clicked; the input behind it takes the focus and has the field's name.
    const choose = h('span', { class: 'button small', 'aria-hidden': 'true', text: T.chooseFile, onClick: () => input.click() });
    const name = h('span', { class: 'media-name' });
    const thumb = h('img', { class: 'thumb', alt: '', hidden: true, decoding: 'async' });
    const audio = h('audio', { preload: 'none' });
    const play = h('button', { type: 'button', class: 'small', text: T.play, 'aria-label': T.playLabel(k), hidden: true, onClick: () => {
      if (audio.paused) audio.play().catch(() => {});
      else { audio.pause(); audio.currentTime = 0; }
    } });
    audio.addEventListener('play', () => { play.textContent = T.stop; play.setAttribute('aria-label', T.stopLabel(k)); });
    audio.addEventListener('pause', () => { play.textContent = T.play; play.setAttribute('aria-label', T.playLabel(k)); });
    const remove = h('button', { type: 'button', class: 'small', text: T.removeMedia, 'aria-label': T.removeMediaLabel(key, k),
      dataset: { keepEnabled: '1' }, onClick: () => ctx.apply('setQuestionKey', [k, key, null]) });
    const box = field(k, key, label, input, [choose, h('div', { class: 'media-view' }, thumb, name, play, remove, audio)]);
    box.addEventListener('dragover', (e) => { e.preventDefault(); e.stopPropagation(); });
    box.addEventListener('drop', (e) => {
      e.preventDefault();
      e.stopPropagation();
      const file = e.dataTransfer.files[0];
      if (file) ctx.giveFile(k, key, file);
    });
    let last = null;  // what the field was last drawn from, drawn again once a pending file is over
    return {
      box,
      // A file given, being prepared before it is stored: its picture shown
      // (`bytes`), the field marked busy; null once it is over.
      pending(bytes) {
        if (bytes) {
          box.setAttribute('aria-busy', 'true');
          // Where the field shows a picture (not the media of a text quiz).
          if (last?.[1] !== false) {
            thumb.src = urlOf(bytes, '');
            thumb.hidden = false;
          }
        } else {
          box.removeAttribute('aria-busy');
          if (last) this.update(...last);
        }
      },
      update(doc, isPicture) {
        last = [doc, isPicture];
        const value = doc.questions[k - 1][key];
        const bytes = typeof value === 'string' ? doc.media[value] : null;
        name.textContent = value === undefined ? T.noMedia : typeof value === 'string' ? value : value.raw;
        remove.hidden = value === undefined;
        thumb.hidden = !(bytes && isPicture);
        if (!thumb.hidden) thumb.src = urlOf(bytes, '');
        play.hidden = !(bytes && !isPicture && /\.mp3$/i.test(value));
        if (!play.hidden && audio.dataset.name !== value) {
          audio.pause();
          audio.src = urlOf(bytes, 'audio/mpeg');
          audio.dataset.name = value;
        }
      },
    };
  }

  function card(k, ctx) {
    const heading = h('h3', { id: uid('q'), tabindex: '-1', text: T.question(k) });
    const slot = h('ul', { class: 'field-problems' });
    const button = (text, label, onClick) => h('button', { type: 'button', class: 'small', text, 'aria-label': label, onClick });
    const tools = {
      up: button(T.moveUp, T.moveUpLabel(k), () => ctx.move(k, k - 1)),
      down: button(T.moveDown, T.moveDownLabel(k), () => ctx.move(k, k + 1)),
      duplicate: button(T.duplicate, T.duplicateLabel(k), () => ctx.duplicate(k)),
      remove: button(T.delete, T.deleteLabel(k), () => ctx.remove(k)),
    };
    const set = (key) => (e) => ctx.apply('setQuestionKey', [k, key, e.target.value], `${k}:${key}`);
    const c = {
      text: h('textarea', { rows: 2, dataset: { field: 'text' }, onInput: set('text') }),
      answer: h('input', { type: 'text', dataset: { field: 'answer' }, onInput: set('answer') }),
      answer2: h('input', { type: 'text', dataset: { field: 'answer2' }, onInput: set('answer2') }),
      explanation: h('textarea', { rows: 2, dataset: { field: 'explanation' }, onInput: set('explanation') }),
      alt: h('input', { type: 'text', dataset: { field: 'alt' }, onInput: set('alt') }),
      answer_alt: h('input', { type: 'text', dataset: { field: 'answer_alt' }, onInput: set('answer_alt') }),
    };
    // "Try an answer": what the player would answer, and which candidate judged it.
    const tries = [1, 2].map((n) => {
      const input = h('input', { type: 'text', id: uid('t'), dataset: { try: String(n) }, onInput: () => runTry(n) });
      const output = h('output', { for: input.id, class: 'verdict', dataset: { tryVerdict: String(n) } });
      return { input, output, box: h('div', { class: 'try' }, h('label', { for: input.id }, StudioDom.labelled(k, T.tryLabel(n))), input, output) };
    });
    function runTry(n) {
      const { input, output } = tries[n - 1];
      if (input.value === '') {
        output.textContent = '';
        return;
      }
      const r = ctx.tryAnswer(k, n, input.value);
      output.textContent = r.report ? T.tryWaits : r.error ? r.error
        : T.tryVerdict(r.verdict, r.candidate, r.judgedBy) + (r.reveals ? T.tryReveals : '');
    }
    // The question's kind: switching keeps what the other kind has a use for, in one step to undo.
    c.kind = h('select', { dataset: { field: 'kind' }, onChange: (e) => ctx.apply('setKind', [k, e.target.value]) },
      StudioKinds.kinds.map((kind) => h('option', { value: kind, text: T.kinds[kind] })));
    const choices = StudioChoices.create(k, ctx);
    const accept = acceptList(k, 'accept', T.fields.accept, ctx);
    const accept2 = acceptList(k, 'accept2', T.fields.accept2, ctx);
    const ownCase = ruleChoice(k, 'case', T.cases, ctx);
    const ownAccents = ruleChoice(k, 'accents', T.accents, ctx);
    const media = mediaField(k, 'media', T.fields.media, ctx);
    const picture = mediaField(k, 'answer_picture', T.fields.answer_picture, ctx);
    const article = h('article', { class: 'card question', dataset: { question: String(k) }, 'aria-labelledby': heading.id },
      h('header', { class: 'question-head', draggable: 'true' }, heading, h('div', { class: 'tools' }, ...Object.values(tools))), slot,
      field(k, 'text', T.fields.text, c.text),
      field(k, 'kind', T.fields.kind, c.kind),
      choices.box,
      h('div', { class: 'grid' }, field(k, 'answer', T.fields.answer, c.answer), field(k, 'answer2', T.fields.answer2, c.answer2)),
      accept.box, accept2.box,
      h('div', { class: 'grid' }, field(k, 'case', T.fields.qcase, ownCase.select),
        field(k, 'accents', T.fields.qaccents, ownAccents.select)),
      h('div', { class: 'grid tries' }, tries[0].box, tries[1].box),
      field(k, 'explanation', T.fields.qexplanation, c.explanation),
      h('div', { class: 'grid' }, media.box, picture.box),
      h('div', { class: 'grid' }, field(k, 'alt', T.fields.alt, c.alt), field(k, 'answer_alt', T.fields.answer_alt, c.answer_alt)));
    fields.set(fieldKey(k, ''), { control: heading, slot, box: article, note: null });
    // A choice question's answer names its right choices: its problems go to the list of choices.
    const typedAnswer = fields.get(fieldKey(k, 'answer'));
    // So are those of the choices accepted beside a one-right answer; the typed keys keep their own fields.
    const typedFields = new Map(StudioKinds.typedKeys.map((key) => [key, fields.get(fieldKey(k, key))]));

    article.addEventListener('keydown', (e) => {
      if (!e.altKey || (e.key !== 'ArrowUp' && e.key !== 'ArrowDown')) return;
      e.preventDefault();
      ctx.move(k, e.key === 'ArrowUp' ? k - 1 : k + 1);
    });
    const head = article.querySelector('.question-head');
    head.addEventListener('dragstart', (e) => e.dataTransfer.setData(dragType, String(k)));
    article.addEventListener('dragover', (e) => { if (e.dataTransfer.types.includes(dragType)) e.preventDefault(); });
    article.addEventListener('drop', (e) => {
      const from = Number(e.dataTransfer.getData(dragType));
      if (from) {
        e.preventDefault();
        ctx.move(from, k);
      } else if (e.dataTransfer.files.length) {
        e.preventDefault();
        e.stopPropagation();
        ctx.giveFile(k, 'media', e.dataTransfer.files[0]);
      }
    });

    // What the card was last drawn from: documents are never changed in
    // place, so the same question, quiz keys and media draw the same card,
    // and a keystroke in one question redraws that card alone. A verdict
    // tried here depends on the whole source (its errors), so a card with
    // one is always drawn again.
    let drawn = null;
    return {
      article,
      pending: (key, bytes) => (key === 'media' ? media : picture).pending(bytes),
      update(doc) {
        const q = doc.questions[k - 1];
        const quiz = doc.quiz;
        const tried = tries.some((t) => t.input.value !== '');
        const count = doc.questions.length;
        if (!tried && drawn && drawn.q === q && drawn.quiz === quiz && drawn.media === doc.media && drawn.count === count) return;
        drawn = { q, quiz, media: doc.media, count };
        const kind = StudioKinds.kindOf(q);
        const choice = kind === 'choice';
        show(c.kind, kind);
        for (const key of ['text', 'answer2', 'explanation', 'alt', 'answer_alt']) show(c[key], q[key]);
        show(c.answer, choice ? '' : q.answer);
        accept.update(q.accept);
        accept2.update(q.accept2);
        choices.box.hidden = !choice;
        if (choice) choices.update(q);
        fields.set(fieldKey(k, 'answer'), choice ? choices.answerField : typedAnswer);
        // Choices accepted beside a one-right answer are ticks of the choices' list, not a field of texts.
        const acceptAsTyped = !choice || StudioKinds.choicesOf(q).acceptOther !== undefined;
        fields.set(fieldKey(k, 'accept'), acceptAsTyped ? typedFields.get('accept') : choices.acceptField);
        ownCase.update(q.case, quiz.case === undefined ? 'ignore' : quiz.case);
        ownAccents.update(q.accents, quiz.accents === undefined ? 'exact' : quiz.accents);
        const layout = quiz.layout === undefined ? 'text' : quiz.layout;
        media.update(doc, layout === 'picture');
        picture.update(doc, true);
        const two = quiz.answers === 2;
        // A choice question is tried in the preview, where its choices are played.
        tries[0].box.hidden = choice;
        tries[1].box.hidden = !two || choice;
        if (!choice) for (const n of two ? [1, 2] : [1]) runTry(n);
        const reveal = quiz.reveal === undefined ? 'none' : quiz.reveal;
        // The typed answer's fields are not shown for a choice question, but
        // for one holding a value (an opened source), so that it can be emptied.
        typedAnswer.box.hidden = choice;
        for (const key of StudioKinds.typedKeys) {
          const held = key === 'accept' ? acceptAsTyped && q.accept !== undefined : q[key] !== undefined;
          typedFields.get(key).box.hidden = choice && !held;
        }
        setUnused(k, 'answer2', choice ? T.unusedByChoice : two ? null : T.unusedAnswer2, q.answer2 !== undefined);
        // (Said of the typed field only: the choices' list has no note of its own to take.)
        if (acceptAsTyped) setUnused(k, 'accept', choice ? T.unusedByChoice : null, q.accept !== undefined);
        setUnused(k, 'accept2', choice ? T.unusedByChoice : two ? null : T.unusedAnswer2, q.accept2 !== undefined);
        setUnused(k, 'case', choice ? T.unusedByChoice : null, q.case !== undefined);
        setUnused(k, 'accents', choice ? T.unusedByChoice : null, q.accents !== undefined);
        setUnused(k, 'kind', two ? T.kindNeedsOneAnswer : null, choice);
        setUnused(k, 'media', layout === 'text' ? T.unusedByLayout : null, q.media !== undefined);
        // Said, not disabled: the text comes back into sight with another layout or without the picture.
        const textShown = typeof layout === 'string' ? StudioBridge.questionTextShown(layout, q.media !== undefined) : null;
        setUnused(k, 'text', textShown === false ? (layout === 'picture' ? T.textNotShown.picture : T.textNotShown.other) : null, true);
        // What a button cannot do, it does not offer.
        tools.up.disabled = k === 1;
        tools.down.disabled = k === count;
        tools.remove.disabled = count <= 1;
        tools.duplicate.disabled = count >= StudioState.maxQuestions;
        const revealNote = (shown, note) => (layout === 'text' ? T.unusedRevealText : shown ? null : note);
        setUnused(k, 'explanation', revealNote(reveal === 'explanation' || reveal === 'both', T.unusedExplanation),
          q.explanation !== undefined);
        setUnused(k, 'answer_picture', revealNote(reveal === 'picture' || reveal === 'both', T.unusedAnswerPicture),
          q.answer_picture !== undefined);
        // A picture's text only where there is the picture.
        setUnused(k, 'alt', layout !== 'picture' ? T.unusedAltLayout : q.media === undefined ? T.unusedAlt : null,
          q.alt !== undefined);
        setUnused(k, 'answer_alt', q.answer_picture === undefined ? T.unusedAnswerAlt : null, q.answer_alt !== undefined);
      },
    };
  }

  function create(container, ctx) {
    const list = h('div', { class: 'question-list' });
    const add = h('button', { type: 'button', class: 'primary', dataset: { action: 'add-question' }, text: T.addQuestion,
      onClick: () => ctx.add() });
    container.append(h('h2', { id: 'questions-title', text: T.questionsTitle }), list, add);
    const cards = [];
    return {
      update(doc) {
        while (cards.length > doc.questions.length) {
          cards.pop().article.remove();
          forget(cards.length + 1);
        }
        while (cards.length < doc.questions.length) {
          const c = card(cards.length + 1, ctx);
          cards.push(c);
          list.append(c.article);
        }
        for (const c of cards) c.update(doc);
      },
      pending: (k, key, bytes) => cards[k - 1]?.pending(key, bytes),
    };
  }

  return { create };
})();
