// The pictures and clips come last in the page, so that the boxes take
// input while the browser is still reading them: their URLs are read once
// the whole page is, and whatever needs them waits until then.
'use strict';
const PageMedia = (() => {
  let media = null;
  const waiting = [];
  function read() {
    const holder = document.getElementById('mirvo-media');
    try {
      media = holder ? JSON.parse(holder.textContent || '{}') : {};
    } catch (e) {
      // A page cut short plays without its pictures and clips, as empty boxes.
      media = {};
    }
    for (const use of waiting.splice(0)) use();
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', read);
  else read();

  return {
    // Runs `use` once the media are read.
    whenRead(use) {
      if (media) use();
      else waiting.push(use);
    },
    // The data: URL of question `number`'s 'question' or 'answer' file; '' for none (or not read yet).
    url: (number, which) => (media && media[number] && media[number][which]) || '',
  };
})();
