// The pupil's hand-in: a results file (docs/results-format.md) with the
// name the pupil types, when the quiz was started and handed in, and for
// each box the answer, its verdict and how many other answers were judged
// before it was right. It is downloaded, never sent: the teacher collects
// the files and the studio judges them again. What the page tells the
// engine stays the engine's; this only counts and writes.
'use strict';
const MirvoHandIn = (function () {
  const Format = { name: 'mirvo-results', version: 1 };
  // What the teacher's systems refuse in a file name, and what they find odd.
  const UnsafeInName = /[\\/:*?"<>|\u0000-\u001f\u007f]+/g;
  const MaxNamePart = 60;

  // A part of a file name: Windows' forbidden characters turned into
  // blanks, no dot or blank at either end, and not too long.
  function safePart(text) {
    return String(text || '').replace(UnsafeInName, ' ').replace(/\s+/g, ' ').trim().slice(0, MaxNamePart)
      .replace(/^[.\s]+|[.\s]+$/g, '');
  }

  function fileName(title, pupil) {
    const parts = [safePart(title) || 'quiz', safePart(pupil)].filter((p) => p !== '');
    const name = parts.join(' - ');
    return (/^(con|prn|aux|nul|com\d|lpt\d)$/i.test(name) ? 'quiz' : name) + '.json';
  }

  // The counts live beside the answers the page keeps, so a reload or the
  // next day goes on counting from where the pupil was.
  function tracker(storageKey, boxCount) {
    const key = storageKey + ':hand-in';
    let state = null;
    try {
      state = JSON.parse(localStorage.getItem(key) || 'null');
    } catch (e) {
      state = null;
    }
    if (!state || !Array.isArray(state.wrong) || state.wrong.length !== boxCount + 1) {
      state = { started: new Date().toISOString(), pupil: '', wrong: Array(boxCount + 1).fill(0),
        right: Array(boxCount + 1).fill(false), last: Array(boxCount + 1).fill('') };
    }
    const save = () => {
      try {
        localStorage.setItem(key, JSON.stringify(state));
      } catch (e) {
        // A browser that keeps nothing still hands in what this visit counted.
      }
    };
    save();
    return {
      // A judgement of box k: another answer than the last one judged
      // counts as a try until the box is first right.
      judged(k, text, right) {
        if (text === state.last[k]) return;
        state.last[k] = text;
        if (text.trim() !== '' && !state.right[k]) {
          if (right) state.right[k] = true;
          else state.wrong[k]++;
        }
        save();
      },
      wrongTries: (k) => state.wrong[k],
      started: () => state.started,
      pupil: () => state.pupil,
      setPupil(name) {
        state.pupil = name;
        save();
      },
    };
  }

  // identity: the quiz's version; family: what its versions share (title
  // and boxes), so a file still counts after the teacher edits the quiz;
  // answers(k) the text of box k; verdict(k) its word.
  function resultsJson({ identity, family, title, pupil, started, boxCount, answer, verdict, wrongTries }) {
    const boxes = [];
    for (let k = 1; k <= boxCount; k++) boxes.push({ answer: answer(k), verdict: verdict(k), wrongTries: wrongTries(k) });
    const quiz = family ? { quiz: identity, family } : { quiz: identity };
    return JSON.stringify({ format: Format.name, version: Format.version, ...quiz, title, pupil, started,
      handedIn: new Date().toISOString(), boxes }, null, 1);
  }

  // Wires the hand-in dialog of the page: every [data-action="results"]
  // opens it; the name is kept as it is typed.
  function attach({ storageKey, identity, family, title, boxCount, answer, verdict }) {
    const counts = tracker(storageKey, boxCount);
    const dialog = document.getElementById('results-dialog');
    const nameField = dialog.querySelector('[data-field="pupil"]');
    const said = document.getElementById('results-said');
    const submit = dialog.querySelector('[data-action="download-results"]');
    const submitText = submit.textContent;
    // The number of blank boxes the pupil chose to hand in as they are
    // (none yet); asked again when that number changes.
    let blanksAccepted = -1;
    const reset = () => {
      said.textContent = '';
      submit.textContent = submitText;
      blanksAccepted = -1;
    };
    nameField.value = counts.pupil();
    nameField.addEventListener('input', () => {
      counts.setPupil(nameField.value);
      nameField.removeAttribute('aria-invalid');
    });
    for (const opener of document.querySelectorAll('[data-action="results"]')) {
      opener.addEventListener('click', () => {
        reset();
        dialog.showModal();
        nameField.focus();
      });
    }
    dialog.querySelector('[data-action="close-results"]').addEventListener('click', () => dialog.close());
    dialog.querySelector('form').addEventListener('submit', (event) => {
      event.preventDefault();
      const pupil = nameField.value.trim();
      if (pupil === '') {
        nameField.setAttribute('aria-invalid', 'true');
        said.textContent = PageTexts.pupilMissing;
        nameField.focus();
        return;
      }
      let blanks = 0;
      for (let k = 1; k <= boxCount; k++) if (answer(k).trim() === '') blanks++;
      if (blanks > 0 && blanks !== blanksAccepted) {
        blanksAccepted = blanks;
        said.textContent = PageTexts.blanksLeft(blanks, boxCount);
        submit.textContent = PageTexts.handInAnyway;
        return;
      }
      const name = fileName(title, pupil);
      PageDom.download(name, new Blob([resultsJson({ identity, family, title, pupil, started: counts.started(), boxCount, answer,
        verdict, wrongTries: counts.wrongTries })], { type: 'application/json' }));
      said.textContent = PageTexts.handedIn(name);
    });
    return { judged: counts.judged };
  }

  return { attach, fileName, safePart, Format };
})();
