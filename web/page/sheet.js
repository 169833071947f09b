// The answer sheet as a file: downloaded (F2, "Télécharger les réponses")
// under the page's own name, and loaded back. The engine says whether the
// bytes are a sheet of this quiz; a sheet replaces answers only when the
// pupil says so, and a load can be undone until the next answer is typed.
'use strict';
const PageSheet = (() => {
  // "quiz.html" saves "quiz.txt", as the player names its sheet after itself.
  function sheetName() {
    const file = decodeURIComponent(location.pathname.split('/').pop() || '');
    const stem = file.replace(/\.[^.]*$/, '');
    return (stem || 'mirvo') + '.txt';
  }

  // restore(bytes) fills and judges every box from a sheet; filled() counts
  // the boxes that hold something; announce(text) says it aloud.
  function attach({ engine, boxCount, filled, restore, announce }) {
    const loadButton = document.getElementById('load-button');
    const outcome = document.getElementById('load-outcome');
    const outcomeText = document.getElementById('load-outcome-text');
    const undoButton = document.getElementById('load-undo');
    const dialog = document.getElementById('load-dialog');
    undoButton.textContent = PageTexts.undo;
    undoButton.setAttribute('aria-label', PageTexts.undoLabel);
    document.getElementById('load-dialog-title').textContent = PageTexts.replaceTitle;
    document.getElementById('load-keep').textContent = PageTexts.keep;
    document.getElementById('load-replace').textContent = PageTexts.replace;
    let beforeLoad = null; // the sheet the last load replaced, while it may be undone

    function download() {
      PageDom.download(sheetName(), new Blob([engine.sheet()], { type: 'application/octet-stream' }));
    }
    function tell(text, spoken, undoable) {
      outcomeText.textContent = text;
      undoButton.hidden = !undoable;
      outcome.hidden = false;
      announce(spoken);
    }
    function forgetUndo() {
      if (beforeLoad === null) return;
      beforeLoad = null;
      undoButton.hidden = true;
    }
    function replaceAnswers(bytes) {
      beforeLoad = engine.sheet();
      restore(bytes);
      const text = PageTexts.loaded(filled(), boxCount);
      tell(text, PageTexts.withScore(text, engine.score()), true);
    }
    function refusal(check) {
      switch (check.verdict) {
        case 'empty': return PageTexts.notSheet.empty;
        case 'tooManyLines': return PageTexts.notSheet.tooManyLines(check.lines, boxCount);
        default: return PageTexts.notSheet.notText;
      }
    }
    function offer(bytes) {
      const check = engine.checkSheet(bytes);
      // A line naming a choice its question lacks: the sheet is of another
      // quiz, or was changed by hand; nothing of it is taken.
      const notTaken = check.verdict === 'sheet' ? engine.firstLineNotTaken(bytes) : 0;
      if (check.verdict !== 'sheet' || notTaken > 0) {
        const text = (notTaken > 0 ? PageTexts.notSheet.noChoice(notTaken) : refusal(check)) + ' ' + PageTexts.unchanged;
        tell(text, text, false);
        return;
      }
      const current = filled();
      // Nothing to lose: no question to ask (the load can still be undone).
      if (current === 0) {
        replaceAnswers(bytes);
        return;
      }
      document.getElementById('load-dialog-text').textContent =
        PageTexts.replaceQuestion(check.answers, boxCount, current);
      dialog.returnValue = '';
      dialog.onclose = () => {
        if (dialog.returnValue === 'replace') {
          // A box the focus comes back to is judged on leaving it, before
          // the load is told, not after.
          loadButton.focus();
          replaceAnswers(bytes);
          undoButton.focus();
        } else {
          tell(PageTexts.unchanged, PageTexts.unchanged, false);
        }
      };
      dialog.showModal();
    }

    document.getElementById('save').addEventListener('click', download);
    undoButton.addEventListener('click', () => {
      if (beforeLoad === null) return;
      const sheet = beforeLoad;
      beforeLoad = null;
      restore(sheet);
      tell(PageTexts.undone, PageTexts.withScore(PageTexts.undone, engine.score()), false);
      loadButton.focus();
    });
    loadButton.addEventListener('click', () => document.getElementById('load').click());
    document.getElementById('load').addEventListener('change', (event) => {
      const file = event.target.files && event.target.files[0];
      if (!file) return;
      file.arrayBuffer().then((buffer) => offer(new Uint8Array(buffer))).catch(() => {
        tell(PageTexts.unreadable, PageTexts.unreadable, false);
      }).finally(() => {
        event.target.value = '';
      });
    });

    return { download, forgetUndo };
  }

  return { attach };
})();
