// The score and code in the header, and once every box holds an answer, the
// finish: the score, the code and a link to each question not yet right.
'use strict';
const PageScore = (() => {
  const { element } = PageDom;

  // shown: the question records in the order they are shown; name(q) what
  // a link to q says; focus(k) takes the pupil to box k.
  function create(engine, shown, name, focus, boxId) {
    const scoreOut = document.getElementById('score');
    const codeOut = document.getElementById('code');
    const finish = document.getElementById('finish');
    const finishList = document.getElementById('finish-todo');

    function linkTo([q, k]) {
      const link = element('a', '', name(q));
      link.href = '#' + boxId(k);
      link.addEventListener('click', (event) => {
        event.preventDefault();
        focus(k);
      });
      const item = element('li');
      item.append(link);
      return item;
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
      for (const q of shown) {
        if (engine.questionRight(q.position)) continue;
        const last = q.boxes[q.boxes.length - 1];
        todo.push([q, q.boxes.find((k) => k === last || engine.toneOf(k) !== 'right')]);
      }
      // Left as it is when nothing changed: leaving a box for one of these
      // links judges it, and the link must still be there to be followed.
      const listed = todo.map(([q, k]) => q.position + ',' + k).join(' ');
      if (finishList.dataset.listed !== listed) {
        finishList.dataset.listed = listed;
        finishList.replaceChildren(...todo.map(linkTo));
      }
      document.getElementById('finish-todo-title').hidden = todo.length === 0;
      document.getElementById('finish-all-right').hidden = todo.length !== 0;
      return true;
    }

    // Gives whether every box holds an answer.
    function show() {
      scoreOut.textContent = engine.score();
      const code = engine.code();
      codeOut.textContent = code;
      // No "Code :" while there is no code to show.
      document.querySelector('.code-line').hidden = code.trim() === '';
      return showFinish();
    }

    return { show, finished: () => !finish.hidden };
  }

  return { create };
})();
