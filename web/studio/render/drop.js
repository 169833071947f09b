// Files dropped anywhere but on a media field: opened as a quiz, or added
// to the class's results when those are shown. "Déposez ici…" covers the
// page while files are dragged over it.
'use strict';
const StudioDrop = (() => {
  function create() {
    const drop = document.getElementById('drop');
    let depth = 0;
    const hasFiles = (e) => e.dataTransfer && [...e.dataTransfer.types].includes('Files');
    document.addEventListener('dragenter', (e) => { if (hasFiles(e)) { depth++; drop.hidden = false; } });
    document.addEventListener('dragleave', () => { if (--depth <= 0) { depth = 0; drop.hidden = true; } });
    document.addEventListener('dragover', (e) => { if (hasFiles(e)) e.preventDefault(); });
    // Before any field takes the drop (a media field keeps it to itself): the
    // overlay goes whatever was dropped on.
    document.addEventListener('drop', () => {
      depth = 0;
      drop.hidden = true;
    }, true);
    document.addEventListener('drop', (e) => {
      if (!hasFiles(e)) return;
      e.preventDefault();
      const results = !document.getElementById('results').hidden;
      StudioOpening.dropped(e.dataTransfer).then(results ? StudioEditor.results.add : StudioOpened.open);
    });
  }
  // "Déposez ici…" in the language in use.
  const label = () => { document.getElementById('drop').textContent = StudioTexts.dropHere; };
  return { create, label };
})();
