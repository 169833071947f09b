// Opening a quiz: a source .zip, a .toml with its media files (several files
// or a folder at once), or any quiz executable, read as `mirvo inspect`
// reads it; by the open button or by dropping on the page.
'use strict';
const StudioOpening = (() => {
  const T = StudioTexts;

  const lower = (name) => name.toLowerCase();
  const baseName = (path) => path.slice(path.lastIndexOf('/') + 1);
  const pathOf = (file) => file.webkitRelativePath || file.name;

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

  // { doc, missing, name } or { error, name } for what was chosen or dropped.
  async function read(fileList) {
    const list = [...fileList];
    const zip = list.find((f) => lower(f.name).endsWith('.zip'));
    const toml = list.find((f) => lower(f.name).endsWith('.toml'));
    const exe = list.find((f) => lower(f.name).endsWith('.exe'));
    if (toml) {
      const files = {};
      for (const f of list) if (f !== toml) files[pathOf(f)] = await bytesOf(f);
      const at = pathOf(toml);
      return { name: toml.name, ...fromSource(await toml.text(), files, at.slice(0, at.lastIndexOf('/') + 1)) };
    }
    if (zip) return { name: zip.name, ...fromZip(await bytesOf(zip)) };
    if (exe || list.length === 1) {
      const file = exe || list[0];
      const r = fromExecutable(await bytesOf(file));
      return { name: file.name, ...(r.error !== undefined && !exe ? { error: T.unknownFile } : r) };
    }
    return { name: list[0]?.name || '', error: T.unknownFile };
  }

  return { read };
})();
