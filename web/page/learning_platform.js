// Reports a game to the learning platform that launched the page, through
// the SCORM runtime it offers (API for 1.2, API_1484_11 for 2004). Without
// one the page plays exactly as the plain export. What is recorded (the
// percentage, the status, each interaction with its type and, for a choice,
// its right responses, the packed answer sheet) is the engine's answer, already
// in the version's syntax: this only says it in each version's words.
'use strict';
const MirvoLearningPlatform = (function () {
  // How far up a chain of frames a runtime is looked for, as platforms do.
  const MAX_HOPS = 500;
  const Versions = {
    '1.2': {
      apiName: 'API',
      suspendLimit: 4096,
      responseLimit: 255,
      initialize: (api) => api.LMSInitialize(''),
      get: (api, key) => api.LMSGetValue(key),
      set: (api, key, value) => api.LMSSetValue(key, String(value)),
      commit: (api) => api.LMSCommit(''),
      finish: (api) => api.LMSFinish(''),
      suspendKey: 'cmi.suspend_data',
      exitKey: 'cmi.core.exit',
      sessionTimeKey: 'cmi.core.session_time',
      sessionTime: (seconds) => {
        const two = (n) => String(n).padStart(2, '0');
        return String(Math.floor(seconds / 3600)).padStart(4, '0') + ':' + two(Math.floor(seconds / 60) % 60) + ':' +
          two(Math.floor(seconds % 60));
      },
      progress: (set, p, mastery) => {
        set('cmi.core.score.min', 0);
        set('cmi.core.score.max', 100);
        set('cmi.core.score.raw', p.percent);
        const status = !p.completed ? 'incomplete' : mastery === null ? 'completed' : p.success;
        set('cmi.core.lesson_status', status);
      },
      interaction: (set, n, box) => {
        set('cmi.interactions.' + n + '.id', box.id);
        set('cmi.interactions.' + n + '.type', box.type);
        set('cmi.interactions.' + n + '.student_response', box.response);
        box.correct.forEach((pattern, k) => set('cmi.interactions.' + n + '.correct_responses.' + k + '.pattern', pattern));
        set('cmi.interactions.' + n + '.result', box.right ? 'correct' : 'wrong');
      },
    },
    '2004': {
      apiName: 'API_1484_11',
      suspendLimit: 64000,
      responseLimit: 250,
      initialize: (api) => api.Initialize(''),
      get: (api, key) => api.GetValue(key),
      set: (api, key, value) => api.SetValue(key, String(value)),
      commit: (api) => api.Commit(''),
      finish: (api) => api.Terminate(''),
      suspendKey: 'cmi.suspend_data',
      exitKey: 'cmi.exit',
      sessionTimeKey: 'cmi.session_time',
      sessionTime: (seconds) => 'PT' + Math.floor(seconds / 3600) + 'H' + (Math.floor(seconds / 60) % 60) + 'M' +
        Math.floor(seconds % 60) + 'S',
      progress: (set, p, mastery) => {
        set('cmi.score.min', 0);
        set('cmi.score.max', 100);
        set('cmi.score.raw', p.percent);
        set('cmi.score.scaled', p.percent / 100);
        set('cmi.completion_status', p.completed ? 'completed' : 'incomplete');
        set('cmi.success_status', mastery === null ? 'unknown' : p.success);
      },
      interaction: (set, n, box) => {
        set('cmi.interactions.' + n + '.id', box.id);
        set('cmi.interactions.' + n + '.type', box.type);
        set('cmi.interactions.' + n + '.learner_response', box.response);
        box.correct.forEach((pattern, k) => set('cmi.interactions.' + n + '.correct_responses.' + k + '.pattern', pattern));
        set('cmi.interactions.' + n + '.result', box.right ? 'correct' : 'incorrect');
        set('cmi.interactions.' + n + '.timestamp', new Date().toISOString().slice(0, 19));
      },
    },
  };

  // This window, each parent up to the top, then the opener and its parents.
  function findApi(name) {
    const climb = (w) => {
      for (let hops = 0; w && hops < MAX_HOPS; hops++) {
        try {
          if (w[name]) return w[name];
        } catch (e) {
          return null;  // a frame of another origin: no runtime can be reached through it
        }
        if (w.parent === w) break;
        w = w.parent;
      }
      return null;
    };
    let opener = null;
    try {
      opener = window.opener;
    } catch (e) {
      opener = null;
    }
    return climb(window) || (opener ? climb(opener) : null);
  }

  const absent = { present: false, sheetToResume: () => null, judged: () => {}, report: () => {} };

  function connect(engine, config) {
    const version = config && Versions[config.version];
    if (!version) return absent;
    const api = findApi(version.apiName);
    if (!api) return absent;
    const mastery = typeof config.mastery === 'number' ? config.mastery : null;
    const started = Date.now();
    const set = (key, value) => version.set(api, key, value);
    const initialised = String(version.initialize(api)) === 'true';
    if (!initialised) return absent;
    let finished = false;

    function report() {
      const p = engine.progress(mastery);
      version.progress(set, p, mastery);
      // The whole sheet or nothing: a cut one would come back as wrong answers.
      set(version.suspendKey, engine.suspendData(version.suspendLimit));
      set(version.exitKey, p.completed ? '' : 'suspend');
      version.commit(api);
    }

    // A box is judged again each time it is left; the platform hears of it
    // when what it holds or its result has changed, and not while it is
    // empty (the pupil only went through it).
    const recorded = new Map();
    function judged(box) {
      const interaction = engine.interaction(box, version.responseLimit, config.version);
      const said = interaction.response + '\n' + interaction.right;
      if (interaction.response === '' || recorded.get(box) === said) return;
      recorded.set(box, said);
      const count = Number(version.get(api, 'cmi.interactions._count')) || 0;
      version.interaction(set, count, interaction);
      report();
    }

    function finish() {
      if (finished) return;
      finished = true;
      set(version.sessionTimeKey, version.sessionTime((Date.now() - started) / 1000));
      version.commit(api);
      version.finish(api);
    }
    window.addEventListener('pagehide', finish);
    window.addEventListener('beforeunload', finish);

    function sheetToResume() {
      const kept = String(version.get(api, version.suspendKey) || '');
      if (kept === '') return null;
      const sheet = engine.sheetOfSuspendData(kept);
      return sheet.length > 0 ? sheet : null;
    }

    return { present: true, sheetToResume, judged, report };
  }

  return { connect, findApi };
})();
