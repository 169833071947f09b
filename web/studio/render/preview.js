// The quiz as the exported page plays it: the page `mirvo export` would
// write, in a frame, made again a moment after the last edit, and only
// while the frame is in sight: the page of a quiz of a hundred photos is
// megabytes made in one go, so a preview nobody sees waits until it is
// scrolled to.
'use strict';
const StudioPreview = (() => {
  const { h } = StudioDom;
  const T = StudioTexts;
  // Long enough that typing a word makes one page, not one a letter.
  const settleMs = 700;

  function create(container) {
    const status = h('p', { class: 'hint', 'aria-live': 'polite' });
    const frame = h('iframe', { class: 'preview', title: T.previewFrame });
    container.append(h('h2', { text: T.previewTitle }), status, frame);
    let timer = 0;
    let url = null;
    let shown = null;    // { source, media } the frame plays
    let wanted = null;   // { doc, checked } it should play
    let inSight = false;

    const isShown = (w) => shown && shown.source === w.checked.source && shown.media === w.doc.media;
    function make() {
      timer = 0;
      if (!wanted || !inSight || isShown(wanted)) return;
      const { doc, checked } = wanted;
      const made = StudioBridge.page(doc);
      if (!made.html) return;
      if (url) URL.revokeObjectURL(url);
      url = URL.createObjectURL(new Blob([made.html], { type: 'text/html' }));
      frame.src = url;
      shown = { source: checked.source, media: doc.media };
    }
    function schedule() {
      clearTimeout(timer);
      timer = setTimeout(make, settleMs);
    }
    new IntersectionObserver((entries) => {
      inSight = entries[entries.length - 1].isIntersecting;
      if (inSight && wanted && !isShown(wanted)) schedule();
      else if (!inSight) clearTimeout(timer);
    }).observe(frame);

    return {
      update(doc, checked) {
        clearTimeout(timer);
        if (checked.report.errors > 0 || !checked.report.ok) {
          wanted = null;
          status.textContent = T.previewWaits;
          return;
        }
        status.textContent = doc.quiz.layout === 'video' ? T.previewVideo : T.previewUpToDate;
        wanted = { doc, checked };
        if (!isShown(wanted) && inSight) schedule();
      },
    };
  }

  return { create };
})();
