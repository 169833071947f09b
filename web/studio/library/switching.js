// Which quiz of the library this tab shows, and whether it edits it: a
// quiz another tab edits is shown read-only and follows that tab's stored
// changes; "Modifier ici" moves editing here, and the other tab then says
// it is read-only, and why.
'use strict';
const StudioSwitch = (() => {
  const { h } = StudioDom;
  const T = StudioTexts;
  const S = StudioSession;
  const { notice, refuse, why } = StudioStatus;
  const $ = (id) => document.getElementById(id);

  // `reason`: which of T.readOnly's texts says why (kept to say it again in another language).
  let reason = null;
  let editHere = null;
  function setReadOnly(on, which) {
    S.readOnly = on;
    reason = on ? which : null;
    if (on) document.body.dataset.readonly = '';
    else delete document.body.dataset.readonly;
    $('readonly').hidden = !on;
    $('readonly-text').textContent = reason ? T.readOnly[reason] : '';
    $('editor-fields').disabled = on;
    StudioBar.showUndo();
  }

  // The pictures of the shown document prepared (kept in the browser, or
  // by the worker) and the document checked with them; edits made
  // meanwhile wait in the queue of changes.
  const prepareAndShow = () => StudioPictures.prepare(S.doc).then(() => StudioEditor.refresh());

  // Shows quiz `id` as stored (a read-only tab following the one that
  // edits it, or a tab that takes editing over): its keys read again, and
  // only the media this tab does not hold yet, whose pictures alone are
  // prepared; a keystroke in the other tab costs no photo here.
  async function showStored(id) {
    const opened = await StudioLibrary.reopen(id, S.doc.media);
    if (!opened || id !== S.current) return;
    S.reset(opened.doc, opened.record.inFile);
    if (opened.fresh.length) await StudioPictures.prepare(S.doc, opened.fresh);
    StudioEditor.refresh();
  }
  // The other tab's stored changes followed one after another; a burst of
  // them read once.
  let following = Promise.resolve();
  let followQueued = false;
  function follow(id) {
    if (!followQueued) {
      followQueued = true;
      // At start, after the kept media are read: they are not read twice.
      following = following.then(() => StudioStartup.mediaRead).then(() => {
        followQueued = false;
        return showStored(id);
      }).catch((e) => refuse(T.storageRefused(why(e))));
    }
    return following;
  }

  // This tab shows quiz `id` (or, with `id` null, `doc` made a new quiz
  // of the library); what it showed before is stored first. Nothing typed
  // while the switch is under way may land in the quiz being left: the
  // fields take no input until the next quiz is drawn. Its pictures are
  // prepared after, and the quiz checked once they are.
  async function switchTo(id, doc, docInFile) {
    $('editor-fields').disabled = true;
    try {
      await S.settled();
      await switchDocument(id, doc, docInFile);
    } finally {
      $('editor-fields').disabled = S.readOnly;
    }
  }
  async function switchDocument(id, doc, docInFile) {
    try {
      // A document just made a quiz is shown as it is: reading back what was
      // just stored (a class's photos) would only copy it again.
      let opened;
      if (!id) {
        id = await StudioLibrary.add(doc, docInFile);
        StudioTabs.libraryChanged();
        opened = { doc, record: { inFile: docInFile } };
      } else opened = await StudioLibrary.open(id);
      if (!opened) return;
      if (S.current && S.current !== id) await StudioTabs.release();
      // What was said was about the quiz left ("the quiz you were working
      // on is back"): the caller says what it did with the next one.
      if (S.current !== id) notice('');
      S.setCurrent(id);
      const mine = StudioTabs.holds(id) || await StudioTabs.claim(id);
      S.reset(opened.doc, opened.record.inFile);
      StudioOpened.showNotes(opened.record.imported);
      setReadOnly(!mine, mine ? null : 'here');
    } catch (e) {
      // Nothing kept: the document is shown, and stored when the browser takes it.
      refuse(T.storageRefused(why(e)));
      if (doc) {
        await StudioTabs.release();
        S.setCurrent(null);
        S.reset(doc, docInFile);
        setReadOnly(false);
      }
    }
    StudioLibraryScreen.hide();
    StudioEditor.drawKeys();
    S.queue(prepareAndShow);
  }

  function create() {
    editHere = h('button', { type: 'button', class: 'primary', dataset: { action: 'edit-here' },
      onClick: async () => {
        editHere.disabled = true;
        await StudioTabs.takeOver(S.current);
        editHere.disabled = false;
        await follow(S.current);
        setReadOnly(false);
        notice('');
        StudioEditor.focusField(0, 'title');
      } });
    $('readonly').append(editHere);

    StudioTabs.on('saved', (m) => {
      if (m.id === S.current && S.readOnly) follow(S.current);
      StudioLibraryScreen.redrawSoon();
    });
    StudioTabs.on('library', () => StudioLibraryScreen.redrawSoon());
    StudioTabs.on('collected', (m) => StudioStore.forget(m.hashes));
    // Another tab takes this quiz over: what is pending here is stored first.
    StudioTabs.on('take', async (m) => {
      if (m.id !== S.current || S.readOnly) return;
      setReadOnly(true, 'taken');
      await S.settled();
      await StudioTabs.release();
    });
    StudioTabs.on('lost', (m) => { if (m.id === S.current) setReadOnly(true, 'taken'); });
    StudioStore.onClosedByNewer(() => refuse(T.newerStudio));
  }

  // The read-only line's words in the language in use.
  function label() {
    editHere.textContent = T.readOnly.editHere;
    $('readonly-text').textContent = reason ? T.readOnly[reason] : '';
  }

  return { create, label, switchTo, setReadOnly };
})();
