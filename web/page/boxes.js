// The answer boxes and their verdicts: one record per box, by its number k
// from 1 (the quiz's order, as in the sheet), on its question's record too.
// A typed box is a text input; a choice question's box is a fieldset of
// radio buttons (one right choice) or check boxes (several), its legend the
// question, with a button that judges it: choosing alone judges nothing.
'use strict';
const PageBoxes = (() => {
  const { element } = PageDom;

  function create(engine, announce) {
    const { Text } = engine;
    const maxLength = engine.maxTextLength();
    const standIn = engine.standIn();
    const byNumber = [];  // byNumber[k] the record of box k

    // The box, its verdict and its notice, in the order they are shown.
    function add(k, q, label) {
      const input = element('input', 'box');
      input.type = 'text';
      input.id = 'box-' + k;
      input.dataset.box = String(k);
      input.autocomplete = 'off';
      input.spellcheck = false;
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('aria-label', label);
      const verdict = element('span', 'verdict tone-none', PageTexts.notJudged);
      verdict.dataset.verdict = String(k);
      verdict.id = 'verdict-' + k;
      input.setAttribute('aria-describedby', verdict.id);
      input.maxLength = maxLength;
      const notice = element('span', 'box-notice');
      notice.id = 'notice-' + k;
      notice.hidden = true;
      byNumber[k] = { number: k, question: q, input, verdict, notice, label, element: input, choices: null };
      q.boxes.push(k);
      return [input, verdict, notice];
    }

    // A choice question's box: its choices in the order the engine shows
    // them, each an input whose value is the choice's text, then its judge
    // button. `legend` is what the group is named by (the question);
    // `hideLegend` when the question is already shown (the grids' number).
    function addChoices(k, q, label, legend, hideLegend) {
      const several = engine.choiceMode(k) === engine.ChoiceMode.several;
      const group = element('fieldset', 'choices');
      group.id = 'box-' + k;
      group.dataset.box = String(k);
      const caption = element('legend', hideLegend ? 'visually-hidden' : 'question', legend);
      const list = element('div', 'choice-list');
      const inputs = engine.choicesOf(k).map(({ index, text }) => {
        const input = element('input');
        input.type = several ? 'checkbox' : 'radio';
        input.name = 'choice-' + k;
        input.value = text;
        input.dataset.index = String(index);
        const choice = element('label', 'choice');
        choice.append(input, element('span', 'choice-text', text));
        list.append(choice);
        return input;
      });
      const button = element('button', 'judge', PageTexts.judge);
      button.type = 'button';
      button.dataset.action = 'judge';
      button.setAttribute('aria-label', PageTexts.judgeLabel(label));
      group.append(caption, list, button);
      const verdict = element('span', 'verdict tone-none', PageTexts.notJudged);
      verdict.dataset.verdict = String(k);
      verdict.id = 'verdict-' + k;
      group.setAttribute('aria-describedby', verdict.id);
      byNumber[k] = { number: k, question: q, input: null, verdict, notice: null, label, element: group,
        choices: inputs, button };
      q.boxes.push(k);
      return [group, verdict];
    }

    // The set of choices ticked in box k, bit i for choice i as written.
    const tickedSet = (k) => byNumber[k].choices.reduce((set, c) => (c.checked ? set | (1 << Number(c.dataset.index)) : set), 0);

    // Box k shows what the engine holds: after a sheet is loaded or resumed.
    function showHeld(k) {
      const box = byNumber[k];
      if (!box.choices) {
        box.input.value = engine.typed(k);
        return;
      }
      const set = engine.chosen(k);
      for (const c of box.choices) c.checked = (set & (1 << Number(c.dataset.index))) !== 0;
    }

    // What box k holds as the pupil's answer: the typed text, or the chosen
    // choices' line as the sheet holds it.
    const value = (k) => (byNumber[k].choices ? engine.typed(k) : byNumber[k].input.value);

    // The focus goes to a choice box's chosen choice, else to its first.
    function focus(k) {
      const box = byNumber[k];
      if (!box.choices) box.input.focus();
      else (box.choices.find((c) => c.checked) || box.choices[0]).focus();
    }

    // Beside the box, at once: what it cannot keep as typed (shown as typed,
    // saved and judged with the stand-in), or that it is full. Said aloud
    // when it changes, not at every key.
    function tellKept(k, kept) {
      const { input, notice, verdict } = byNumber[k];
      if (!input) return;
      const text = !kept ? PageTexts.unkeepable(engine.unkeepable(input.value), standIn)
        : input.value.length >= maxLength ? PageTexts.boxFull(maxLength) : '';
      if (text === notice.textContent) return;
      notice.textContent = text;
      notice.hidden = text === '';
      input.setAttribute('aria-describedby', verdict.id + (text ? ' ' + notice.id : ''));
      if (text) announce(text);
    }

    // The engine's verdict of box k, shown with what it reveals or hides;
    // `questions` are the records by position. Gives the engine's judgement.
    function judge(k, questions, pictures) {
      const judged = engine.judge(k);
      const box = byNumber[k];
      box.verdict.textContent = judged.word;
      box.verdict.className = 'verdict tone-' + judged.tone;
      const q = questions[judged.position];
      if (q.explanation && judged.showExplanation) {
        q.explanation.textContent = engine.text(Text.questionExplanation, q.position);
      }
      if (judged.showAnswerPicture) pictures.showAnswer(q);
      if (q.explanation && judged.clearExplanation) q.explanation.textContent = '';
      return judged;
    }

    return {
      add,
      addChoices,
      tellKept,
      judge,
      tickedSet,
      showHeld,
      value,
      focus,
      box: (k) => byNumber[k],
      isChoice: (k) => byNumber[k].choices !== null,
      count: () => byNumber.length - 1,
      filled: () => byNumber.filter((b) => b && value(b.number) !== '').length,
    };
  }

  return { create };
})();
