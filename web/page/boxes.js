// The answer boxes and their verdicts: one record per box, by its number k
// from 1 (the quiz's order, as in the sheet), on its question's record too.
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
      byNumber[k] = { number: k, question: q, input, verdict, notice };
      q.boxes.push(k);
      return [input, verdict, notice];
    }

    // Beside the box, at once: what it cannot keep as typed (shown as typed,
    // saved and judged with the stand-in), or that it is full. Said aloud
    // when it changes, not at every key.
    function tellKept(k, kept) {
      const { input, notice, verdict } = byNumber[k];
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
      tellKept,
      judge,
      box: (k) => byNumber[k],
      count: () => byNumber.length - 1,
      filled: () => byNumber.filter((b) => b && b.input.value !== '').length,
    };
  }

  return { create };
})();
