// The authoring core's functions (web/authoring_api.cpp) as a page or a
// worker calls them: texts in and out as JavaScript strings (UTF-8 across the
// boundary), byte arrays copied in and out of the WebAssembly memory
// (web/wasm_memory.js). Shared by the studio and the node tests.
'use strict';
var MirvoAuthoringApi = (function () {
  // What build answers besides 0.
  const Build = { ok: 0, sourceErrors: 1, playerRefused: 2 };
  // The question-bank formats export writes, as the core numbers them.
  const BankFormat = { gift: 0, moodleXml: 1 };
  const scormVersions = { '1.2': 12, '2004': 2004 };
  // What the SCORM package call answers besides 0.
  const Package = { ok: 0, sourceErrors: 1, refused: 2 };

  const Memory = typeof MirvoWasmMemory !== 'undefined' ? MirvoWasmMemory : require('./wasm_memory.js');

  function wrap(M) {
    const { withBytes, withText, text: cText, textOf, bytesOf } =
      Memory.over(M, M._mirvo_author_alloc, M._mirvo_author_free);
    const message = () => textOf(M._mirvo_author_message(), M._mirvo_author_message_size());
    // The media the module last listed: an executable's, or a source's as stored.
    const inspectedMedia = () => {
      const media = [];
      for (let i = 0; i < M._mirvo_author_inspected_count(); i++) {
        media.push({ name: cText(M._mirvo_author_inspected_name(i)),
          bytes: bytesOf(M._mirvo_author_inspected_data(i), M._mirvo_author_inspected_size(i)) });
      }
      return media;
    };
    // media: a Map or an object of name -> Uint8Array, the names the source
    // gives. Only what changed since the last call crosses into the module:
    // a name gone is removed, bytes given again as the same array are not
    // copied again (arrays are taken as never changed in place).
    let given = new Map();
    const setMedia = (media) => {
      const next = new Map(media instanceof Map ? media : Object.entries(media || {}));
      for (const name of given.keys()) {
        if (!next.has(name)) withText(name, (n, nn) => M._mirvo_author_media_remove(n, nn));
      }
      for (const [name, bytes] of next) {
        if (given.get(name) === bytes) continue;
        withText(name, (n, nn) => withBytes(bytes, (b, bn) => M._mirvo_author_media_add(n, nn, b, bn)));
      }
      given = next;
    };
    return {
      setMedia,
      // 'fr' or 'en': the language of every message from now on (French until told).
      setLanguage: (code) => withText(code, (p, n) => M._mirvo_author_set_language(p, n)),
      // The pictures prepared from the media given now: [{ name, red, green,
      // blue, keep, ok, why, format, width, height, converted, storedWidth,
      // storedHeight, bytes }] (those `wanted` keeps), each to hand back with addPrepared once the
      // same bytes are given under that name again, so they are not decoded again.
      preparedPictures: (wanted = () => true) => {
        const list = JSON.parse((M._mirvo_author_prepared_list(), message()));
        const out = [];
        list.forEach((p, i) => {
          if (!wanted(p)) return;
          out.push({ ...p, bytes: bytesOf(M._mirvo_author_prepared_data(i), M._mirvo_author_prepared_size(i)) });
        });
        return out;
      },
      addPrepared: (p) => withText(p.name, (n, nn) => withText(p.why, (w, wn) => withBytes(p.bytes,
        (b, bn) => M._mirvo_author_prepared_add(n, nn, p.red, p.green, p.blue, p.keep ? 1 : 0, p.ok ? 1 : 0, w, wn,
          p.format, p.width, p.height, p.converted ? 1 : 0, p.storedWidth, p.storedHeight, b, bn)))),
      // Raised whenever the core would prepare a picture otherwise: what was kept under another is prepared again.
      preparedVersion: () => M._mirvo_author_prepared_version(),
      // The most questions a quiz holds.
      maxQuestions: () => M._mirvo_author_max_questions(),
      // How many choices a choice question holds: { min, max }.
      choiceLimits: () => ({ min: M._mirvo_author_min_choices(), max: M._mirvo_author_max_choices() }),
      // Whether a question's own text is shown in `layout`, with a picture or
      // not: true, false, or null for a layout the core does not know.
      questionTextShown: (layout, hasPicture) => {
        const shown = withText(layout, (l, ln) => M._mirvo_author_question_text_shown(l, ln, hasPicture ? 1 : 0));
        return shown < 0 ? null : shown === 1;
      },
      // How many pictures the core has decoded so far (not kept or handed back).
      picturesDecoded: () => M._mirvo_author_pictures_decoded(),
      // The report `mirvo check` prints, as { ok, errors, warnings, cut, count, problems: [{ line, warning, message }] }.
      check: (source) => JSON.parse(withText(source, (p, n) => (M._mirvo_author_check(p, n), message()))),
      // { bytes } of the quiz executable, or { report } when the source has
      // errors, or { error } when the player cannot take the quiz.
      build: (source, player) => {
        const status = withText(source, (p, n) => withBytes(player, (b, bn) => M._mirvo_author_build(p, n, b, bn)));
        if (status === Build.sourceErrors) return { report: JSON.parse(message()) };
        if (status === Build.playerRefused) return { error: message() };
        return { bytes: bytesOf(M._mirvo_author_output(), M._mirvo_author_output_size()) };
      },
      // { source, media: [{ name, bytes }] } of a quiz executable, or { error }.
      inspect: (executable) => {
        if (withBytes(executable, (p, n) => M._mirvo_author_inspect(p, n)) !== 0) return { error: message() };
        return { source: message(), media: inspectedMedia() };
      },
      // [{ name, bytes }]: the media of a source as the quiz stores them
      // (its photos as the player shows them), or null when it has errors.
      storedMedia: (source) => (withText(source, (p, n) => M._mirvo_author_stored_media(p, n)) !== 0 ? null
        : inspectedMedia()),
      // The source text of a document { quiz: {key: value}, questions: [{key: value}], note }
      // (a value is a text, a whole number, a list of texts or { raw: "TOML" };
      // note, if given, the comment atop the source in place of the studio's), and
      // where each key landed: { source, fields: [[line, question, key]] }.
      writeDocument: (doc) => {
        M._mirvo_author_doc_clear();
        if (doc.note) withText(doc.note, (t, tn) => M._mirvo_author_doc_note(t, tn));
        const put = (table) => {
          for (const [key, value] of Object.entries(table)) {
            withText(key, (k, kn) => {
              if (typeof value === 'number') M._mirvo_author_doc_number(k, kn, value);
              else if (typeof value === 'string') withText(value, (v, vn) => M._mirvo_author_doc_text(k, kn, v, vn));
              else if (Array.isArray(value)) {
                M._mirvo_author_doc_list(k, kn);
                for (const item of value) withText(item, (v, vn) => M._mirvo_author_doc_item(v, vn));
              } else withText(value.raw, (v, vn) => M._mirvo_author_doc_raw(k, kn, v, vn));
            });
          }
        };
        put(doc.quiz);
        for (const question of doc.questions) {
          M._mirvo_author_doc_question();
          put(question);
        }
        M._mirvo_author_doc_write();
        return JSON.parse(message());
      },
      // { doc } of a source text, or { error } when it cannot be edited.
      readDocument: (source) => {
        const status = withText(source, (p, n) => M._mirvo_author_doc_read(p, n));
        return status === 0 ? { doc: JSON.parse(message()) } : { error: message() };
      },
      // { html } of the page mirvo export writes, from the page template, or { report }.
      page: (source, pageTemplate) => {
        const status = withText(source, (p, n) => withText(pageTemplate, (t, tn) => M._mirvo_author_page(p, n, t, tn)));
        return status === 0 ? { html: message() } : { report: JSON.parse(message()) };
      },
      // The verdict the player gives `typed` in answer `answer` (1 or 2) of
      // question `question` (from 1): { verdict, candidate, judgedBy, reveals },
      // or { report } when the source has errors, or { error }.
      tryAnswer: (source, question, answer, typed) => {
        withText(source, (p, n) => withText(typed, (t, tn) => M._mirvo_author_try(p, n, question, answer, t, tn)));
        return JSON.parse(message());
      },
      // The files a class handed in: [{ file, folder, bytes, pupil }], kept
      // until the next call, so a class is judged again without copying them.
      setHandedIn: (files) => {
        M._mirvo_author_results_clear();
        for (const f of files) {
          withText(f.file || '', (n, nn) => withText(f.folder || '', (d, dn) => withBytes(f.bytes,
            (b, bn) => withText(f.pupil || '', (p, pn) => M._mirvo_author_results_add(n, nn, d, dn, b, bn, p, pn)))));
        }
      },
      // { results } of the files handed in, judged against the source as
      // `mirvo results` judges them (results.csv its CSV), or { report }.
      classResults: (source, ownSheetNames) => {
        const status = withText(source, (p, n) => withText(ownSheetNames.join('\n'),
          (s, sn) => M._mirvo_author_results(p, n, s, sn)));
        return status === 0 ? { results: JSON.parse(message()) } : { report: JSON.parse(message()) };
      },
      // A file of questions read as `mirvo import` reads it (the media a
      // spreadsheet names are those given with setMedia): { count, countSaid,
      // refusal, notes: [{ line, warning, message, said }], quizzes: [{
      // fileName, source, questions, media: [{ name, bytes }] }] }; countSaid
      // and said are records for render. `split`: more than a quiz holds
      // becomes several quizzes (--split).
      importQuestions: (bytes, fileName, split) => {
        const r = JSON.parse(withBytes(bytes, (b, bn) => withText(fileName,
          (n, nn) => (M._mirvo_author_import(b, bn, n, nn, split ? 1 : 0), message()))));
        r.quizzes.forEach((q, i) => {
          q.media = q.media.map((name, m) => {
            return { name, bytes: bytesOf(M._mirvo_author_imported_data(i, m), M._mirvo_author_imported_size(i, m)) };
          });
        });
        return r;
      },
      // { bytes } of the package `mirvo export --scorm VERSION [--mastery P]`
      // writes (`mastery` null for none), or { report }, or { error }.
      scorm: (source, pageTemplate, version, mastery) => {
        const status = withText(source, (p, n) => withText(pageTemplate, (t, tn) =>
          M._mirvo_author_scorm(p, n, t, tn, scormVersions[version], mastery === null ? -1 : mastery)));
        if (status === Package.sourceErrors) return { report: JSON.parse(message()) };
        if (status === Package.refused) return { error: message() };
        return { bytes: bytesOf(M._mirvo_author_output(), M._mirvo_author_output_size()) };
      },
      // { bytes, notes } of the questions `mirvo export --format FORMAT`
      // writes ('gift' or 'moodle-xml'; notes: what the format cannot
      // carry), or { report } when the source has errors.
      bank: (source, format) => {
        const status = withText(source, (p, n) =>
          M._mirvo_author_bank(p, n, format === 'gift' ? BankFormat.gift : BankFormat.moodleXml));
        if (status !== 0) return { report: JSON.parse(message()) };
        return { bytes: bytesOf(M._mirvo_author_output(), M._mirvo_author_output_size()), notes: JSON.parse(message()) };
      },
      // A message kept as its record, in the language set: '' when the
      // record names no message of this module.
      render: (record) => withText(record, (p, n) => (M._mirvo_author_render(p, n), message())),
      // { gift: [...], 'moodle-xml': [...] }: what each bank format cannot
      // carry of the source, as bank notes it, no bank written; or { report }.
      bankNotes: (source) => {
        const status = withText(source, (p, n) => M._mirvo_author_bank_notes(p, n));
        return status === 0 ? { notes: JSON.parse(message()) } : { report: JSON.parse(message()) };
      },
      // { json } the page carries for the source, or { report } when it has errors.
      pageQuiz: (source) => {
        const status = withText(source, (p, n) => M._mirvo_author_page_quiz(p, n));
        return status === 0 ? { json: message() } : { report: JSON.parse(message()) };
      },
    };
  }

  // What the module is made with: zlib's port (pako) for the zips it writes,
  // as Module.gzip(bytes, level, memoryLevel).
  const moduleWith = (pako) => ({ gzip: (bytes, level, memLevel) => pako.gzip(bytes, { level, memLevel }) });

  return { Build, wrap, moduleWith };
})();
if (typeof module !== 'undefined') module.exports = MirvoAuthoringApi;
