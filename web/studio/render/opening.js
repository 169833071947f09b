// Opening a quiz: a source .zip, a .toml with its media files (several files
// or a folder at once), or any quiz executable, read as `mirvo inspect`
// reads it; by the open button or by dropping on the page.
'use strict';
const StudioOpening = (() => {
  const T = StudioTexts;

  const lower = (name) => name.toLowerCase();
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

  function fromSource(text, files, folder) {
    const read = StudioBridge.readSource(text);
    if (read.error !== undefined) return { error: read.error };
    return attachMedia({ quiz: read.doc.quiz, questions: read.doc.questions, media: {} }, files, folder);
  }

  function fromZip(bytes) {
    let entries;
    try {
      entries = fflate.unzipSync(bytes);
    } catch (e) {
      return { error: String(e.message || e) };
    }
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

  // { doc, missing, name } or { error, name } for what was chosen or
  // dropped: Files, or { file, path } for the files of a dropped folder.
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
    if (exe || list.length === 1) {
      const { file } = exe || list[0];
      const r = fromExecutable(await bytesOf(file));
      return { name: file.name, ...(r.error !== undefined && !exe ? { error: T.unknownFile } : r) };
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

  return { read, dropped, fromZip };

})();
