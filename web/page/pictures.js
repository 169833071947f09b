// A picture quiz's pictures. Each takes its place at once, at the size the
// player fits it to (larger on a phone, as wide as the column allows), and
// gets its bytes only when it comes near the window: a page of many large
// photos decodes the few in view, not all of them, before the pupil can type.
// A picture (or its text card) lives on its question's record, q.picture.
'use strict';
const PagePictures = (() => {
  const { element } = PageDom;

  // sizes: the quiz's { number: { question: [w, h], answer: [w, h] } }.
  function create(engine, sizes) {
    const { Text } = engine;
    const byButton = new Map();  // the button around a picture -> its question

    function fit(q, size) {
      const picture = q.picture.img;
      const fitted = size && engine.fitPicture(size[0], size[1]);
      if (!fitted) {
        // Measured when its bytes arrive.
        if (size && size[0] === 0) return;
        missing(q);
        return;
      }
      picture.classList.remove('missing');
      picture.style.setProperty('--fit-share', String(fitted.width / Math.max(fitted.width, fitted.height)));
      picture.style.setProperty('--fit-ratio', fitted.width + ' / ' + fitted.height);
    }
    // A picture that does not decode leaves the empty box, as in the
    // player; an empty box says nothing, not even its alternative text.
    function missing(q) {
      q.picture.img.classList.add('missing');
      q.picture.img.alt = '';
      q.picture.button.disabled = true;
    }
    function show(q) {
      if (!q.picture.near) return;
      PageMedia.whenRead(() => {
        const url = PageMedia.url(q.number, q.picture.showing);
        if (url && q.picture.img.getAttribute('src') !== url) q.picture.img.src = url;
      });
    }
    function cameNear(q) {
      q.picture.near = true;
      show(q);
    }
    const nearWindow = 'IntersectionObserver' in window
      ? new IntersectionObserver((entries) => {
        for (const entry of entries) {
          if (!entry.isIntersecting) continue;
          nearWindow.unobserve(entry.target);
          cameNear(byButton.get(entry.target));
        }
      }, { rootMargin: '100% 0px' })
      : { observe: (target) => cameNear(byButton.get(target)), unobserve: () => {} };

    // The enlarged picture: Escape, a tap anywhere or its button closes it,
    // and the focus goes back to the picture that opened it.
    const zoom = document.getElementById('zoom');
    const zoomPicture = document.getElementById('zoom-picture');
    let zoomedFrom = null;
    function openZoom(q) {
      const picture = q.picture.img;
      if (!picture.getAttribute('src') || typeof zoom.showModal !== 'function') return;
      zoomPicture.src = picture.getAttribute('src');
      zoomPicture.alt = picture.alt;
      zoom.setAttribute('aria-label', picture.alt || PageTexts.zoomLabel);
      zoomedFrom = q.picture.button;
      zoom.showModal();
    }
    zoom.addEventListener('click', () => zoom.close());
    zoom.addEventListener('close', () => {
      zoomPicture.removeAttribute('src');
      if (zoomedFrom) zoomedFrom.focus();
      zoomedFrom = null;
    });

    // The frame of question q: its picture, or its text in the picture's
    // place when it has a text and no picture, until a full success brings
    // its answer picture.
    function frame(q) {
      const holder = element('div', 'picture-frame');
      const picture = element('img', 'picture');
      picture.alt = engine.text(Text.pictureAlt, q.position) || PageTexts.pictureAlt(q.shown);
      picture.decoding = 'async';
      const button = element('button', 'picture-button');
      q.picture = { img: picture, button, card: null, showing: 'question', near: false };
      picture.addEventListener('load', () => {
        if (!picture.style.getPropertyValue('--fit-share')) fit(q, [picture.naturalWidth, picture.naturalHeight]);
      });
      picture.addEventListener('error', () => missing(q));
      button.type = 'button';
      button.append(element('span', 'visually-hidden', PageTexts.enlarge), picture);
      button.addEventListener('click', () => openZoom(q));
      byButton.set(button, q);
      holder.append(button);
      const size = sizes[q.number] && sizes[q.number].question;
      if (engine.textCard(q.position, Boolean(size))) {
        const card = element('p', 'text-card', engine.text(Text.question, q.position));
        card.id = 'text-card-' + q.number;
        button.hidden = true;
        q.picture.card = card;
        holder.append(card);
      } else if (size) {
        fit(q, size);
        nearWindow.observe(button);
      } else {
        missing(q);
      }
      return holder;
    }

    // A full success shows the answer picture in the question's place, once.
    function showAnswer(q) {
      const size = sizes[q.number] && sizes[q.number].answer;
      if (!size || !q.picture || q.picture.showing === 'answer') return;
      const picture = q.picture.img;
      q.picture.showing = 'answer';
      picture.removeAttribute('src');
      picture.style.removeProperty('--fit-share');
      picture.alt = engine.text(Text.answerPictureAlt, q.position) || PageTexts.answerPictureAlt(q.shown);
      q.picture.button.disabled = false;
      q.picture.button.hidden = false;
      if (q.picture.card) q.picture.card.hidden = true;
      fit(q, size);
      if (q.picture.near) show(q);
      else nearWindow.observe(q.picture.button);
    }

    return { frame, showAnswer };
  }

  return { create };
})();
