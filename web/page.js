// Renders a quiz that the engine (the player's rules compiled to
// WebAssembly) unpacks, judges and scores. Nothing here decides a verdict, a
// score, a reveal or a line of the answer sheet: it asks the engine and
// shows the answer.
'use strict';
(function () {
  const { Layout, Number_, Text, Patch, Open } = MirvoEngineApi;

  // The page's words for pictures, for what a box cannot keep and for
  // loading a sheet (the rules behind them are the engine's).
  const Texts = {
    pictureAlt: (n) => 'Image de la question ' + n,
    answerPictureAlt: (n) => 'Image de la réponse ' + n,
    unkeepable: (characters, standIn) => 'Impossible à garder tel quel : ' + [...characters].join(' ') +
      '. La réponse est enregistrée et jugée avec « ' + standIn + ' » à la place.',
    boxFull: (max) => 'Case pleine : ' + max + ' caractères au plus.',
    answers: (n) => n + (n > 1 ? ' réponses' : ' réponse'),
    notSheet: {
      empty: 'Ce fichier est vide : ce n’est pas une feuille de réponses.',
      notText: 'Ce fichier n’est pas une feuille de réponses : il ne contient pas que des lignes de texte.',
      tooManyLines: (lines, boxes) => 'Ce fichier n’est pas la feuille de réponses de ce quiz : il a ' + lines +
        ' lignes pour ' + boxes + ' cases.',
    },
    unchanged: 'Vos réponses n’ont pas changé.',
    unreadable: 'Ce fichier ne peut pas être lu.',
    replaceTitle: 'Remplacer vos réponses ?',
    replaceQuestion: (answers, boxes, current) => 'Ce fichier contient ' + Texts.answers(answers) + ' pour ' + boxes +
      ' cases. ' + (current > 1 ? 'Elles remplaceront vos ' : 'Elles remplaceront votre ') + Texts.answers(current) +
      (current > 1 ? ' actuelles.' : ' actuelle.'),
    replace: 'Remplacer mes réponses',
    keep: 'Garder mes réponses',
    loaded: (filled, boxes) => 'Réponses chargées : ' + filled + ' sur ' + boxes + '.',
    undo: 'Annuler',
    undoLabel: 'Annuler le chargement et retrouver les réponses d’avant',
    undone: 'Chargement annulé : vos réponses d’avant sont revenues.',
  };

  const quizData = JSON.parse(document.getElementById('mirvo-quiz').textContent);

  // The pictures and clips come last in the page, so that the boxes take
  // input while the browser is still reading them: their URLs are read once
  // the whole page is, and whatever needs them waits until then.
  let media = null;
  const mediaWaiting = [];
  function readMedia() {
    const holder = document.getElementById('mirvo-media');
    try {
      media = holder ? JSON.parse(holder.textContent || '{}') : {};
    } catch (e) {
      // A page cut short plays without its pictures and clips, as empty boxes.
      media = {};
    }
    for (const use of mediaWaiting.splice(0)) use();
  }
  function withMedia(use) {
    if (media) use();
    else mediaWaiting.push(use);
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', readMedia);
  else readMedia();
  const mediaUrl = (number, which) => (media && media[number] && media[number][which]) || '';

  function bytesOfBase64(text) {
    const raw = atob(text || '');
    const out = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) out[i] = raw.charCodeAt(i);
    return out;
  }

  // Answers are kept per quiz: a hash of what the quiz's resources hold,
  // but for the pictures' texts, which change no answer.
  function storageKey() {
    let h = 0x811c9dc5;
    const patches = quizData.patch || {};
    const all = Object.keys(patches).filter((k) => k !== Patch.pictureTexts).sort()
      .map((k) => k + ':' + patches[k]).join('|');
    for (let i = 0; i < all.length; i++) h = Math.imul(h ^ all.charCodeAt(i), 0x01000193) >>> 0;
    return 'mirvo:' + h.toString(16);
  }

  function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function start(engine) {
    const patches = quizData.patch || {};
    const opened = engine.open(bytesOfBase64(patches[Patch.description]), bytesOfBase64(patches[Patch.codes]),
                               bytesOfBase64(patches[Patch.options]), bytesOfBase64(patches[Patch.pictureTexts]));
    if ((opened & Open.fatalMask) !== 0) {
      document.getElementById('panel').textContent = 'Ce quiz est endommagé.';
      return;
    }
    // The player's own messages; the quiz then plays without what they name.
    for (const bit of [Open.codesUnreadable, Open.optionsUnreadable]) {
      if (opened & bit) window.alert(engine.openMessage(bit));
    }
    const pictureSizes = quizData.pictures || {};
    const layout = engine.number(Number_.layout);
    const answers = engine.number(Number_.answers);
    const questions = engine.number(Number_.questions);
    const boxCount = engine.number(Number_.boxes);
    const background = engine.number(Number_.background);
    const grid = layout !== Layout.text;
    const showsExplanation = engine.number(Number_.explanations) === 1;
    // The order the questions are shown in, drawn at each start when the
    // quiz shuffles them; boxes, sheet and results keep the quiz's order.
    const seed = window.crypto && window.crypto.getRandomValues
      ? window.crypto.getRandomValues(new Uint32Array(1))[0] : Math.floor(Math.random() * 0x100000000);
    engine.shuffle(seed);
    const shownOrder = Array.from({ length: questions }, (_, place) => engine.shownQuestion(place));
    const shownNumber = [];  // shownNumber[p] the number the question at position p is shown with
    shownOrder.forEach((p, place) => { shownNumber[p] = place + 1; });
    const key = storageKey();
    const platform = MirvoPlatform.connect(engine, quizData.scorm);
    // The results file the pupil hands in: counts kept beside the answers.
    const handIn = MirvoHandIn.attach({ storageKey: key, identity: quizData.identity || '',
      title: engine.text(Text.title), boxCount, answer: (k) => boxes[k].value,
      verdict: (k) => verdicts[k].textContent });

    const panel = document.getElementById('panel');
    const scoreOut = document.getElementById('score');
    const codeOut = document.getElementById('code');
    const announce = document.getElementById('announce');
    const boxes = [];        // boxes[k] is answer box k
    const verdicts = [];     // verdicts[k] its verdict label
    const notices = [];      // notices[k] what it says of a text it cannot keep as typed
    const maxLength = engine.maxTextLength();
    const standIn = engine.standIn();
    const explanations = []; // explanations[p] of the question at position p
    const pictures = [];     // pictures[p] its picture
    const cards = [];        // cards[p] its text card, for a text without a picture
    const films = [];        // films[p] its video element
    const enlargers = [];    // enlargers[p] the button around its picture
    const shownPicture = []; // shownPicture[p] 'answer' once its answer picture replaced it
    const near = [];         // near[p] once its picture came near the window

    // A picture takes its place at once, at the size the player fits it to
    // (larger on a phone, as wide as the column allows), and gets its bytes
    // only when it comes near the window: a page of many large photos
    // decodes the few in view, not all of them, before the pupil can type.
    function fitPicture(p, size) {
      const picture = pictures[p];
      const fitted = size && engine.fitPicture(size[0], size[1]);
      if (!fitted) {
        // Measured when its bytes arrive.
        if (size && size[0] === 0) return;
        missingPicture(p);
        return;
      }
      picture.classList.remove('missing');
      picture.style.setProperty('--fit-share', String(fitted.width / Math.max(fitted.width, fitted.height)));
      picture.style.setProperty('--fit-ratio', fitted.width + ' / ' + fitted.height);
    }
    function missingPicture(p) {
      const picture = pictures[p];
      picture.classList.add('missing');
      picture.alt = '';
      enlargers[p].disabled = true;
    }
    function showPicture(p) {
      if (!near[p]) return;
      withMedia(() => {
        const url = mediaUrl(p + 1, shownPicture[p] || 'question');
        if (url && pictures[p].getAttribute('src') !== url) pictures[p].src = url;
      });
    }
    const nearWindow = 'IntersectionObserver' in window
      ? new IntersectionObserver((entries) => {
        for (const entry of entries) {
          if (!entry.isIntersecting) continue;
          const p = enlargers.indexOf(entry.target);
          nearWindow.unobserve(entry.target);
          near[p] = true;
          showPicture(p);
        }
      }, { rootMargin: '100% 0px' })
      : { observe: (target) => { const p = enlargers.indexOf(target); near[p] = true; showPicture(p); }, unobserve: () => {} };

    // The enlarged picture: Escape, a tap anywhere or its button closes it,
    // and the focus goes back to the picture that opened it.
    const zoom = document.getElementById('zoom');
    const zoomPicture = document.getElementById('zoom-picture');
    let zoomedFrom = null;
    function openZoom(p) {
      const picture = pictures[p];
      if (!picture.getAttribute('src') || typeof zoom.showModal !== 'function') return;
      zoomPicture.src = picture.getAttribute('src');
      zoomPicture.alt = picture.alt;
      zoom.setAttribute('aria-label', picture.alt || 'Image');
      zoomedFrom = enlargers[p];
      zoom.showModal();
    }
    zoom.addEventListener('click', () => zoom.close());
    zoom.addEventListener('close', () => {
      zoomPicture.removeAttribute('src');
      if (zoomedFrom) zoomedFrom.focus();
      zoomedFrom = null;
    });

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
    const rgb = [(background >> 16) & 0xff, (background >> 8) & 0xff, background & 0xff];
    document.body.style.setProperty('--panel-background', 'rgb(' + rgb.join(',') + ')');
    for (const [name, value] of Object.entries(engine.colours())) {
      document.documentElement.style.setProperty(name, value);
    }
    panel.classList.add(grid ? 'grid' : 'list');
    // A focused box scrolls clear of the sticky header, whatever its height.
    const header = document.querySelector('.header');
    const headerHeight = () => document.documentElement.style.setProperty('--header-height', header.offsetHeight + 'px');
    headerHeight();
    new ResizeObserver(headerHeight).observe(header);

    function answerBox(k, label) {
      const input = element('input', 'box');
      input.type = 'text';
      input.id = 'box-' + k;
      input.dataset.box = String(k);
      input.autocomplete = 'off';
      input.spellcheck = false;
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('aria-label', label);
      const verdict = element('span', 'verdict tone-none', '?');
      verdict.dataset.verdict = String(k);
      verdict.id = 'verdict-' + k;
      input.setAttribute('aria-describedby', verdict.id);
      input.maxLength = maxLength;
      const notice = element('span', 'box-notice');
      notice.id = 'notice-' + k;
      notice.hidden = true;
      boxes[k] = input;
      verdicts[k] = verdict;
      notices[k] = notice;
      return [input, verdict, notice];
    }

    const clip = { element: null };
    function stopClip() {
      if (!clip.element) return;
      clip.element.pause();
      clip.element.currentTime = 0;
      clip.element = null;
    }
    function playClip(position) {
      const number = position + 1;
      const url = mediaUrl(number, 'question');
      stopClip();
      if (!url) return;
      const player = layout === Layout.video ? films[position] : document.getElementById('clip');
      if (player.src !== url) player.src = url;
      clip.element = player;
      player.currentTime = 0;
      player.play().catch(() => {});
    }
    function mediaButtons(position) {
      const number = position + 1;
      const what = layout === Layout.video ? 'le film' : "l'extrait";
      const play = element('button', 'media play', '\u25B6');
      play.type = 'button';
      play.setAttribute('aria-label', 'Jouer ' + what + ' ' + number);
      play.addEventListener('click', () => playClip(position));
      const stop = element('button', 'media stop', '\u25A0');
      stop.type = 'button';
      stop.setAttribute('aria-label', 'Arrêter');
      stop.addEventListener('click', stopClip);
      const group = element('span', 'media-buttons');
      group.append(play, stop);
      return group;
    }

    if (!grid) {
      for (const p of shownOrder) {
        const i = p + 1;
        const row = element('div', 'row');
        const number = element('span', 'number', shownNumber[p] + '.');
        const question = element('span', 'question', engine.text(Text.question, p));
        question.id = 'question-' + i;
        // One box per question, whatever the answers per question.
        row.append(number, question,
          ...answerBox(i, 'Réponse à la question ' + shownNumber[p] + ' : ' + question.textContent));
        panel.append(row);
      }
    } else {
      const columns = [engine.text(Text.column1), engine.text(Text.column2)];
      for (const p of shownOrder) {
        const number = p + 1;  // the question's own number: its pictures and clip
        const shown = shownNumber[p];
        const cell = element('section', 'cell');
        cell.setAttribute('aria-label', 'Question ' + shown);
        if (layout === Layout.picture) {
          const frame = element('div', 'picture-frame');
          const picture = element('img', 'picture');
          picture.alt = engine.text(Text.pictureAlt, p) || Texts.pictureAlt(shown);
          picture.decoding = 'async';
          // A picture that does not decode leaves the empty box, as in the
          // player; an empty box says nothing, not even its alternative text.
          picture.addEventListener('load', () => {
            if (!picture.style.getPropertyValue('--fit-share')) fitPicture(p, [picture.naturalWidth, picture.naturalHeight]);
          });
          picture.addEventListener('error', () => missingPicture(p));
          const enlarge = element('button', 'picture-button');
          enlarge.type = 'button';
          enlarge.append(element('span', 'visually-hidden', 'Agrandir : '), picture);
          enlarge.addEventListener('click', () => openZoom(p));
          pictures[p] = picture;
          enlargers[p] = enlarge;
          frame.append(enlarge);
          const size = pictureSizes[number] && pictureSizes[number].question;
          // A question with a text and no picture shows its text in the
          // picture's place, until a full success brings its answer picture.
          if (engine.textCard(p, Boolean(size))) {
            const card = element('p', 'text-card', engine.text(Text.question, p));
            card.id = 'text-card-' + number;
            enlarge.hidden = true;
            cards[p] = card;
            frame.append(card);
          } else if (size) {
            fitPicture(p, size);
            nearWindow.observe(enlarge);
          } else {
            missingPicture(p);
          }
          cell.append(frame);
        } else if (layout === Layout.video) {
          const film = element('video', 'film');
          film.setAttribute('playsinline', '');
          film.preload = 'none';
          films[p] = film;
          cell.append(film);
        }
        const area = element('div', 'answers');
        area.append(element('span', 'number', shown + '.'));
        if (layout === Layout.audio || layout === Layout.video) area.append(mediaButtons(p));
        const list = element('div', 'answer-list');
        for (let j = 1; j <= answers; j++) {
          const k = p * answers + j;
          const column = answers === 2 ? columns[j - 1] : '';
          const line = element('div', 'answer');
          if (column) line.append(element('span', 'column', column));
          const name = 'Question ' + shown + (answers === 2 ? ', réponse ' + j : '') + (column ? ' : ' + column : '');
          line.append(...answerBox(k, name));
          list.append(line);
        }
        area.append(list);
        cell.append(area);
        if (showsExplanation) {
          const explanation = element('p', 'answer-explanation');
          explanations[p] = explanation;
          cell.append(explanation);
        }
        panel.append(cell);
      }
    }

    // Once every box holds an answer: the score, the code and a link to each
    // question not yet right.
    const finish = document.getElementById('finish');
    const finishList = document.getElementById('finish-todo');
    function questionName(p) {
      const text = grid && !cards[p] ? '' : engine.text(Text.question, p);
      return 'Question ' + shownNumber[p] + (text ? ' : ' + text : '');
    }
    function showFinish() {
      const finished = engine.allAnswered();
      finish.hidden = !finished;
      if (!finished) return false;
      document.getElementById('finish-score').textContent = engine.score();
      const code = engine.code();
      document.getElementById('finish-code').textContent = code;
      document.getElementById('finish-code-line').hidden = code.trim() === '';
      // Each question not right, with the first of its boxes not right.
      const todo = [];
      const perQuestion = boxCount / questions;
      for (const p of shownOrder) {
        if (engine.questionRight(p)) continue;
        let k = p * perQuestion + 1;
        while (k < (p + 1) * perQuestion && engine.toneOf(k) === 'right') k++;
        todo.push([p, k]);
      }
      // Left as it is when nothing changed: leaving a box for one of these
      // links judges it, and the link must still be there to be followed.
      const listed = todo.join(' ');
      if (finishList.dataset.listed !== listed) {
        finishList.dataset.listed = listed;
        finishList.replaceChildren(...todo.map(linkTo));
      }
      document.getElementById('finish-todo-title').hidden = todo.length === 0;
      document.getElementById('finish-all-right').hidden = todo.length !== 0;
      return true;
    }
    function linkTo([p, k]) {
      const link = element('a', '', questionName(p));
      link.href = '#' + boxes[k].id;
      link.addEventListener('click', (event) => {
        event.preventDefault();
        boxes[k].focus();
      });
      const item = element('li');
      item.append(link);
      return item;
    }

    function showScore() {
      scoreOut.textContent = engine.score();
      const code = engine.code();
      codeOut.textContent = code;
      // No "Code :" while there is no code to show.
      document.querySelector('.code-line').hidden = code.trim() === '';
      return showFinish();
    }

    function judge(k) {
      const judged = engine.judge(k);
      const label = verdicts[k];
      label.textContent = judged.word;
      handIn.judged(k, boxes[k].value, judged.tone === 'right');
      label.className = 'verdict tone-' + judged.tone;
      const position = judged.position;
      const explanation = explanations[position];
      if (explanation && judged.showExplanation) {
        explanation.textContent = engine.text(Text.questionExplanation, position);
      }
      const answerSize = pictureSizes[position + 1] && pictureSizes[position + 1].answer;
      if (judged.showAnswerPicture && answerSize && pictures[position] && shownPicture[position] !== 'answer') {
        const picture = pictures[position];
        shownPicture[position] = 'answer';
        picture.removeAttribute('src');
        picture.style.removeProperty('--fit-share');
        picture.alt = engine.text(Text.answerPictureAlt, position) || Texts.answerPictureAlt(shownNumber[position]);
        enlargers[position].disabled = false;
        enlargers[position].hidden = false;
        if (cards[position]) cards[position].hidden = true;
        fitPicture(position, answerSize);
        if (near[position]) showPicture(position);
        else nearWindow.observe(enlargers[position]);
      }
      if (explanation && judged.clearExplanation) explanation.textContent = '';
      return judged.word;
    }

    function keep() {
      const bytes = engine.sheet();
      let latin1 = '';
      for (let i = 0; i < bytes.length; i++) latin1 += String.fromCharCode(bytes[i]);
      try {
        localStorage.setItem(key, latin1);
      } catch (e) {
        // Private windows and full storage only lose the keeping.
      }
    }

    function judgeAndTell(k) {
      const word = judge(k);
      const wasFinished = !finish.hidden;
      const finished = showScore();
      keep();
      platform.judged(k);
      announce.textContent = boxes[k].getAttribute('aria-label') + ' : ' + word + '. Score' + engine.score() +
        (finished && !wasFinished ? '. Toutes les réponses sont données.' : '');
    }

    // A loaded or kept sheet fills the boxes as the player fills them at
    // start, and every box is judged once, question by question.
    function restore(bytes) {
      engine.loadSheet(bytes);
      for (let k = 1; k <= boxCount; k++) {
        boxes[k].value = engine.typed(k);
        tellKept(k, true);
      }
      for (let k = 1; k <= boxCount; k++) judge(k);
      showScore();
      keep();
      platform.report();
    }

    // Beside the box, at once: what it cannot keep as typed (shown as typed,
    // saved and judged with the stand-in), or that it is full. Said aloud
    // when it changes, not at every key.
    function tellKept(k, kept) {
      const input = boxes[k];
      const notice = notices[k];
      const text = !kept ? Texts.unkeepable(engine.unkeepable(input.value), standIn)
        : input.value.length >= maxLength ? Texts.boxFull(maxLength) : '';
      if (text === notice.textContent) return;
      notice.textContent = text;
      notice.hidden = text === '';
      input.setAttribute('aria-describedby', verdicts[k].id + (text ? ' ' + notice.id : ''));
      if (text) announce.textContent = text;
    }

    function judgeReported(k) {
      judge(k);
      platform.judged(k);
    }

    // F1 copies the box's text into every box not yet right. The player moves
    // the focus through them, so each box is judged when the next one has
    // got the text; this keeps that order.
    function spread(from) {
      const value = boxes[from].value;
      const targets = [];
      for (let k = 1; k <= boxCount; k++) if (engine.toneOf(k) !== 'right') targets.push(k);
      if (targets.length === 0) return;
      let focused = from;
      for (const k of targets) {
        boxes[k].value = value;
        tellKept(k, engine.setTyped(k, value));
        if (k !== focused) judgeReported(focused);
        focused = k;
      }
      if (focused !== from) judgeReported(focused);
      showScore();
      keep();
    }

    function sheetName() {
      const file = decodeURIComponent(location.pathname.split('/').pop() || '');
      const stem = file.replace(/\.[^.]*$/, '');
      return (stem || 'mirvo') + '.txt';
    }

    function download() {
      const blob = new Blob([engine.sheet()], { type: 'application/octet-stream' });
      const link = element('a');
      link.href = URL.createObjectURL(blob);
      link.download = sheetName();
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
    }

    for (let k = 1; k <= boxCount; k++) {
      const input = boxes[k];
      input.addEventListener('focus', () => input.select());
      input.addEventListener('input', () => {
        tellKept(k, engine.setTyped(k, input.value));
        keep();
        forgetUndo();
      });
      input.addEventListener('blur', () => judgeAndTell(k));
      input.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
          event.preventDefault();
          judgeAndTell(k);
        } else if (event.key === 'F1') {
          event.preventDefault();
          spread(k);
        } else if (event.key === 'F2') {
          event.preventDefault();
          download();
        }
      });
    }
    document.getElementById('save').addEventListener('click', download);
    // Loading a sheet: the engine says whether the bytes are one; a sheet
    // replaces answers only when the pupil says so, and can be undone.
    const loadButton = document.getElementById('load-button');
    const outcome = document.getElementById('load-outcome');
    const outcomeText = document.getElementById('load-outcome-text');
    const undoButton = document.getElementById('load-undo');
    const dialog = document.getElementById('load-dialog');
    undoButton.textContent = Texts.undo;
    undoButton.setAttribute('aria-label', Texts.undoLabel);
    document.getElementById('load-dialog-title').textContent = Texts.replaceTitle;
    document.getElementById('load-keep').textContent = Texts.keep;
    document.getElementById('load-replace').textContent = Texts.replace;
    let beforeLoad = null; // the sheet the last load replaced, while it may be undone

    const filledBoxes = () => boxes.filter((b) => b && b.value !== '').length;
    function tellLoad(text, spoken, undoable) {
      outcomeText.textContent = text;
      undoButton.hidden = !undoable;
      outcome.hidden = false;
      announce.textContent = spoken;
    }
    function forgetUndo() {
      if (beforeLoad === null) return;
      beforeLoad = null;
      undoButton.hidden = true;
    }
    function replaceAnswers(bytes) {
      beforeLoad = engine.sheet();
      restore(bytes);
      const text = Texts.loaded(filledBoxes(), boxCount);
      tellLoad(text, text + ' Score' + engine.score(), true);
    }
    function refusal(check) {
      switch (check.verdict) {
        case 'empty': return Texts.notSheet.empty;
        case 'tooManyLines': return Texts.notSheet.tooManyLines(check.lines, boxCount);
        default: return Texts.notSheet.notText;
      }
    }
    function offerSheet(bytes) {
      const check = engine.checkSheet(bytes);
      if (check.verdict !== 'sheet') {
        const text = refusal(check) + ' ' + Texts.unchanged;
        tellLoad(text, text, false);
        return;
      }
      const current = filledBoxes();
      // Nothing to lose: no question to ask (the load can still be undone).
      if (current === 0) {
        replaceAnswers(bytes);
        return;
      }
      document.getElementById('load-dialog-text').textContent = Texts.replaceQuestion(check.answers, boxCount, current);
      dialog.returnValue = '';
      dialog.onclose = () => {
        if (dialog.returnValue === 'replace') {
          // A box the focus comes back to is judged on leaving it, before
          // the load is told, not after.
          loadButton.focus();
          replaceAnswers(bytes);
          undoButton.focus();
        } else {
          tellLoad(Texts.unchanged, Texts.unchanged, false);
        }
      };
      dialog.showModal();
    }
    undoButton.addEventListener('click', () => {
      if (beforeLoad === null) return;
      const sheet = beforeLoad;
      beforeLoad = null;
      restore(sheet);
      tellLoad(Texts.undone, Texts.undone + ' Score' + engine.score(), false);
      loadButton.focus();
    });
    loadButton.addEventListener('click', () => document.getElementById('load').click());
    document.getElementById('load').addEventListener('change', (event) => {
      const file = event.target.files && event.target.files[0];
      if (!file) return;
      file.arrayBuffer().then((buffer) => offerSheet(new Uint8Array(buffer))).catch(() => {
        tellLoad(Texts.unreadable, Texts.unreadable, false);
      }).finally(() => {
        event.target.value = '';
      });
    });

    // A learning platform's copy of the sheet follows the pupil from one
    // computer to another; this browser's copy is for the rest. A browser
    // that blocks storage (a sandboxed frame, site data refused) throws on
    // reading it: the page then starts with no kept answers.
    const fromPlatform = platform.sheetToResume();
    let kept = null;
    try {
      kept = localStorage.getItem(key);
    } catch (e) {
      kept = null;
    }
    if (fromPlatform) {
      restore(fromPlatform);
    } else if (kept !== null) {
      const bytes = new Uint8Array(kept.length);
      for (let i = 0; i < kept.length; i++) bytes[i] = kept.charCodeAt(i) & 0xff;
      restore(bytes);
    } else {
      showScore();
    }
    document.body.dataset.ready = 'true';
    performance.mark('mirvo-ready');
  }

  MirvoEngine().then((M) => start(MirvoEngineApi.wrap(M)));
})();
