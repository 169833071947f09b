// What is opened becomes a quiz of the library, beside the others; a backup
// ("Tout enregistrer") brings back every quiz in it.
'use strict';
const StudioOpened = (() => {
  const T = StudioTexts;
  const { notice, refuse, why } = StudioStatus;

  async function openBackup(entries) {
    const docs = [];
    for (const entry of entries) {
      const r = StudioOpening.fromZip(entry.bytes);
      if (r.error !== undefined) return notice(T.openFailed(entry.name, r.error));
      docs.push({ ...r, results: entry.results });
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
    const list = [...files].map((f) => (f instanceof File ? f : f.file));
    if (list.length === 1 && list[0].name.toLowerCase().endsWith('.zip')) {
      const entries = StudioLibrary.backupEntries(new Uint8Array(await list[0].arrayBuffer()));
      if (entries) return openBackup(entries);
    }
    const r = await StudioOpening.read(files);
    if (r.error !== undefined) return notice(T.openFailed(r.name, r.error));
    await StudioSwitch.switchTo(null, r.doc, true);
    notice(T.opened(r.name) + (r.missing.length ? ' ' + T.missingMedia(r.missing) : ''));
  }

  return { open };
})();
