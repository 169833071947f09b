// This browser's copy of the answers, kept at every change so that a reload
// or the next day starts where the pupil was. A learning platform's copy,
// when there is one, comes first: it follows the pupil from one computer to
// another.
'use strict';
const PageResume = (() => {
  // Answers are kept per quiz: a hash of what the quiz's resources hold,
  // but for the pictures' texts, which change no answer.
  function storageKey(patches, pictureTexts) {
    let h = 0x811c9dc5;
    const all = Object.keys(patches).filter((k) => k !== pictureTexts).sort()
      .map((k) => k + ':' + patches[k]).join('|');
    for (let i = 0; i < all.length; i++) h = Math.imul(h ^ all.charCodeAt(i), 0x01000193) >>> 0;
    return 'mirvo:' + h.toString(16);
  }

  // The sheet's bytes, one character each.
  function keep(key, bytes) {
    let latin1 = '';
    for (let i = 0; i < bytes.length; i++) latin1 += String.fromCharCode(bytes[i]);
    try {
      localStorage.setItem(key, latin1);
    } catch (e) {
      // Private windows and full storage only lose the keeping.
    }
  }

  // The sheet to start from, or null. A browser that blocks storage (a
  // sandboxed frame, site data refused) throws on reading it: the page then
  // starts with no kept answers.
  function sheetToResume(key, platform) {
    const fromPlatform = platform.sheetToResume();
    if (fromPlatform) return fromPlatform;
    let kept = null;
    try {
      kept = localStorage.getItem(key);
    } catch (e) {
      kept = null;
    }
    if (kept === null) return null;
    const bytes = new Uint8Array(kept.length);
    for (let i = 0; i < kept.length; i++) bytes[i] = kept.charCodeAt(i) & 0xff;
    return bytes;
  }

  return { storageKey, keep, sheetToResume };
})();
