// The engine's functions as the page calls them: texts in and out as
// JavaScript strings (UTF-8 across the boundary), byte arrays copied in and
// out of the WebAssembly memory. Shared by the page and the node tests.
'use strict';
var MirvoEngineApi = (function () {
  // The engine's numbering (web/engine.cpp).
  const Layout = { text: 0, picture: 1, audio: 2, video: 3 };
  const Number_ = { layout: 0, answers: 1, reveal: 2, questions: 3, background: 4, boxes: 5, explanations: 6 };
  // The "PATCH" resources the page carries, by their number in the player.
  const Patch = { description: '104', codes: '105', options: '106', pictureTexts: '107' };
  // What open answers: in the low byte why the quiz cannot be played (0: it
  // can); above it, what it plays without.
  const Open = { fatalMask: 0xff, codesUnreadable: 1 << 8, optionsUnreadable: 1 << 9 };
  const Text = { title: 0, creator: 1, explanation: 2, column1: 3, column2: 4, question: 5, questionExplanation: 6,
    pictureAlt: 7, answerPictureAlt: 8, website: 9 };
  // What checkSheet answers (web/engine.cpp, ui/sheet_lines.h).
  const SheetVerdicts = ['sheet', 'empty', 'notText', 'tooManyLines'];
  const SHEET_ANSWERS_SHIFT = 8;
  const SHEET_LINES_SHIFT = 18;
  const SHEET_COUNT_MASK = 0x3ff;
  const Tones = ['none', 'right', 'wrong', 'anagram', 'hint'];
  // The player's colours (web/engine.cpp), as the style's variables.
  const Colour = { '--tone-right': 0, '--tone-wrong': 1, '--tone-anagram': 2, '--tone-hint': 3,
    '--question-label': 4, '--header': 5, '--panel-text': 6 };
  const VERDICT_MASK = 0xff;
  const SHOW_EXPLANATION = 1 << 8;
  const SHOW_ANSWER_PICTURE = 1 << 9;
  const CLEAR_EXPLANATION = 1 << 10;
  const POSITION_SHIFT = 16;
  // How progress packs the percentage and the status (web/engine.cpp).
  const PERCENT_MASK = 0xff;
  const COMPLETED = 1 << 8;
  const SUCCESS_SHIFT = 9;
  const Success = ['unknown', 'passed', 'failed'];

  function wrap(M) {
    const utf8 = new TextEncoder();
    const fromUtf8 = new TextDecoder();
    const text = (ptr) => {
      const heap = M.HEAPU8;
      let end = ptr;
      while (heap[end]) end++;
      return fromUtf8.decode(heap.subarray(ptr, end));
    };
    const tone = (index) => Tones[M._mirvo_verdict_tone(index)] || 'none';
    const withBytes = (bytes, use) => {
      const at = M._mirvo_alloc(bytes.length);
      if (at === 0) throw new Error('out of memory for ' + bytes.length + ' bytes');
      M.HEAPU8.set(bytes, at);
      try {
        return use(at, bytes.length);
      } finally {
        M._mirvo_free(at);
      }
    };
    return {
      // See Open for what it answers.
      open: (description, codes, options = new Uint8Array(0), pictureTexts = new Uint8Array(0)) =>
        withBytes(description, (d, dn) =>
          withBytes(codes, (c, cn) => withBytes(options, (o, on) =>
            withBytes(pictureTexts, (t, tn) => M._mirvo_open(d, dn, c, cn, o, on, t, tn))))),
      openMessage: (bit) => text(M._mirvo_open_message(bit)),
      number: (which) => M._mirvo_quiz_number(which),
      // { '--tone-right': 'rgb(0,255,0)', … } for the open quiz.
      colours: () => Object.fromEntries(Object.entries(Colour).map(([name, which]) => {
        const c = M._mirvo_colour(which);
        return [name, 'rgb(' + [(c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff].join(',') + ')'];
      })),
      text: (which, position) => text(M._mirvo_quiz_text(which, position || 0)),
      // Whether the box keeps `value` as typed (else unkeepable says what it cannot).
      setTyped: (box, value) => withBytes(utf8.encode(value), (p, n) => M._mirvo_set_typed(box, p, n)) === 1,
      // The characters of `value` a box cannot keep, each once ('' for none),
      // and what stands for each of them in the sheet and the judging.
      unkeepable: (value) => withBytes(utf8.encode(value), (p, n) => text(M._mirvo_unkeepable(p, n))),
      standIn: () => String.fromCharCode(M._mirvo_unkeepable_stand_in()),
      // The most characters a box keeps: a line of the sheet.
      maxTextLength: () => M._mirvo_max_text_length(),
      // Whether `bytes` are an answer sheet for this quiz: { verdict, answers, lines }.
      checkSheet: (bytes) => {
        const c = withBytes(bytes, (p, n) => M._mirvo_check_sheet(p, n));
        return { verdict: SheetVerdicts[c & VERDICT_MASK], answers: (c >>> SHEET_ANSWERS_SHIFT) & SHEET_COUNT_MASK,
          lines: (c >>> SHEET_LINES_SHIFT) & SHEET_COUNT_MASK };
      },
      typed: (box) => text(M._mirvo_typed(box)),
      // The verdict word, its colour's name, the question's position (from
      // 0) and what the judgement reveals or hides.
      judge: (box) => {
        const result = M._mirvo_judge(box);
        const index = result & VERDICT_MASK;
        return {
          word: text(M._mirvo_verdict_word(index)),
          tone: tone(index),
          position: result >>> POSITION_SHIFT,
          showExplanation: (result & SHOW_EXPLANATION) !== 0,
          showAnswerPicture: (result & SHOW_ANSWER_PICTURE) !== 0,
          clearExplanation: (result & CLEAR_EXPLANATION) !== 0,
        };
      },
      // The colour's name of the box's verdict as last judged.
      toneOf: (box) => tone(M._mirvo_verdict(box)),
      score: () => text(M._mirvo_score_text()),
      code: () => text(M._mirvo_reward_code()),
      sheet: () => {
        const at = M._mirvo_sheet();
        return M.HEAPU8.slice(at, at + M._mirvo_sheet_size());
      },
      // The player's fitted size of a picture, or null when nothing is left of it.
      fitPicture: (width, height) => {
        const fitted = M._mirvo_fit_picture(width, height);
        return fitted === 0 ? null : { width: fitted >>> 16, height: fitted & 0xffff };
      },
      // Whether question `position` (from 0) shows its text in its picture's place.
      textCard: (position, hasPicture) => M._mirvo_text_card(position, hasPicture ? 1 : 0) === 1,
      loadSheet: (bytes) => withBytes(bytes, (p, n) => M._mirvo_load_sheet(p, n)),
      // What a learning platform records (evaluation/lms_report.h).
      // `mastery`: the percentage that passes, or null.
      progress: (mastery) => {
        const p = M._mirvo_progress(mastery === null || mastery === undefined ? -1 : mastery);
        return {
          percent: p & PERCENT_MASK,
          completed: (p & COMPLETED) !== 0,
          success: Success[(p >>> SUCCESS_SHIFT) & 3],
        };
      },
      interaction: (box, maxCharacters) => ({
        id: text(M._mirvo_interaction_id(box)),
        response: text(M._mirvo_interaction_response(box, maxCharacters)),
        right: M._mirvo_box_right(box) === 1,
      }),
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
      sheetOfSuspendData: (value) =>
        withBytes(utf8.encode(value), (p, n) => {
          const at = M._mirvo_unpack_suspend_data(p, n);
          return M.HEAPU8.slice(at, at + M._mirvo_sheet_size());
        }),
    };
  }


  return { Layout, Number_, Text, Patch, Open, wrap };
})();
if (typeof module !== 'undefined') module.exports = MirvoEngineApi;
