// The engine's functions as the page calls them: texts in and out as
// JavaScript strings (UTF-8 across the boundary), byte arrays copied in and
// out of the WebAssembly memory. The numbers and bits they pass are the
// engine's own (mirvo_interface, web/engine.cpp), read once. Shared by the
// page and the node tests.
'use strict';
var MirvoEngineApi = (function () {
  const Memory = typeof MirvoWasmMemory !== 'undefined' ? MirvoWasmMemory : require('./wasm_memory.js');

  function wrap(M) {
    const { withBytes, withText, text, bytesOf } = Memory.over(M, M._mirvo_alloc, M._mirvo_free);
    const I = JSON.parse(text(M._mirvo_interface()));
    // The resources by number as the quiz's JSON names them.
    const Patch = Object.fromEntries(Object.entries(I.patch).map(([name, id]) => [name, String(id)]));
    const tone = (index) => I.tones[M._mirvo_verdict_tone(index)] || 'none';
    const sheetBytes = (at) => bytesOf(at, M._mirvo_sheet_size());
    return {
      Layout: I.layout,
      Number_: I.number,
      Text: I.text,
      Open: I.open,
      Kind: I.kind,
      ChoiceMode: I.choiceMode,
      Patch,
      // See Open for what it answers: in the low byte why the quiz cannot be
      // played (0: it can); above it, what it plays without.
      open: (description, codes, options = new Uint8Array(0), pictureTexts = new Uint8Array(0), kinds = new Uint8Array(0)) =>
        withBytes(description, (d, dn) =>
          withBytes(codes, (c, cn) => withBytes(options, (o, on) =>
            withBytes(pictureTexts, (t, tn) => withBytes(kinds, (k, kn) =>
              M._mirvo_open(d, dn, c, cn, o, on, t, tn, k, kn)))))),
      openMessage: (bit) => text(M._mirvo_open_message(bit)),
      number: (which) => M._mirvo_quiz_number(which),
      // { '--tone-right': 'rgb(0,255,0)', … } for the open quiz: the player's
      // colours as the style's variables.
      colours: () => Object.fromEntries(Object.entries(I.colour).map(([name, which]) => {
        const c = M._mirvo_colour(which);
        return [name, 'rgb(' + [(c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff].join(',') + ')'];
      })),
      text: (which, position) => text(M._mirvo_quiz_text(which, position || 0)),
      // Whether the box keeps `value` as typed (else unkeepable says what it cannot).
      setTyped: (box, value) => withText(value, (p, n) => M._mirvo_set_typed(box, p, n)) === 1,
      // The characters of `value` a box cannot keep, each once ('' for none),
      // and what stands for each of them in the sheet and the judging.
      unkeepable: (value) => withText(value, (p, n) => text(M._mirvo_unkeepable(p, n))),
      standIn: () => String.fromCharCode(M._mirvo_unkeepable_stand_in()),
      // The most characters a box keeps: a line of the sheet.
      maxTextLength: () => M._mirvo_max_text_length(),
      // Whether `bytes` are an answer sheet for this quiz: { verdict, answers, lines }.
      checkSheet: (bytes) => {
        const c = withBytes(bytes, (p, n) => M._mirvo_check_sheet(p, n));
        return { verdict: I.sheetVerdicts[c & I.sheet.verdictMask],
          answers: (c >>> I.sheet.answersShift) & I.sheet.countMask, lines: (c >>> I.sheet.linesShift) & I.sheet.countMask };
      },
      typed: (box) => text(M._mirvo_typed(box)),
      // What box `box` asks: one of Kind's values.
      kindOf: (box) => M._mirvo_box_kind(box),
      // A choice box's choices in the order it shows them: { index, text },
      // index from 0 in the written order (what the sheet and the chosen set
      // count by); its mode, one of ChoiceMode's values.
      choicesOf: (box) => Array.from({ length: M._mirvo_choice_count(box) }, (_, place) => {
        const index = M._mirvo_shown_choice(box, place);
        return { index, text: text(M._mirvo_choice_text(box, index)) };
      }),
      choiceMode: (box) => M._mirvo_choice_mode(box),
      // The chosen choices as a set, bit i for choice i of the written order.
      setChosen: (box, set) => M._mirvo_set_chosen(box, set),
      chosen: (box) => M._mirvo_chosen(box),
      // The verdict word, its colour's name, the question's position (from
      // 0) and what the judgement reveals or hides.
      judge: (box) => {
        const result = M._mirvo_judge(box);
        const index = result & I.judge.verdictMask;
        return {
          word: text(M._mirvo_verdict_word(index)),
          tone: tone(index),
          position: result >>> I.judge.positionShift,
          showExplanation: (result & I.judge.showExplanation) !== 0,
          showAnswerPicture: (result & I.judge.showAnswerPicture) !== 0,
          clearExplanation: (result & I.judge.clearExplanation) !== 0,
        };
      },
      // The colour's name of the box's verdict as last judged.
      toneOf: (box) => tone(M._mirvo_verdict(box)),
      score: () => text(M._mirvo_score_text()),
      code: () => text(M._mirvo_reward_code()),
      sheet: () => sheetBytes(M._mirvo_sheet()),
      // The player's fitted size of a picture, or null when nothing is left of it.
      fitPicture: (width, height) => {
        const fitted = M._mirvo_fit_picture(width, height);
        return fitted === 0 ? null : { width: fitted >>> I.fit.widthShift, height: fitted & I.fit.heightMask };
      },
      // Whether question `position` (from 0) shows its text in its picture's place.
      textCard: (position, hasPicture) => M._mirvo_text_card(position, hasPicture ? 1 : 0) === 1,
      loadSheet: (bytes) => withBytes(bytes, (p, n) => M._mirvo_load_sheet(p, n)),
      // The first line (from 1) of a sheet its box cannot take (a choice its
      // question does not have); 0 when every line fits.
      firstLineNotTaken: (bytes) => withBytes(bytes, (p, n) => M._mirvo_first_line_not_taken(p, n)),
      // What a learning platform records (evaluation/lms_report.h).
      // `mastery`: the percentage that passes, or null.
      progress: (mastery) => {
        const p = M._mirvo_progress(mastery === null || mastery === undefined ? -1 : mastery);
        return {
          percent: p & I.progress.percentMask,
          completed: (p & I.progress.completed) !== 0,
          success: I.success[(p >>> I.progress.successShift) & I.progress.successMask],
        };
      },
      // How a platform of `version` ('1.2' or '2004') records box `box`:
      // its type, the response and, for a choice, its right responses in
      // that version's syntax (none for a typed box).
      interaction: (box, maxCharacters, version = '1.2') => {
        const correct = [];
        for (let n = 0; ; n++) {
          const pattern = text(M._mirvo_interaction_correct(box, I.lmsVersion[version] || 0, n));
          if (!pattern) break;
          correct.push(pattern);
        }
        return {
          id: text(M._mirvo_interaction_id(box)),
          type: I.interactionTypes[M._mirvo_interaction_type(box)] || 'fill-in',
          response: text(M._mirvo_interaction_response(box, maxCharacters, I.lmsVersion[version] || 0)),
          correct,
          right: M._mirvo_box_right(box) === 1,
        };
      },
      // Whether box `box` counts as right as last judged: a slip forgiven
      // counts, though its colour is not the right answer's.
      boxRight: (box) => M._mirvo_box_right(box) === 1,
      // Whether every box holds a judged answer.
      allAnswered: () => M._mirvo_all_answered() === 1,
      // Draws the shown order from a 32-bit seed; true when the quiz shuffles.
      shuffle: (seed) => M._mirvo_shuffle(seed >>> 0) === 1,
      // The position (from 0) of the question shown at `place` (from 0).
      shownQuestion: (place) => M._mirvo_shown_question(place),
      // Whether the question at `position` (from 0) counts in the score.
      questionRight: (position) => M._mirvo_question_right(position) === 1,
      // The sheet packed for the platform; '' when it does not fit `limit`.
      suspendData: (limit) => text(M._mirvo_suspend_data(limit)),
      // The sheet a platform's suspend data holds (empty when none).
      sheetOfSuspendData: (value) => withText(value, (p, n) => sheetBytes(M._mirvo_unpack_suspend_data(p, n))),
    };
  }

  return { wrap };
})();
if (typeof module !== 'undefined') module.exports = MirvoEngineApi;
