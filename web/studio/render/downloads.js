// The downloads: the quiz executable (32- or 64-bit), the page and the
// source (.zip), each made by the authoring core from the document. One
// that errors prevent is disabled, and says why.
'use strict';
const StudioDownloads = (() => {
  const { h, uid } = StudioDom;
  const T = StudioTexts;
  // A zip made twice of the same source is the same file.
  const zipTime = new Date(2020, 0, 1, 12, 0, 0);

  // A file name from the title: what Windows and the other systems accept.
  function safeName(title) {
    const name = (typeof title === 'string' ? title : '')
      .replace(/[\\/:*?"<>|\u0000-\u001f\u007f]/g, ' ')
      .replace(/\s+/g, ' ')
      .trim()
      .replace(/[. ]+$/, '')
      .slice(0, 80)
      .trim();
    return /^(con|prn|aux|nul|com\d|lpt\d)$/i.test(name) || name === '' ? 'quiz' : name;
  }

  function save(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = h('a', { href: url, download: name, hidden: true });
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function sourceZip(doc, base) {
    const files = { [`${base}.toml`]: new TextEncoder().encode(StudioBridge.sourceText(doc)) };
    for (const [name, bytes] of Object.entries(StudioState.usedMedia(doc))) files[name] = bytes;
    return fflate.zipSync(files, { level: 6, mtime: zipTime });
  }

  function create(container, ctx) {
    const why = h('p', { class: 'why', id: uid('w'), hidden: true });
    const videoWhy = h('p', { class: 'why', id: uid('w'), hidden: true, text: T.download.videoPage });
    const failed = h('p', { class: 'why error', role: 'alert', hidden: true });
    const fail = (reason) => { failed.textContent = T.download.failed(reason); failed.hidden = false; };
    const exe = (arch) => () => {
      const doc = ctx.doc();
      const r = StudioBridge.build(doc, arch);
      if (!r.bytes) return fail(r.error || T.counts(r.report.errors, r.report.warnings));
      failed.hidden = true;
      save(`${safeName(doc.quiz.title)}${arch === 64 ? '-64' : ''}.exe`, r.bytes, 'application/vnd.microsoft.portable-executable');
    };
    const buttons = {
      exe: h('button', { type: 'button', class: 'primary', dataset: { action: 'download-exe' }, text: T.download.exe, onClick: exe(32) }),
      exe64: h('button', { type: 'button', dataset: { action: 'download-exe64' }, text: T.download.exe64, onClick: exe(64) }),
      html: h('button', { type: 'button', dataset: { action: 'download-html' }, text: T.download.html, onClick: () => {
        const doc = ctx.doc();
        const r = StudioBridge.page(doc);
        if (!r.html) return fail(T.counts(r.report.errors, r.report.warnings));
        failed.hidden = true;
        save(`${safeName(doc.quiz.title)}.html`, new TextEncoder().encode(r.html), 'text/html');
      } }),
      source: h('button', { type: 'button', dataset: { action: 'download-source' }, text: T.download.source, onClick: () => {
        const doc = ctx.doc();
        const base = safeName(doc.quiz.title);
        save(`${base}.zip`, sourceZip(doc, base), 'application/zip');
        ctx.savedToFile(doc);
      } }),
    };
    container.append(h('h2', { id: 'downloads-title', tabindex: '-1', text: T.downloadsTitle }),
      h('div', { class: 'download-list' }, buttons.exe, buttons.exe64, buttons.html, buttons.source),
      why, videoWhy, failed,
      h('p', { class: 'hint', text: T.download.exeHint }), h('p', { class: 'hint', text: T.download.sourceHint }));
    for (const b of [buttons.exe, buttons.exe64, buttons.html]) b.setAttribute('aria-describedby', why.id);
    buttons.html.setAttribute('aria-describedby', `${why.id} ${videoWhy.id}`);
    return {
      // The quiz shown from its keys while its media are read: nothing to
      // download until it has been checked with them.
      waiting() {
        for (const b of Object.values(buttons)) b.disabled = true;
        why.textContent = T.download.waitsForMedia;
        why.hidden = false;
      },
      update(doc, checked) {
        buttons.source.disabled = false;
        const errors = checked.report.errors;
        const blocked = errors > 0 || !checked.report.ok;
        why.hidden = !blocked;
        why.textContent = blocked ? T.download.blockedByErrors(Math.max(errors, 1)) : '';
        buttons.exe.disabled = buttons.exe64.disabled = blocked;
        const video = doc.quiz.layout === 'video';
        videoWhy.hidden = !video;
        buttons.html.disabled = blocked || video;
      },
    };
  }

  return { create, safeName, sourceZip, saveFile: save };
})();
