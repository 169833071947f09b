// The clips of a sound or film quiz: one plays at a time, from its start.
'use strict';
const PageClips = (() => {
  const { element } = PageDom;

  function create(films) {
    let playing = null;
    function stop() {
      if (!playing) return;
      playing.pause();
      playing.currentTime = 0;
      playing = null;
    }
    function play(q) {
      const url = PageMedia.url(q.number, 'question');
      stop();
      if (!url) return;
      const player = films ? q.film : document.getElementById('clip');
      if (player.src !== url) player.src = url;
      playing = player;
      player.currentTime = 0;
      player.play().catch(() => {});
    }
    // The film's place in a cell, on its question's record.
    function film(q) {
      q.film = element('video', 'film');
      q.film.setAttribute('playsinline', '');
      q.film.preload = 'none';
      return q.film;
    }
    function buttons(q) {
      const start = element('button', 'media play', PageTexts.playMark);
      start.type = 'button';
      start.setAttribute('aria-label', PageTexts.play(films, q.number));
      start.addEventListener('click', () => play(q));
      const end = element('button', 'media stop', PageTexts.stopMark);
      end.type = 'button';
      end.setAttribute('aria-label', PageTexts.stop);
      end.addEventListener('click', stop);
      const group = element('span', 'media-buttons');
      group.append(start, end);
      return group;
    }
    return { film, buttons };
  }

  return { create };
})();
