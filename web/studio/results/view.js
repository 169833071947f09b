// "Résultats": the class of the quiz that is open. Files are added (results
// files, sheets, folders, zips), kept in the browser with the quiz, and
// judged again by the authoring core on every change of the quiz, so an
// accepted answer re-judges the class at once and undo takes it back.
// Everything a pupil wrote (names, answers) goes in as text, never markup.
'use strict';
const StudioResults = (() => {
  const { h } = StudioDom;
  // Read when drawn, in the studio's language.
  const T = StudioTexts.part('results');
  // Files no pupil handed in: what a system leaves in folders and zips.
  const leftover = (path) => /(^|\/)(\.[^/]*|__MACOSX\/.*|thumbs\.db|desktop\.ini)$/i.test(path) || /(^|\/)__MACOSX\//.test(path);
  const MaxFileBytes = 4 << 20;
  // Rows built before the view is first shown (more than a screen holds),
  // then per slice between frames.
  const FirstRows = 40;
  const SliceRows = 60;

  function create(container, ctx) {
    let files = [];        // [{ file, folder, bytes, pupil }], as stored
    let quizId = null;     // the quiz of the library that keeps them
    let keptPupils = -1;   // how many pupils the library's list was told of
    let results = null;
    let shownFor = null;   // the document last judged
    let sort = { column: -1, descending: false };
    let rendered = 0;      // which render() the slices being built belong to
    const said = h('p', { class: 'results-said', role: 'status' });
    let saidFor = null;  // the document the accepted answer's line is about

    const fileInput = h('input', { type: 'file', id: 'results-input', multiple: true, class: 'visually-hidden',
      accept: '.json,.txt,.zip', dataset: { action: 'open-results' },
      onChange: (e) => { add([...e.target.files]); e.target.value = ''; } });
    const folderInput = h('input', { type: 'file', id: 'results-folder', webkitdirectory: true, class: 'visually-hidden',
      onChange: (e) => { add([...e.target.files]); e.target.value = ''; } });
    const csvButton = h('button', { type: 'button', class: 'primary', dataset: { action: 'download-results-csv' },
      text: T.csv, onClick: downloadCsv });
    const printButton = h('button', { type: 'button', text: T.print, onClick: () => window.print() });
    const clearButton = h('button', { type: 'button', dataset: { action: 'clear-results' }, text: T.clear, onClick: clear });
    const body = h('div', { class: 'results-body' });
    container.append(h('h2', { id: 'results-title', text: T.title }),
      h('p', { class: 'results-privacy', text: T.privacy }),
      h('p', { class: 'hint no-print', text: T.intro }),
      h('div', { class: 'results-actions no-print' }, fileInput,
        h('label', { for: 'results-input', class: 'button', text: T.addFiles }), folderInput,
        h('label', { for: 'results-folder', class: 'button', text: T.addFolder }), csvButton, printButton, clearButton),
      said, body);

    const bytesOf = async (file) => new Uint8Array(await file.arrayBuffer());
    const split = (path) => {
      const at = path.lastIndexOf('/');
      return at < 0 ? { file: path, folder: '' } : { file: path.slice(at + 1), folder: path.slice(0, at) };
    };

    // Chosen or dropped files, folders walked, zips opened with fflate.
    async function add(chosen) {
      performance.mark('mirvo-results-given');
      const added = [];
      for (const item of chosen) {
        const file = item instanceof File ? item : item.file;
        const path = item instanceof File ? (item.webkitRelativePath || item.name) : item.path;
        if (leftover(path)) continue;
        if (/\.zip$/i.test(path)) {
          const { entries } = StudioOpening.unzip(await bytesOf(file), (f) => f.originalSize <= MaxFileBytes);
          if (!entries) {
            added.push({ ...split(path), bytes: new Uint8Array(0), pupil: '' });
            continue;
          }
          for (const [name, bytes] of Object.entries(entries)) {
            if (name.endsWith('/') || leftover(name)) continue;
            const inside = split(name);
            added.push({ file: inside.file, folder: path + (inside.folder ? '/' + inside.folder : ''), bytes, pupil: '' });
          }
        } else if (file.size <= MaxFileBytes) {
          added.push({ ...split(path), bytes: bytesOf(file), pupil: '' });
        }
      }
      // Read side by side: a class is hundreds of small files.
      await Promise.all(added.map(async (f) => { f.bytes = await f.bytes; }));
      if (!added.length) return;
      const before = results ? results.pupils.length : 0;
      const leftBefore = results ? results.leftOut.length : 0;
      performance.mark('mirvo-results-read');
      await store([...files, ...added]);
      performance.mark('mirvo-results-stored');
      judge(ctx.doc());
      said.textContent = T.added(results ? results.pupils.length - before : 0,
        results ? results.leftOut.length - leftBefore : 0);
      // For the benchmark (bench/results_bench.mjs): the files judged, the
      // view built, then laid out and painted (the task after the next frame).
      performance.mark('mirvo-results-shown');
      requestAnimationFrame(() => setTimeout(() => performance.mark('mirvo-results-painted')));
    }

    async function store(next) {
      files = next;
      keptPupils = -1;  // a record stored anew holds no count until judged
      if (quizId) await StudioResultsStore.save(quizId, files);
    }

    async function clear() {
      if (!confirm(T.confirmClear)) return;
      if (quizId) await StudioResultsStore.clear(quizId);
      files = [];
      judge(ctx.doc());
      said.textContent = T.cleared;
    }

    function downloadCsv() {
      if (!results) return;
      const bytes = new TextEncoder().encode(results.csv);
      const url = URL.createObjectURL(new Blob([bytes], { type: 'text/csv' }));
      const a = h('a', { href: url, download: `${StudioDownloads.safeName(ctx.doc().quiz.title)} - résultats.csv`, hidden: true });
      document.body.append(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 0);
    }

    function judge(doc) {
      shownFor = doc;
      const r = StudioBridge.classResults(doc, files);
      if (r.report) {
        results = null;
        rendered++;
        body.replaceChildren(h('p', { class: 'why', text: T.quizHasErrors }));
        csvButton.disabled = true;
        return;
      }
      results = r.results;
      performance.mark('mirvo-results-judged');
      if (quizId && files.length && results.pupils.length !== keptPupils) {
        keptPupils = results.pupils.length;
        StudioResultsStore.setPupils(quizId, keptPupils).catch(() => { keptPupils = -1; });
      }
      csvButton.disabled = results.pupils.length === 0;
      render();
    }

    // Whether the files held are those kept for the library's quiz that is
    // open: another quiz opened brings its own class. An edit keeps the
    // class: a file of the quiz as it was is judged against the quiz as it
    // is now, unless the title or the number of boxes changed (then it is
    // left out, and undo brings it back).
    async function follow(doc) {
      const now = ctx.quizId();
      // The line says what was done to this class and this quiz as it was:
      // an answer accepted and then undone, or another quiz, makes it old news.
      if (now !== quizId || (saidFor && doc !== saidFor)) {
        said.textContent = '';
        saidFor = null;
      }
      if (now !== quizId) {
        quizId = now;
        keptPupils = -1;
        // Its identity finds a class an earlier studio kept under it.
        const r = StudioBridge.classResults(doc, []);
        files = quizId ? await StudioResultsStore.load(quizId, r.results ? r.results.identity : null) : [];
      }
      judge(doc);
    }

    const rowValue = (p, column) => {
      if (column === 0) return p.pupil;
      if (column === 1) return p.score;
      if (column === 2) return p.code;
      if (column === 3) return p.rightFirstTime ?? -1;
      if (column === 4) return p.seconds ?? -1;
      const box = p.boxes[column - 5];
      return box.right ? 2 : box.tone === 'none' ? 0 : 1;
    };

    function sortedPupils() {
      const order = results.pupils.map((p, i) => ({ p, i }));
      if (sort.column < 0) return order;
      // Names in the order of the studio's language ("Élodie" beside
      // "Elsa", not after "Zoé"), numbers in them by their value.
      const names = new Intl.Collator(StudioTexts.language, { numeric: true });
      order.sort((a, b) => {
        const x = rowValue(a.p, sort.column), y = rowValue(b.p, sort.column);
        const c = typeof x === 'string' ? names.compare(x, y) : x - y;
        return (sort.descending ? -c : c) || a.i - b.i;
      });
      return order;
    }

    function heading(text, column) {
      const state = sort.column === column ? (sort.descending ? 'descending' : 'ascending') : 'none';
      return h('th', { scope: 'col', 'aria-sort': state },
        h('button', { type: 'button', class: 'sort', title: T.sortBy(text), text, onClick: () => {
          sort = { column, descending: sort.column === column ? !sort.descending : column >= 1 && column <= 4 };
          render();
          container.querySelector(`th:nth-child(${column + 1}) button`)?.focus();
        } }));
    }

    function rename(index, value) {
      const next = files.slice();
      next[index] = { ...next[index], pupil: value.trim() };
      store(next).then(() => judge(ctx.doc()));
    }

    // One pupil's row, built with the DOM's own calls: a class of 300 is
    // 13 500 cells, and each one costs.
    function row(p) {
      const tr = document.createElement('tr');
      tr.dataset.pupil = p.pupil;
      const name = document.createElement('th');
      name.scope = 'row';
      const input = document.createElement('input');
      input.type = 'text';
      input.className = 'pupil-name';
      input.value = p.pupil;
      input.setAttribute('aria-label', T.pupilName(p.file));
      input.addEventListener('change', (e) => rename(p.index, e.target.value));
      const printed = document.createElement('span');
      printed.className = 'print-only';
      printed.textContent = p.pupil;
      name.append(input, printed);
      const cell = (text) => {
        const td = document.createElement('td');
        td.textContent = text;
        return td;
      };
      const score = cell(`${p.score} / ${results.questions}`);
      score.dataset.score = String(p.score);
      tr.append(name, score, cell(p.code), cell(p.rightFirstTime === undefined ? '' : String(p.rightFirstTime)),
        cell(p.time || ''));
      p.boxes.forEach((b, i) => {
        const td = cell(b.verdict);
        td.className = `verdict tone-${b.tone}`;
        td.dataset.box = String(i + 1);
        td.title = b.typed;
        tr.append(td);
      });
      return tr;
    }

    // The table with its first screenful of rows; `rest` the rows still to come.
    function table() {
      const boxHeadings = results.boxes.map((b) => b.heading);
      const order = sortedPupils();
      const tbody = h('tbody', {});
      const first = document.createDocumentFragment();
      for (const { p } of order.slice(0, FirstRows)) first.append(row(p));
      tbody.append(first);
      // Fixed column widths: a class of 300 is laid out without measuring
      // every cell first.
      const widths = [12.5, 5, 6.5, 9, 7.5, ...boxHeadings.map(() => 6.5)];
      const element = h('div', { class: 'table-scroll' }, h('table', { class: 'results-table', dataset: { results: '' },
        style: `width: ${widths.reduce((a, b) => a + b, 0)}rem` },
        h('caption', { text: T.count(results.pupils.length) }),
        h('colgroup', {}, widths.map((w) => h('col', { style: `width: ${w}rem` }))),
        h('thead', {}, h('tr', {}, [T.pupil, T.score, T.code, T.firstTry, T.time, ...boxHeadings]
          .map((text, column) => heading(text, column)))),
        tbody));
      return { element, tbody, rest: order.slice(FirstRows) };
    }

    function accept(box, text) {
      const doc = ctx.doc();
      const question = doc.questions[box.question - 1];
      const choices = box.choices && Array.isArray(question?.choices) ? question.choices : null;
      const several = choices !== null && Array.isArray(question.answer);
      // A wrong choice accepted is right too. Where the pupil picks one, it
      // is accepted beside the answer (either is right, one is still
      // picked); where the pupil ticks them, it is one more to tick.
      let taken;
      if (choices && !several) {
        taken = ctx.apply('editChoices', [box.question, 'setRight', choices.indexOf(text), true]);
      } else {
        const key = choices ? 'answer' : box.answer === 2 ? 'accept2' : 'accept';
        const current = question?.[key];
        const list = Array.isArray(current) ? current : [];
        const value = choices ? choices.filter((c) => c === text || list.includes(c)) : [...list, text];
        taken = ctx.apply('setQuestionKey', [box.question, key, value]);
      }
      // Said only when taken: a tab that only reads the quiz refuses edits.
      const saying = !choices ? T.accepted : several ? T.acceptedChoice : T.acceptedOneChoice;
      taken.then(() => {
        if (ctx.doc() === doc) return;
        said.textContent = saying(text, box.heading);
        saidFor = ctx.doc();
      });
    }

    function perQuestion() {
      const total = results.pupils.length;
      return h('section', { class: 'results-questions', 'aria-labelledby': 'results-per-question' },
        h('h3', { id: 'results-per-question', text: T.perQuestion }),
        results.boxes.map((box) => {
          // A choice box lists each choice a pupil ticked: its pupils right are the question's.
          const right = box.choices ? results.rightPerQuestion[box.question - 1]
            : box.answers.filter((a) => a.right).reduce((n, a) => n + a.count, 0);
          const doc = ctx.doc();
          const asked = doc.questions[box.question - 1]?.text;
          return h('div', { class: 'results-box' },
            h('h4', { text: `${box.heading}${typeof asked === 'string' && asked ? ' — ' + asked : ''}` }),
            h('p', { text: T.right(right, total) }),
            h('ul', { class: 'given', dataset: { answers: String(box.box) } }, box.answers.map((a) =>
              h('li', { dataset: { answer: a.text } },
                // Blanks around an answer change its verdict: they are shown.
                h('span', { class: 'given-text', text: a.text === '' ? (box.choices ? T.noChoice : T.empty)
                  : a.text.trim() !== a.text ? T.quoted(a.text) : a.text }),
                h('span', { class: `verdict tone-${a.tone}`, text: a.verdict }),
                h('span', { class: 'given-count', dataset: { count: String(a.count) },
                  text: box.choices ? T.chosenBy(a.count) : T.given(a.count) }),
                !a.right && a.text.trim() !== '' ? h('button', { type: 'button', class: 'no-print',
                  dataset: { action: 'accept-answer' }, text: T.accept, 'aria-label': T.acceptLabel(a.text, box.heading),
                  onClick: () => accept(box, a.text) }) : null))));
        }));
    }

    // Files of another version of the quiz (handed in before an edit): how
    // many, and that they are judged against the quiz as it is now.
    function otherVersions() {
      return h('p', { class: 'results-versions', dataset: { otherVersions: String(results.otherVersions || 0) },
        hidden: !results.otherVersionsNote, text: results.otherVersionsNote || '' });
    }

    function leftOut() {
      return h('section', { class: 'results-left-out', hidden: results.leftOut.length === 0 },
        h('h3', { text: T.leftOutTitle }),
        h('ul', { dataset: { leftOut: '' } }, results.leftOut.map((l) =>
          h('li', {}, h('span', { class: 'left-file', text: l.file }), ' : ', h('span', { text: l.reason })))));
    }

    // The first screenful of the table is shown at once; the other rows,
    // the charts and the answers per question follow in slices between
    // frames, so a class of 300 is on screen before it is all built. The
    // table says when it is whole (data-settled): what tests wait for.
    function render() {
      const generation = ++rendered;
      for (const [tone, colour] of Object.entries(results.tones)) container.style.setProperty(`--tone-${tone}`, colour);
      if (!results.pupils.length) {
        body.replaceChildren(leftOut(), h('p', { text: T.none }));
        settled(generation);
        return;
      }
      const { element, tbody, rest } = table();
      const later = h('div', { class: 'results-later' });
      body.replaceChildren(otherVersions(), leftOut(), element, later);
      const slice = (from) => {
        if (generation !== rendered) return;
        if (from < rest.length) {
          const part = document.createDocumentFragment();
          for (const { p } of rest.slice(from, from + SliceRows)) part.append(row(p));
          tbody.append(part);
          setTimeout(() => slice(from + SliceRows));
          return;
        }
        later.replaceWith(StudioResultsCharts.draw(results, T), perQuestion());
        element.querySelector('[data-results]').dataset.settled = '';
        settled(generation);
      };
      if (rest.length) requestAnimationFrame(() => setTimeout(() => slice(0)));
      else slice(0);
    }

    // For the benchmark: the whole view built and painted.
    function settled(generation) {
      requestAnimationFrame(() => setTimeout(() => {
        if (generation === rendered) performance.mark('mirvo-results-settled');
      }));
    }

    return {
      // The document changed (an edit, an undo, another quiz): judged again
      // at once when the view is shown, else when it is next shown.
      update(doc) {
        if (container.hidden || doc === shownFor) return Promise.resolve();
        return follow(doc);
      },
      show(doc) { return follow(doc); },
      add,
    };
  }

  return { create };
})();
