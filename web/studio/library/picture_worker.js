// Photos prepared off the page's thread: a Worker runs the same authoring
// module (the studio's own inlined copy) and checks the quiz's source with a
// few of its media at a time, so that what it prepares from each picture
// (decoded whole, its size, the JPEG a quiz stores) is what the page's
// check would have made; the page hands the results to its own module,
// which then decodes none of them. A quiz of a hundred phone photos opened
// for the first time keeps the page answering, and says how far it is.
'use strict';
const StudioPictureWorker = (() => {
  // A few photos a message: progress every second or two, and a worker
  // that never holds more than these at once.
  const batchSize = 4;

  // Runs in the worker, after the module's script.
  function workerMain() {
    const ready = MirvoAuthoring(MirvoAuthoringApi.moduleWith(pako)).then((M) => MirvoAuthoringApi.wrap(M));
    self.onmessage = async (e) => {
      const { id, source, media } = e.data;
      try {
        const api = await ready;
        api.setMedia(media);
        api.check(source);
        const version = api.preparedVersion();
        const pictures = api.preparedPictures((p) => media[p.name] !== undefined).map((p) => ({ ...p, version }));
        self.postMessage({ id, pictures, decoded: api.picturesDecoded() });
      } catch (err) {
        self.postMessage({ id, error: String(err && err.message ? err.message : err) });
      }
    };
  }

  let worker = null;
  let unavailable = false;
  let decoded = 0;  // pictures the worker has decoded so far
  let nextId = 0;
  const waiting = new Map();

  function started() {
    if (worker || unavailable) return worker;
    try {
      const libraries = document.getElementById('mirvo-libraries').textContent;
      const url = URL.createObjectURL(new Blob([libraries, `\n(${workerMain})();\n`], { type: 'text/javascript' }));
      worker = new Worker(url);
      URL.revokeObjectURL(url);
      const failAll = (why) => {
        unavailable = true;
        worker?.terminate();
        worker = null;
        for (const settle of waiting.values()) settle({ error: why });
        waiting.clear();
      };
      worker.onmessage = (e) => {
        const settle = waiting.get(e.data.id);
        waiting.delete(e.data.id);
        if (e.data.decoded !== undefined) decoded = e.data.decoded;
        settle?.(e.data);
      };
      worker.onerror = (e) => failAll(e.message || 'worker');
    } catch {
      unavailable = true;
      worker = null;
    }
    return worker;
  }

  function ask(source, media) {
    const w = started();
    if (!w) return Promise.resolve({ error: 'no worker' });
    const id = ++nextId;
    return new Promise((resolve) => {
      waiting.set(id, resolve);
      w.postMessage({ id, source, media });
    });
  }

  // Prepares the pictures among `names` (media of `doc`, whose source is
  // `source`), a few at a time; progress(done, total) after each batch.
  // Resolves with the pictures prepared ([{ name, version, ... }]); those
  // it could not prepare (no worker here) are left to the page's check.
  async function prepare(doc, source, names, progress) {
    const out = [];
    for (let at = 0; at < names.length; at += batchSize) {
      const media = {};
      for (const name of names.slice(at, at + batchSize)) media[name] = doc.media[name];
      const r = await ask(source, media);
      if (r.error !== undefined) break;
      out.push(...r.pictures);
      progress(Math.min(at + batchSize, names.length), names.length);
    }
    return out;
  }

  // Started ahead of need (the page idle after opening): the first photo
  // given then waits for no module to load.
  const warm = () => { started(); };

  return { prepare, warm, decoded: () => decoded };
})();
