// Renders a quiz that the engine (the player's rules compiled to
// WebAssembly) unpacks, judges and scores. Nothing here decides a verdict, a
// score, a reveal or a line of the answer sheet: it asks the engine and
// shows the answer. One record a question (by its position from 0, the
// quiz's order) holds what is drawn of it; the boxes are PageBoxes'.
'use strict';
(function () {
  const { element, bytesOfBase64 } = PageDom;
  const quizData = JSON.parse(document.getElementById('mirvo-quiz').textContent);

  function drawHeader(engine) {
    const { Number_, Text } = engine;
    const title = engine.text(Text.title);
    document.title = title || document.title;
    document.getElementById('title').textContent = title;
    document.getElementById('explanation').textContent = engine.text(Text.explanation);
    document.getElementById('creator').textContent = engine.text(Text.creator);
    // An empty "Par :" says nothing.
    document.querySelector('.creator').hidden = engine.text(Text.creator) === '';
    // The quiz's website, when it gives one (checked as http or https when
    // it was read); none: no link at all.
    const website = engine.text(Text.website);
    const link = document.getElementById('website');
    link.hidden = website === '';
    if (website) {
      link.href = website;
      link.textContent = website;
      link.title = website;
    }
    const background = engine.number(Number_.background);
    const rgb = [(background >> 16) & 0xff, (background >> 8) & 0xff, background & 0xff];
    document.body.style.setProperty('--panel-background', 'rgb(' + rgb.join(',') + ')');
    for (const [name, value] of Object.entries(engine.colours())) {
      document.documentElement.style.setProperty(name, value);
    }
    drawIntro(engine.text(Text.explanation), engine.text(Text.creator), website);
    // A focused box scrolls clear of the sticky header, whatever its height.
    const header = document.querySelector('.header');
    const headerHeight = () => document.documentElement.style.setProperty('--header-height', header.offsetHeight + 'px');
    headerHeight();
    new ResizeObserver(headerHeight).observe(header);
  }

  // The instructions, the creator and the website as a phone shows them,
  // below its compact header (the style shows one or the other). Long
  // instructions are folded to a few lines, with a button to read them all.
  function drawIntro(explanation, creator, website) {
    const intro = document.getElementById('intro');
    intro.hidden = !explanation && !creator && !website;
    const text = document.getElementById('intro-explanation');
    text.textContent = explanation;
    text.hidden = !explanation;
    const byLine = document.getElementById('intro-creator');
    byLine.textContent = PageTexts.by(creator);
    byLine.hidden = !creator;
    const link = document.getElementById('intro-website');
    link.hidden = !website;
    if (website) {
      link.href = website;
      link.textContent = website;
    }
    const more = document.getElementById('intro-more');
    const unfold = (open) => {
      intro.classList.toggle('unfolded', open);
      more.setAttribute('aria-expanded', String(open));
      more.textContent = open ? PageTexts.lessInstructions : PageTexts.moreInstructions;
    };
    unfold(false);
    more.addEventListener('click', () => unfold(!intro.classList.contains('unfolded')));
    // The button only where the folded text is cut (a phone's width, long instructions).
    const cut = () => {
      if (intro.classList.contains('unfolded')) return;
      more.hidden = !explanation || text.scrollHeight <= text.clientHeight + 1;
    };
    cut();
    new ResizeObserver(cut).observe(text);
  }

  // The order the questions are shown in, drawn at each start when the quiz
  // shuffles them; boxes, sheet and results keep the quiz's order.
  function drawOrder(engine, count) {
    const seed = window.crypto && window.crypto.getRandomValues
      ? window.crypto.getRandomValues(new Uint32Array(1))[0] : Math.floor(Math.random() * 0x100000000);
    engine.shuffle(seed);
    return Array.from({ length: count }, (_, place) => engine.shownQuestion(place));
  }

  function start(engine) {
    const { Layout, Number_, Text, Patch, Open } = engine;
    const patches = quizData.patch || {};
    const opened = engine.open(bytesOfBase64(patches[Patch.description]), bytesOfBase64(patches[Patch.codes]),
                               bytesOfBase64(patches[Patch.options]), bytesOfBase64(patches[Patch.pictureTexts]),
                               bytesOfBase64(patches[Patch.kinds]));
    const panel = document.getElementById('panel');
    if ((opened & Open.fatalMask) !== 0) {
      panel.textContent = PageTexts.damaged;
      return;
    }
    // The player's own messages; the quiz then plays without what they name.
    for (const bit of [Open.codesUnreadable, Open.optionsUnreadable, Open.kindsUnreadable]) {
      if (opened & bit) window.alert(engine.openMessage(bit));
    }
    const layout = engine.number(Number_.layout);
    const answers = engine.number(Number_.answers);
    const boxCount = engine.number(Number_.boxes);
    const grid = layout !== Layout.text;
    const showsExplanation = engine.number(Number_.explanations) === 1;
    const questions = Array.from({ length: engine.number(Number_.questions) }, (_, position) => ({
      position,
      number: position + 1,  // the question's own number: its pictures and clip
      shown: 0,              // the number it is shown with
      boxes: [],             // its boxes' numbers
      explanation: null,     // where its explanation shows (grid layouts)
      picture: null,         // PagePictures' record (picture layout)
      film: null,            // its video element (film layout)
    }));
    const shown = drawOrder(engine, questions.length).map((position) => questions[position]);
    shown.forEach((q, place) => { q.shown = place + 1; });
    const key = PageResume.storageKey(patches, Patch.pictureTexts);
    const platform = MirvoLearningPlatform.connect(engine, quizData.scorm);
    const announcer = document.getElementById('announce');
    const announce = (text) => { announcer.textContent = text; };
    const boxes = PageBoxes.create(engine, announce);
    // The results file the pupil hands in: counts kept beside the answers.
    const handIn = MirvoHandIn.attach({ storageKey: key, identity: quizData.identity || '', family: quizData.family || '',
      title: engine.text(Text.title), boxCount, answer: boxes.value,
      verdict: (k) => boxes.box(k).verdict.textContent });
    const pictures = PagePictures.create(engine, quizData.pictures || {});
    const clips = PageClips.create(layout === Layout.video);

    drawHeader(engine);
    panel.classList.add(grid ? 'grid' : 'list');
    const isChoice = (k) => engine.kindOf(k) === engine.Kind.choice;
    if (!grid) {
      for (const q of shown) {
        const row = element('div', 'row');
        const number = element('span', 'number', q.shown + '.');
        const text = engine.text(Text.question, q.position);
        // One box per question, whatever the answers per question; a choice
        // question's group is named by the question, its legend.
        if (isChoice(q.number)) {
          row.classList.add('choice-row');
          const [group, verdict] = boxes.addChoices(q.number, q, PageTexts.textBox(q.shown, text), text, false);
          group.querySelector('legend').id = 'question-' + q.number;
          row.append(number, group, verdict);
        } else {
          const question = element('span', 'question', text);
          question.id = 'question-' + q.number;
          row.append(number, question, ...boxes.add(q.number, q, PageTexts.textBox(q.shown, text)));
        }
        panel.append(row);
      }
    } else {
      const columns = [engine.text(Text.column1), engine.text(Text.column2)];
      for (const q of shown) {
        const cell = element('section', 'cell');
        cell.setAttribute('aria-label', PageTexts.cell(q.shown));
        if (layout === Layout.picture) cell.append(pictures.frame(q));
        else if (layout === Layout.video) cell.append(clips.film(q));
        const area = element('div', 'answers');
        area.append(element('span', 'number', q.shown + '.'));
        if (layout === Layout.audio || layout === Layout.video) area.append(clips.buttons(q));
        const list = element('div', 'answer-list');
        for (let j = 1; j <= answers; j++) {
          const column = answers === 2 ? columns[j - 1] : '';
          const line = element('div', 'answer');
          if (column) line.append(element('span', 'column', column));
          const k = q.position * answers + j;
          const label = PageTexts.gridBox(q.shown, j, answers === 2, column);
          // The cell's number and picture show the question: the group's
          // legend says it to those who hear the page.
          line.append(...(isChoice(k) ? boxes.addChoices(k, q, label, label, true) : boxes.add(k, q, label)));
          list.append(line);
        }
        area.append(list);
        cell.append(area);
        if (showsExplanation) {
          q.explanation = element('p', 'answer-explanation');
          cell.append(q.explanation);
        }
        panel.append(cell);
      }
    }

    const input = (k) => boxes.box(k).input;
    const score = PageScore.create(engine, shown, (q) => {
      const text = grid && !(q.picture && q.picture.card) ? '' : engine.text(Text.question, q.position);
      return PageTexts.questionLink(q.shown, text);
    }, boxes.focus, (k) => boxes.box(k).element.id);
    const keep = () => PageResume.keep(key, engine.sheet());

    function judge(k) {
      const judged = boxes.judge(k, questions, pictures);
      handIn.judged(k, boxes.value(k), engine.boxRight(k));
      return judged.word;
    }
    function judgeAndTell(k) {
      const word = judge(k);
      const wasFinished = score.finished();
      const finished = score.show();
      keep();
      platform.judged(k);
      announce(PageTexts.judged(boxes.box(k).label, word, engine.score(), finished && !wasFinished));
    }
    function judgeReported(k) {
      judge(k);
      platform.judged(k);
    }

    // A loaded or kept sheet fills the boxes as the player fills them at
    // start, and every box is judged once, question by question.
    function restore(bytes) {
      engine.loadSheet(bytes);
      for (let k = 1; k <= boxCount; k++) {
        boxes.showHeld(k);
        boxes.tellKept(k, true);
      }
      for (let k = 1; k <= boxCount; k++) judge(k);
      score.show();
      keep();
      platform.report();
    }

    // F1 copies the box's text into every typed box not yet right (a text
    // is no choice). The player moves the focus through them, so each box is
    // judged when the next one has got the text; this keeps that order.
    function spread(from) {
      const value = input(from).value;
      const targets = [];
      for (let k = 1; k <= boxCount; k++) if (!boxes.isChoice(k) && engine.toneOf(k) !== 'right') targets.push(k);
      if (targets.length === 0) return;
      let focused = from;
      for (const k of targets) {
        input(k).value = value;
        boxes.tellKept(k, engine.setTyped(k, value));
        if (k !== focused) judgeReported(focused);
        focused = k;
      }
      if (focused !== from) judgeReported(focused);
      score.show();
      keep();
    }

    // A choice box: ticking tells the engine and keeps the answers, as typing
    // does; Enter on a choice, or the judge button, judges. Arrows move
    // between check boxes as they do between radio buttons.
    function wireChoices(k) {
      const { choices, button } = boxes.box(k);
      const arrows = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };
      choices.forEach((choice, place) => {
        choice.addEventListener('change', () => {
          engine.setChosen(k, boxes.tickedSet(k));
          keep();
          sheet.forgetUndo();
        });
        choice.addEventListener('keydown', (event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            judgeAndTell(k);
          } else if (event.key === 'F2') {
            event.preventDefault();
            sheet.download();
          } else if (choice.type === 'checkbox' && event.key in arrows) {
            event.preventDefault();
            choices[(place + arrows[event.key] + choices.length) % choices.length].focus();
          }
        });
      });
      button.addEventListener('click', () => judgeAndTell(k));
    }

    const sheet = PageSheet.attach({ engine, boxCount, filled: boxes.filled, restore, announce });
    for (let k = 1; k <= boxCount; k++) {
      if (boxes.isChoice(k)) {
        wireChoices(k);
        continue;
      }
      const box = input(k);
      box.addEventListener('focus', () => box.select());
      box.addEventListener('input', () => {
        boxes.tellKept(k, engine.setTyped(k, box.value));
        keep();
        sheet.forgetUndo();
      });
      box.addEventListener('blur', () => judgeAndTell(k));
      box.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
          event.preventDefault();
          judgeAndTell(k);
        } else if (event.key === 'F1') {
          event.preventDefault();
          spread(k);
        } else if (event.key === 'F2') {
          event.preventDefault();
          sheet.download();
        }
      });
    }

    const resumed = PageResume.sheetToResume(key, platform);
    if (resumed) restore(resumed);
    else score.show();
    document.body.dataset.ready = 'true';
    performance.mark('mirvo-ready');
  }

  MirvoEngine().then((M) => start(MirvoEngineApi.wrap(M)));
})();
