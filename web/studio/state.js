// The document: a quiz source as keys and values ({ quiz, questions }, the
// way the authoring core writes and reads it) and its media files by the
// name the source gives them. A document is never changed in place: every
// edit is a command that makes the next one, so undo and redo are a matter
// of keeping the documents; media bytes are shared between them.
'use strict';
const StudioState = (() => {
  // What the player can carry (the authoring core says, once it is loaded:
  // StudioBridge.start); the core refuses more, the list does not even let
  // one more in.
  let maxQuestions = 0;
  // Typing in one field is one step to undo, not one per key.
  const historyLimit = 200;

  // A new quiz's window fits its questions, as `mirvo new` writes it: a
  // picture grid is not cut at the old fixed size.
  function emptyDocument(title) {
    return { quiz: { title, layout: 'text', window: 'fit' }, questions: [{}], media: {} };
  }

  // An empty text, an empty list or no value takes the key out: the source
  // then says nothing, as an author who left the field empty meant.
  function withKey(table, key, value) {
    const next = { ...table };
    const empty = value === undefined || value === null || value === '' || (Array.isArray(value) && value.length === 0);
    if (empty) delete next[key];
    else next[key] = value;
    return next;
  }

  // The media the document's keys name: what is saved, zipped and built.
  function usedMedia(doc) {
    const used = {};
    for (const q of doc.questions) {
      for (const key of ['media', 'answer_picture']) {
        const name = q[key];
        if (typeof name === 'string' && doc.media[name]) used[name] = doc.media[name];
      }
    }
    return used;
  }

  // A name under media/ for a file given to a question: its own name, made
  // unique when another file already has it.
  function mediaName(doc, fileName, bytes) {
    const clean = fileName.replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_') || 'fichier';
    const dot = clean.lastIndexOf('.');
    const stem = dot > 0 ? clean.slice(0, dot) : clean;
    const ext = dot > 0 ? clean.slice(dot) : '';
    const same = (a, b) => a.length === b.length && a.every((x, i) => x === b[i]);
    for (let n = 1; ; n++) {
      const name = `media/${stem}${n === 1 ? '' : '-' + n}${ext}`;
      if (!doc.media[name] || same(doc.media[name], bytes)) return name;
    }
  }

  // The document with question k's table replaced; the same document when
  // the table is the same (nothing to undo).
  function withQuestion(doc, k, table) {
    if (table === doc.questions[k - 1]) return doc;
    const questions = doc.questions.slice();
    questions[k - 1] = table;
    return { ...doc, questions };
  }

  const commands = {
    setQuizKey: (doc, key, value) => ({ ...doc, quiz: withKey(doc.quiz, key, value) }),
    setQuestionKey: (doc, k, key, value) => {
      const questions = doc.questions.slice();
      questions[k - 1] = withKey(questions[k - 1], key, value);
      return { ...doc, questions };
    },
    // Question k made a question of another kind (StudioKinds.kinds), in one step.
    setKind: (doc, k, kind) => withQuestion(doc, k, StudioKinds.switched(doc.questions[k - 1], kind)),
    // An edit of question k's choices: StudioKinds.edits[edit](question, ...args).
    editChoices: (doc, k, edit, ...args) => withQuestion(doc, k, StudioKinds.edits[edit](doc.questions[k - 1], ...args)),
    addQuestion: (doc) => ({ ...doc, questions: [...doc.questions, {}] }),
    duplicateQuestion: (doc, k) => {
      const questions = doc.questions.slice();
      questions.splice(k, 0, structuredClone(questions[k - 1]));
      return { ...doc, questions };
    },
    deleteQuestion: (doc, k) => ({ ...doc, questions: doc.questions.filter((_, i) => i !== k - 1) }),
    moveQuestion: (doc, k, to) => {
      const questions = doc.questions.slice();
      const [moved] = questions.splice(k - 1, 1);
      questions.splice(to - 1, 0, moved);
      return { ...doc, questions };
    },
    // A file given to question k's media or answer picture.
    setMediaFile: (doc, k, key, fileName, bytes) => {
      const name = mediaName(doc, fileName, bytes);
      const next = { ...doc, media: { ...doc.media, [name]: bytes } };
      return commands.setQuestionKey(next, k, key, name);
    },
    // The pass mark of the quiz's SCORM packages, as typed (empty: none): a
    // download's option kept with the quiz, not a key of its source.
    setMastery: (doc, value) => {
      const next = { ...doc };
      if (value === '') delete next.mastery;
      else next.mastery = value;
      return next;
    },
    replace: (_doc, next) => next,
  };

  // The document and its history. `merge` names an edit that continues the
  // previous one (typing in the same field).
  function createHistory(initial) {
    let past = [];
    let present = initial;
    let future = [];
    let lastMerge = null;
    return {
      get doc() { return present; },
      get canUndo() { return past.length > 0; },
      get canRedo() { return future.length > 0; },
      // Every document undo and redo can bring back, and the present one.
      docs: () => [...past, present, ...future],
      // Applies command `name` with `args`; false when it was refused.
      apply(name, args, merge) {
        const next = commands[name](present, ...args);
        if (next === present) return false;
        if (!(merge && merge === lastMerge)) {
          past.push(present);
          if (past.length > historyLimit) past.shift();
        }
        present = next;
        future = [];
        lastMerge = merge || null;
        return true;
      },
      undo() {
        if (!past.length) return false;
        future.push(present);
        present = past.pop();
        lastMerge = null;
        return true;
      },
      redo() {
        if (!future.length) return false;
        past.push(present);
        present = future.pop();
        lastMerge = null;
        return true;
      },
      // The media bytes of a document shown from its keys alone, once read:
      // every document of the history that still has the stand-in `waiting`
      // gets `media` in its place (edits made meanwhile keep their keys).
      fillMedia(waiting, media) {
        const fill = (d) => (d.media === waiting ? { ...d, media } : d);
        past = past.map(fill);
        present = fill(present);
        future = future.map(fill);
      },
      // A document opened or begun: nothing before it to go back to.
      reset(doc) {
        past = [];
        future = [];
        present = doc;
        lastMerge = null;
      },
    };
  }

  return { get maxQuestions() { return maxQuestions; }, setMaxQuestions(n) { maxQuestions = n; }, emptyDocument, usedMedia, createHistory, commands };
})();
