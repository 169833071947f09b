// The downloads: the quiz executable (32- or 64-bit), the page, the source
// (.zip), and for a learning platform the SCORM packages and the question
// bank files, each made by the authoring core from the document as `mirvo`
// makes it from the downloaded source. One that `mirvo` would refuse is
// disabled, and says why.
'use strict';
const StudioDownloads = (() => {
  const { h, uid } = StudioDom;
  const T = StudioTexts;
  // A zip made twice of the same source is the same file.
  const zipTime = new Date(2020, 0, 1, 12, 0, 0);
  // The pass mark is a whole percentage, as `mirvo export --mastery` takes it.
  const masteryPattern = /^\s*(\d{1,3})\s*$/;
  const masteryMax = 100;
  // Long enough that typing a word asks for the banks' notes once.
  const notesSettleMs = 700;

  // The pass mark a document keeps for its packages: { value } (null for
  // none) or { invalid }.
  function masteryOf(doc) {
    const text = typeof doc.mastery === 'string' ? doc.mastery : '';
    if (text.trim() === '') return { value: null };
    const m = masteryPattern.exec(text);
    return m && Number(m[1]) <= masteryMax ? { value: Number(m[1]) } : { invalid: true };
  }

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

  // The source .zip: the .toml and its media as the quiz stores them (a
  // phone's photo as the JPEG the player shows, a few dozen kilobytes; the
  // same quiz is built from it) or, with `originals`, as they were given.
  // A source with errors has no stored media yet: its media go as given.
  function sourceZip(doc, base, originals) {
    const files = { [`${base}.toml`]: new TextEncoder().encode(StudioBridge.sourceText(doc)) };
    const stored = originals ? null : StudioBridge.storedMedia(doc);
    for (const [name, bytes] of Object.entries(StudioState.usedMedia(doc))) files[name] = stored?.[name] || bytes;
    return fflate.zipSync(files, { level: 6, mtime: zipTime });
  }

  function create(container, ctx) {
    const why = h('p', { class: 'why', id: uid('w'), hidden: true });
    const videoWhy = h('p', { class: 'why', id: uid('w'), hidden: true, text: T.download.videoPage });
    const failed = h('p', { class: 'why error', role: 'alert', hidden: true });
    const masteryWhy = h('p', { class: 'why', id: uid('w'), hidden: true, text: T.download.masteryInvalid });
    const bankNotes = h('div', { class: 'hint bank-notes', id: uid('n'), dataset: { bankNotes: '' } });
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
      source: h('button', { type: 'button', dataset: { action: 'download-source' }, text: T.download.source,
        onClick: () => saveSource(false) }),
      sourceOriginals: h('button', { type: 'button', dataset: { action: 'download-source-originals' },
        text: T.download.sourceOriginals, onClick: () => saveSource(true) }),
    };
    function saveSource(originals) {
      const doc = ctx.doc();
      const base = safeName(doc.quiz.title);
      save(`${base}.zip`, sourceZip(doc, base, originals), 'application/zip');
      ctx.savedToFile(doc);
    }
    // For a learning platform: the page in a SCORM package, or the questions for its bank.
    const scorm = (version) => () => {
      const doc = ctx.doc();
      const mastery = masteryOf(doc);
      if (mastery.invalid) return fail(T.download.masteryInvalid);
      const r = StudioBridge.scorm(doc, version, mastery.value);
      if (!r.bytes) return fail(r.error || T.counts(r.report.errors, r.report.warnings));
      failed.hidden = true;
      save(`${safeName(doc.quiz.title)}-scorm${version.replace('.', '')}.zip`, r.bytes, 'application/zip');
    };
    const bank = (format, ending) => () => {
      const doc = ctx.doc();
      const r = StudioBridge.bank(doc, format);
      if (!r.bytes) return fail(T.counts(r.report.errors, r.report.warnings));
      failed.hidden = true;
      save(`${safeName(doc.quiz.title)}${ending}`, r.bytes, format === 'gift' ? 'text/plain' : 'application/xml');
    };
    buttons.scorm12 = h('button', { type: 'button', dataset: { action: 'download-scorm12' }, text: T.download.scorm12, onClick: scorm('1.2') });
    buttons.scorm2004 = h('button', { type: 'button', dataset: { action: 'download-scorm2004' }, text: T.download.scorm2004, onClick: scorm('2004') });
    buttons.gift = h('button', { type: 'button', dataset: { action: 'download-gift' }, text: T.download.gift, onClick: bank('gift', '.gift') });
    buttons.moodleXml = h('button', { type: 'button', dataset: { action: 'download-moodle-xml' }, text: T.download.moodleXml,
      onClick: bank('moodle-xml', '.xml') });
    // Kept with the quiz (undone and redone with it), not in its source:
    // `mirvo export` takes it as --mastery, a choice made for a package.
    const masteryHint = h('p', { class: 'field-note field-help', id: uid('h'), text: T.download.masteryHint });
    const mastery = h('input', { type: 'text', inputmode: 'numeric', id: uid('f'), size: 4, dataset: { field: 'mastery' },
      'aria-describedby': `${masteryHint.id} ${masteryWhy.id}`,
      onInput: (e) => ctx.apply('setMastery', [e.target.value], 'mastery') });
    const platformTitle = h('h3', { id: uid('t'), text: T.download.platformTitle });
    const platform = h('section', { class: 'platform', 'aria-labelledby': platformTitle.id }, platformTitle,
      h('p', { class: 'hint', text: T.download.platformHint }),
      h('div', { class: 'field' }, h('label', { for: mastery.id, text: T.download.mastery }), mastery, masteryHint),
      h('div', { class: 'download-list' }, buttons.scorm12, buttons.scorm2004, buttons.gift, buttons.moodleXml),
      masteryWhy, bankNotes);
    container.append(h('h2', { id: 'downloads-title', tabindex: '-1', text: T.downloadsTitle }),
      h('div', { class: 'download-list' }, buttons.exe, buttons.exe64, buttons.html, buttons.source, buttons.sourceOriginals),
      why, videoWhy, failed,
      h('p', { class: 'hint', text: T.download.exeHint }), h('p', { class: 'hint', text: T.download.sourceHint }),
      platform);
    for (const b of [buttons.exe, buttons.exe64, buttons.html]) b.setAttribute('aria-describedby', why.id);
    buttons.html.setAttribute('aria-describedby', `${why.id} ${videoWhy.id}`);
    for (const b of [buttons.scorm12, buttons.scorm2004]) b.setAttribute('aria-describedby', `${why.id} ${videoWhy.id} ${masteryWhy.id}`);
    for (const b of [buttons.gift, buttons.moodleXml]) b.setAttribute('aria-describedby', `${why.id} ${bankNotes.id}`);

    // What each bank format cannot carry, as `mirvo export --format` notes
    // it, asked for a moment after the last change.
    let notesTimer = 0;
    function showBankNotes(doc, blocked) {
      clearTimeout(notesTimer);
      if (blocked) {
        bankNotes.replaceChildren();
        return;
      }
      notesTimer = setTimeout(() => {
        if (ctx.doc() !== doc) return;
        const all = StudioBridge.bankNotes(doc).notes || {};
        const lines = [['gift', T.download.giftName], ['moodle-xml', T.download.moodleXmlName]].map(([format, name]) => {
          const notes = all[format] || [];
          return notes.length ? h('p', { dataset: { notesOf: format, count: String(notes.length) },
            text: T.download.bankNotes(name, notes) }) : null;
        });
        bankNotes.replaceChildren(...lines.filter(Boolean));
      }, notesSettleMs);
    }
    return {
      // The quiz shown from its keys while its media are read: nothing to
      // download until it has been checked with them.
      waiting() {
        for (const b of Object.values(buttons)) b.disabled = true;
        why.textContent = T.download.waitsForMedia;
        why.hidden = false;
      },
      update(doc, checked) {
        buttons.source.disabled = buttons.sourceOriginals.disabled = false;
        const errors = checked.report.errors;
        const blocked = errors > 0 || !checked.report.ok;
        why.hidden = !blocked;
        why.textContent = blocked ? T.download.blockedByErrors(Math.max(errors, 1)) : '';
        buttons.exe.disabled = buttons.exe64.disabled = blocked;
        const video = doc.quiz.layout === 'video';
        videoWhy.hidden = !video;
        buttons.html.disabled = blocked || video;
        StudioDom.show(mastery, doc.mastery);
        const masteryWrong = !!masteryOf(doc).invalid;
        masteryWhy.hidden = !masteryWrong;
        if (masteryWrong) mastery.setAttribute('aria-invalid', 'true');
        else mastery.removeAttribute('aria-invalid');
        buttons.scorm12.disabled = buttons.scorm2004.disabled = blocked || video || masteryWrong;
        buttons.gift.disabled = buttons.moodleXml.disabled = blocked;
        showBankNotes(doc, blocked);
      },
    };
  }

  return { create, safeName, saveFile: save, masteryOf };
})();
