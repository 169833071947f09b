// The lines above the editor that say how the work is kept: a notice of
// what was just done, and the storage line (a refused store, said at once
// and kept in sight, or the browser's storage nearly full).
'use strict';
const StudioStatus = (() => {
  const T = StudioTexts;
  const $ = (id) => document.getElementById(id);
  let refused = false;
  let roomShort = null;

  const why = (e) => (e && e.message ? e.message : String(e));
  const notice = (text) => { $('notice').textContent = text; };

  function showRoom() {
    $('storage').textContent = roomShort || '';
    $('storage').hidden = !roomShort;
  }
  // A store the browser refused: the work stays in the page, and this says so.
  function refuse(text) {
    refused = true;
    $('storage').textContent = text;
    $('storage').hidden = false;
  }
  // A store that went through after a refusal.
  function stored() {
    if (!refused) return;
    refused = false;
    showRoom();
  }
  // Room left: a warning before the browser's quota is reached, kept in
  // sight (under a refusal, if one comes) until there is room again.
  async function checkRoom() {
    const u = await StudioLibrary.usage().catch(() => null);
    roomShort = u?.nearlyFull ? T.library.nearlyFull(u.usage, u.quota) : null;
    if (!refused) showRoom();
  }

  // How far a long step is (the photos of a quiz opened for the first
  // time being prepared); null when it is over.
  function progress(text) {
    $('progress').textContent = text || '';
    $('progress').hidden = !text;
  }

  return { notice, refuse, stored, checkRoom, progress, why };
})();
