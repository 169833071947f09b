// What is opened becomes a quiz of the library, beside the others; a backup
// ("Tout enregistrer") brings back every quiz in it; a file of questions
// becomes new quizzes, the reader's notes kept with them.
'use strict';
const StudioOpened = (() => {
  const T = StudioTexts;
  const S = StudioSession;
  const { notice, refuse, why } = StudioStatus;
  let imports = null;

  async function openBackup(entries) {
    const docs = [];
    for (const { name, opened: r, results } of entries) {
      if (r.error !== undefined) return notice(T.openFailed(name, r.error));
      docs.push({ ...r, results });
    }
    try {
      const { added, kept } = await StudioLibrary.addAll(docs, StudioBridge.sourceText);
      StudioTabs.libraryChanged();
      await StudioLibraryScreen.show(true);
      notice(T.library.imported(added, kept));
    } catch (e) {
      refuse(T.storageRefused(why(e)));
    }
  }

  // Files chosen or dropped: a backup, a source (.zip, .toml and its
  // media, a folder) or a quiz executable.
  async function open(files) {
    if (!files || !files.length) return;
    const chosen = [...files];
    const list = chosen.map((f) => (f instanceof File ? f : f.file));
    if (list.length === 1 && list[0].name.toLowerCase().endsWith('.zip')) {
      const entries = StudioLibrary.backupEntries(new Uint8Array(await list[0].arrayBuffer()));
      if (entries) return openBackup(entries);
    }
    const r = await StudioOpening.read(chosen);
    if (r.bank) return imports.open(r.name, r.bank);
    if (r.error !== undefined) return notice(T.openFailed(r.name, r.error));
    await StudioSwitch.switchTo(null, r.doc, true);
    notice(T.opened(r.name) + (r.missing.length ? ' ' + T.missingMedia(r.missing) : ''));
  }

  function create() {
    imports = StudioImports.create(document.getElementById('imports'), {
      notice,
      async addQuizzes(list) {
        try {
          for (const { doc, imported } of list.slice(1)) {
            const id = await StudioLibrary.add(doc, false);
            await StudioStore.updateQuiz(id, () => ({ imported }));
          }
        } catch (e) {
          refuse(T.storageRefused(why(e)));
        }
        const [first] = list;
        await StudioSwitch.switchTo(null, first.doc, false);
        if (S.current) await StudioStore.updateQuiz(S.current, () => ({ imported: first.imported })).catch(() => {});
        imports.show(first.imported);
      },
      // The notes closed: no longer kept with the quiz (stored before they go).
      forget() {
        const id = S.current;
        return S.queue(() => id && StudioStore.updateQuiz(id, () => ({ imported: null }))
          .catch((e) => refuse(T.storageRefused(why(e)))));
      },
    });
  }

  return {
    create, open,
    // The notes of the quiz shown (none: nothing shown).
    showNotes: (imported) => imports.show(imported),
    redrawNotes: () => imports.redraw(),
  };
})();
