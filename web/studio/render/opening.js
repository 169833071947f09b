// Opening a quiz: a source .zip, a .toml with its media files (several files
// or a folder at once), any quiz executable, read as `mirvo inspect`
// reads it, or a file of questions for `mirvo import`'s readers (GIFT,
// question-bank XML, CSV, TSV, flashcard text); by the open button or by
// dropping on the page.
'use strict';
const StudioOpening = (() => {
  const T = StudioTexts;

  const lower = (name) => name.toLowerCase();
  // The names `mirvo import` reads by their ending (.txt: GIFT or flashcards).
  const bankEndings = ['.gift', '.txt', '.xml', '.csv', '.tsv', '.tab'];
  const isBank = (name) => bankEndings.some((e) => lower(name).endsWith(e));
  const baseName = (path) => path.slice(path.lastIndexOf('/') + 1);

  // The media a document names, found among `files` ({ path: bytes }): under
  // its name beside the source, else by its file name alone.
  function attachMedia(doc, files, folder) {
    const media = {};
    const missing = [];
    const paths = Object.keys(files);
    for (const q of doc.questions) {
      for (const key of ['media', 'answer_picture']) {
        const name = q[key];
        if (typeof name !== 'string' || name === '' || media[name]) continue;
        const found = paths.find((p) => p === folder + name) || paths.find((p) => p.endsWith('/' + name)) ||
          paths.find((p) => baseName(p) === baseName(name));
        if (found) media[name] = files[found];
        else missing.push(name);
      }
    }
    return { doc: { ...doc, media }, missing: [...new Set(missing)] };
  }

  // The comment atop an opened source stays atop it (an imported quiz's
  // says where it came from), so a backup opened again is the same quiz.
  function fromSource(text, files, folder) {
    const read = StudioBridge.readSource(text);
    if (read.error !== undefined) return { error: read.error };
    const note = read.doc.note || undefined;
    return attachMedia({ quiz: read.doc.quiz, questions: read.doc.questions, media: {}, note }, files, folder);
  }

  // What a zip may unpack to: a quiz's pictures and clips hardly compress,
  // so a zip that says it holds far more than its own bytes is a trap (a few
  // megabytes unpacking to gigabytes held the tab for seconds) or damaged.
  const UnpackedFloorBytes = 256 << 20;
  const UnpackedPerZipByte = 4;

  // A zip's entries { path: bytes }, or { error } before anything is
  // unpacked when the sizes it declares add up to too much. `keep(entry)`
  // chooses entries by { name, originalSize } (all by default).
  function unzip(bytes, keep = () => true) {
    let declared = 0;
    try {
      fflate.unzipSync(bytes, { filter: (f) => { if (keep(f)) declared += f.originalSize; return false; } });
    } catch (e) {
      return { error: String(e.message || e) };
    }
    const limit = Math.max(UnpackedFloorBytes, UnpackedPerZipByte * bytes.length);
    if (declared > limit) return { error: T.zipTooLarge(declared) };
    try {
      return { entries: fflate.unzipSync(bytes, { filter: keep }) };
    } catch (e) {
      return { error: String(e.message || e) };
    }
  }

  function fromZip(bytes) {
    const { entries, error } = unzip(bytes);
    if (error !== undefined) return { error };
    const tomls = Object.keys(entries).filter((p) => lower(p).endsWith('.toml'))
      .sort((a, b) => a.split('/').length - b.split('/').length);
    if (!tomls.length) return { error: T.noSourceInZip };
    const folder = tomls[0].slice(0, tomls[0].lastIndexOf('/') + 1);
    return fromSource(new TextDecoder().decode(entries[tomls[0]]), entries, folder);
  }

  function fromExecutable(bytes) {
    const read = StudioBridge.inspect(bytes);
    if (read.error !== undefined) return { error: read.error };
    const files = {};
    for (const m of read.media) files[m.name] = m.bytes;
    return fromSource(read.source, files, '');
  }

  const bytesOf = async (file) => new Uint8Array(await file.arrayBuffer());

  // A file of questions and the files beside it (a spreadsheet's pictures),
  // by their path from its folder: { name, bank: { bytes, files } }.
  async function bankOf(bank, list) {
    const folder = bank.path.slice(0, bank.path.lastIndexOf('/') + 1);
    const files = {};
    for (const f of list) {
      if (f !== bank && f.path.startsWith(folder)) files[f.path.slice(folder.length)] = await bytesOf(f.file);
    }
    return { name: bank.file.name, bank: { bytes: await bytesOf(bank.file), files } };
  }

  // { doc, missing, name } or { error, name } for what was chosen or
  // dropped: Files, or { file, path } for the files of a dropped folder;
  // { name, bank } for a file of questions (and anything that is no quiz,
  // for the readers to say what it is).
  async function read(chosen) {
    const list = [...chosen].map((f) => (f instanceof File ? { file: f, path: f.webkitRelativePath || f.name } : f));
    const ending = (suffix) => list.find((f) => lower(f.file.name).endsWith(suffix));
    const zip = ending('.zip');
    const toml = ending('.toml');
    const exe = ending('.exe');
    if (toml) {
      const files = {};
      for (const f of list) if (f !== toml) files[f.path] = await bytesOf(f.file);
      const folder = toml.path.slice(0, toml.path.lastIndexOf('/') + 1);
      return { name: toml.file.name, ...fromSource(await toml.file.text(), files, folder) };
    }
    if (zip) return { name: zip.file.name, ...fromZip(await bytesOf(zip.file)) };
    const bank = list.find((f) => isBank(f.file.name));
    if (bank && !exe) return bankOf(bank, list);
    if (exe || list.length === 1) {
      const { file } = exe || list[0];
      const r = fromExecutable(await bytesOf(file));
      if (r.error !== undefined && !exe) return bankOf(list[0], list);
      return { name: file.name, ...r };
    }
    return { name: list[0]?.file.name || '', error: T.unknownFile };
  }

  // What was dropped: its files, and every file inside a dropped folder
  // with its path. The entries are taken at once, while the drop lasts.
  async function dropped(transfer) {
    const entries = [...transfer.items].map((item) => item.webkitGetAsEntry?.()).filter(Boolean);
    if (!entries.some((e) => e.isDirectory)) return [...transfer.files];
    const out = [];
    async function walk(entry, prefix) {
      if (entry.isFile) {
        const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
        out.push({ file, path: prefix + file.name });
        return;
      }
      const reader = entry.createReader();
      for (;;) {
        const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
        if (!batch.length) break;
        for (const e of batch) await walk(e, `${prefix}${entry.name}/`);
      }
    }
    for (const e of entries) await walk(e, '');
    return out;
  }

  return { read, dropped, fromZip, fromSource, unzip };

})();
