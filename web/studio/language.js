// The studio's language: French or English, the browser's at first (French
// where it prefers French to English, English otherwise), then the one
// chosen with the switch, kept in this browser. `<html lang>` follows it,
// and the authoring core is asked for its messages in it when it can give
// them. What pupils see is not the studio's: it stays French.
'use strict';
const StudioLanguage = (() => {
  const storageKey = 'mirvo-studio-language';
  const T = StudioTexts;

  // The first of the browser's languages the studio has; English when none.
  function preferred(languages) {
    for (const tag of languages || []) {
      const code = String(tag).toLowerCase().split('-')[0];
      if (T.languages.includes(code)) return code;
    }
    return 'en';
  }

  function stored() {
    try {
      const code = localStorage.getItem(storageKey);
      return T.languages.includes(code) ? code : null;
    } catch {
      return null;  // storage refused: the browser's language each time
    }
  }

  function apply(code) {
    T.use(code);
    document.documentElement.lang = T.language;
    // The core's own messages (problems, import and export notes) in the
    // same language, from a core that has them in both.
    if (typeof StudioBridge.setLanguage === 'function') StudioBridge.setLanguage(T.language);
  }

  // The language kept, else the browser's; applied before anything is drawn.
  function start() {
    apply(stored() || preferred(navigator.languages?.length ? navigator.languages : [navigator.language]));
  }

  function choose(code) {
    apply(code);
    try { localStorage.setItem(storageKey, T.language); } catch { /* chosen for this page only */ }
  }

  // The switch: each language named in itself. `onChange(code)` redraws.
  function switcher(onChange) {
    const select = StudioDom.h('select', { class: 'language', dataset: { action: 'language' },
      onChange: (e) => { choose(e.target.value); onChange(T.language); } });
    for (const code of T.languages) select.append(StudioDom.h('option', { value: code, lang: code, text: T.names[code] }));
    const label = () => {
      select.value = T.language;
      select.setAttribute('aria-label', T.languageSwitch.label);
      select.title = T.languageSwitch.label;
    };
    label();
    return { element: select, label };
  }

  // Where the focus is, as a place that survives the studio being drawn
  // again: the n-th control of its part of the page (the same document
  // draws the same controls in the same order).
  const focusable = 'button, input, select, textarea, a[href], [tabindex]';
  const parts = ['bar-actions', 'imports', 'settings', 'questions', 'problems', 'downloads', 'preview', 'results', 'library']
    .map((id) => `#${id}`).join(', ');
  function focusPlace() {
    const active = document.activeElement;
    const section = active?.closest(parts);
    if (!section) return null;
    return { id: section.id, index: [...section.querySelectorAll(focusable)].indexOf(active) };
  }
  function restoreFocus(place) {
    if (!place) return;
    const section = document.getElementById(place.id);
    const target = section && (place.index >= 0 ? section.querySelectorAll(focusable)[place.index] : section);
    if (target && target !== document.activeElement) target.focus();
  }

  return { start, preferred, switcher, focusPlace, restoreFocus };
})();
