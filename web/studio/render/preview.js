// The quiz as the exported page plays it: the page `mirvo export` would
// write, in a frame, made again a moment after the last edit.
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
    let shownSource = null;
    let shownMedia = null;
    return {
      update(doc, checked) {
        clearTimeout(timer);
        if (checked.report.errors > 0 || !checked.report.ok) {
          status.textContent = T.previewWaits;
          return;
        }
        status.textContent = doc.quiz.layout === 'video' ? T.previewVideo : T.previewUpToDate;
        if (shownSource === checked.source && shownMedia === doc.media) return;
        timer = setTimeout(() => {
          const made = StudioBridge.page(doc);
          if (!made.html) return;
          if (url) URL.revokeObjectURL(url);
          url = URL.createObjectURL(new Blob([made.html], { type: 'text/html' }));
          frame.src = url;
          shownSource = checked.source;
          shownMedia = doc.media;
        }, settleMs);
      },
    };
  }

  return { create };
})();
