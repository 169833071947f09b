// The one door to the authoring core (WebAssembly): the studio's document is
// written as a source, checked, built into quiz executables and pages, and
// opened sources and executables are read, all by the very C++ `mirvo`
// runs. Nothing here decides what a quiz may say.
'use strict';
const StudioBridge = (() => {
  let api = null;
  let mediaGiven = null;  // the media object the core holds, to hand it over only when it changed
  const carried = {};     // the players and the page, unpacked on first use

  async function start() {
    api = MirvoAuthoringApi.wrap(await MirvoAuthoring(MirvoAuthoringApi.moduleWith(pako)));
    StudioState.setMaxQuestions(api.maxQuestions());
    StudioKinds.setLimits(api.choiceLimits());
  }

  function giveMedia(media) {
    if (media === mediaGiven) return;
    api.setMedia(media);
    mediaGiven = media;
  }

  // Pictures the core prepared another time from the bytes now under these
  // names ({ name, ...what preparedPictures gave }), handed back so that
  // the next check does not decode them again.
  function givePictures(doc, pictures) {
    giveMedia(doc.media);
    for (const p of pictures) api.addPrepared(p);
  }
  // The media the core holds now (the object last given).
  const givenMedia = () => mediaGiven;
  // The pictures the core prepared from the media it holds (those `wanted` keeps).
  const preparedPictures = (wanted) => api.preparedPictures(wanted).map((p) => ({ ...p, version: api.preparedVersion() }));
  const preparedVersion = () => api.preparedVersion();
  const picturesDecoded = () => api.picturesDecoded();
  // Whether the player shows a question's own text in `layout` (the source's
  // word), the question having a picture or not; null for a word the core
  // does not know.
  const questionTextShown = (layout, hasPicture) => api.questionTextShown(layout, hasPicture);

  // What `mirvo studio` put in, packed with zlib as base64.
  function carriedBytes(id) {
    if (!carried[id]) {
      const text = document.getElementById(id).textContent.trim();
      const binary = atob(text);
      const packed = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; i++) packed[i] = binary.charCodeAt(i);
      carried[id] = fflate.unzlibSync(packed);
    }
    return carried[id];
  }
  const player = (arch) => carriedBytes(arch === 64 ? 'mirvo-player64' : 'mirvo-player32');
  const pageTemplate = () => new TextDecoder().decode(carriedBytes('mirvo-page'));

  // 'fr' or 'en': the language the core's messages come in (French until told).
  const setLanguage = (code) => api.setLanguage(code);

  // The source text of a document, where each key landed, and `mirvo check`'s report.
  function check(doc) {
    const written = api.writeDocument(doc);
    giveMedia(doc.media);
    return { source: written.source, fields: written.fields, report: api.check(written.source) };
  }

  const sourceText = (doc) => api.writeDocument(doc).source;

  // { bytes } of the quiz executable, or { report } / { error } saying why not.
  function build(doc, arch) {
    giveMedia(doc.media);
    return api.build(sourceText(doc), player(arch));
  }

  // { html } of the page `mirvo export` writes, or { report }.
  function page(doc) {
    giveMedia(doc.media);
    return api.page(sourceText(doc), pageTemplate());
  }

  // An opened source: { doc } (media still to add) or { error }.
  function readSource(text) {
    const read = api.readDocument(text);
    if (read.error === undefined) return read;
    // A text that is no TOML: check says where and why, as mirvo would.
    const first = api.check(text).problems.find((p) => !p.warning);
    return { error: first ? (first.line ? StudioTexts.lineLevel(first.line) + ' : ' : '') + first.message : read.error };
  }

  // The media { name: bytes } the document's quiz stores (its photos as
  // the player shows them), or null when it has errors.
  function storedMedia(doc) {
    giveMedia(doc.media);
    const list = api.storedMedia(sourceText(doc));
    return list && Object.fromEntries(list.map((m) => [m.name, m.bytes]));
  }

  // A quiz executable read as `mirvo inspect` reads it: { source, media } or { error }.
  const inspect = (bytes) => api.inspect(bytes);

  // The verdict the player gives `typed` in answer `answer` of question k.
  function tryAnswer(doc, k, answer, typed) {
    giveMedia(doc.media);
    return api.tryAnswer(sourceText(doc), k, answer, typed);
  }

  // A class's files judged against the document as `mirvo results` judges
  // them: { results } (its csv the bytes `mirvo results -o` writes) or
  // { report } when the quiz has errors. The files are handed over only
  // when they are another list than last time.
  let handedGiven = null;
  function classResults(doc, files) {
    giveMedia(doc.media);
    if (files !== handedGiven) {
      api.setHandedIn(files);
      handedGiven = files;
    }
    const stem = StudioDownloads.safeName(doc.quiz.title);
    return api.classResults(sourceText(doc), [`${stem}.txt`, `${stem}-64.txt`]);
  }

  // A file of questions read as `mirvo import` reads it, `files` ({ path:
  // bytes }, beside it) the media a spreadsheet may name: see
  // MirvoAuthoringApi's importQuestions.
  function importQuestions(bytes, fileName, files, split) {
    giveMedia(files);
    return api.importQuestions(bytes, fileName, split);
  }

  // { bytes } of the SCORM package ('1.2' or '2004', `mastery` a percentage
  // or null) `mirvo export --scorm` writes, or { report } / { error }.
  function scorm(doc, version, mastery) {
    giveMedia(doc.media);
    return api.scorm(sourceText(doc), pageTemplate(), version, mastery);
  }

  // { bytes, notes } of the question bank ('gift' or 'moodle-xml') `mirvo
  // export --format` writes, or { report }.
  function bank(doc, format) {
    giveMedia(doc.media);
    return api.bank(sourceText(doc), format);
  }

  // { notes: { gift, 'moodle-xml' } }: the notes `bank` would give for
  // each format, without writing either (no photo embedded), or { report }.
  function bankNotes(doc) {
    giveMedia(doc.media);
    return api.bankNotes(sourceText(doc));
  }

  // A message the core gave as a record (an import's note, kept with its
  // quiz), said in the studio's language now: '' when this studio's core
  // has no such message (kept by another version of the studio).
  const renderMessage = (record) => (typeof record === 'string' && record ? api.render(record) : '');

  return { start, setLanguage, renderMessage, questionTextShown, importQuestions, scorm, bank, bankNotes, givePictures, givenMedia, preparedPictures, preparedVersion, picturesDecoded, check, sourceText, storedMedia, build, page, readSource, inspect, tryAnswer, classResults };
})();
