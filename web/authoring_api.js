// The authoring core's functions (web/authoring_api.cpp) as a page or a
// worker calls them: texts in and out as JavaScript strings (UTF-8 across the
// boundary), byte arrays copied in and out of the WebAssembly memory. Shared
// by the studio and the node tests.
'use strict';
var MirvoAuthoringApi = (function () {
  // What build answers besides 0.
  const Build = { ok: 0, sourceErrors: 1, playerRefused: 2 };

  function wrap(M) {
    const utf8 = new TextEncoder();
    const fromUtf8 = new TextDecoder();
    const cText = (ptr) => {
      const heap = M.HEAPU8;
      let end = ptr;
      while (heap[end]) end++;
      return fromUtf8.decode(heap.subarray(ptr, end));
    };
    const message = () => {
      const at = M._mirvo_author_message();
      return fromUtf8.decode(M.HEAPU8.subarray(at, at + M._mirvo_author_message_size()));
    };
    const withBytes = (bytes, use) => {
      const at = bytes.length > 0 ? M._mirvo_author_alloc(bytes.length) : 0;
      if (bytes.length > 0 && at === 0) throw new Error('out of memory for ' + bytes.length + ' bytes');
      if (at !== 0) M.HEAPU8.set(bytes, at);
      try {
        return use(at, bytes.length);
      } finally {
        if (at !== 0) M._mirvo_author_free(at);
      }
    };
    const withText = (text, use) => withBytes(utf8.encode(text), use);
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
      // The pictures prepared from the media given now: [{ name, red, green,
      // blue, keep, ok, why, format, width, height, converted, storedWidth,
      // storedHeight, bytes }] (those `wanted` keeps), each to hand back with addPrepared once the
      // same bytes are given under that name again, so they are not decoded again.
      preparedPictures: (wanted = () => true) => {
        const list = JSON.parse((M._mirvo_author_prepared_list(), message()));
        const out = [];
        list.forEach((p, i) => {
          if (!wanted(p)) return;
          const at = M._mirvo_author_prepared_data(i);
          out.push({ ...p, bytes: M.HEAPU8.slice(at, at + M._mirvo_author_prepared_size(i)) });
        });
        return out;
      },
      addPrepared: (p) => withText(p.name, (n, nn) => withText(p.why, (w, wn) => withBytes(p.bytes,
        (b, bn) => M._mirvo_author_prepared_add(n, nn, p.red, p.green, p.blue, p.keep ? 1 : 0, p.ok ? 1 : 0, w, wn,
          p.format, p.width, p.height, p.converted ? 1 : 0, p.storedWidth, p.storedHeight, b, bn)))),
      // Raised whenever the core would prepare a picture otherwise: what was kept under another is prepared again.
      preparedVersion: () => M._mirvo_author_prepared_version(),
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
        const at = M._mirvo_author_output();
        return { bytes: M.HEAPU8.slice(at, at + M._mirvo_author_output_size()) };
      },
      // { source, media: [{ name, bytes }] } of a quiz executable, or { error }.
      inspect: (executable) => {
        if (withBytes(executable, (p, n) => M._mirvo_author_inspect(p, n)) !== 0) return { error: message() };
        const source = message();
        const media = [];
        for (let i = 0; i < M._mirvo_author_inspected_count(); i++) {
          const at = M._mirvo_author_inspected_data(i);
          media.push({ name: cText(M._mirvo_author_inspected_name(i)),
            bytes: M.HEAPU8.slice(at, at + M._mirvo_author_inspected_size(i)) });
        }
        return { source, media };
      },
      // The source text of a document { quiz: {key: value}, questions: [{key: value}] }
      // (a value is a text, a whole number, a list of texts or { raw: "TOML" }), and
      // where each key landed: { source, fields: [[line, question, key]] }.
      writeDocument: (doc) => {
        M._mirvo_author_doc_clear();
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
      // { json } the page carries for the source, or { report } when it has errors.
      pageQuiz: (source) => {
        const status = withText(source, (p, n) => M._mirvo_author_page_quiz(p, n));
        return status === 0 ? { json: message() } : { report: JSON.parse(message()) };
      },
    };
  }

  return { Build, wrap };
})();
if (typeof module !== 'undefined') module.exports = MirvoAuthoringApi;
