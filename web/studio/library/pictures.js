// What the authoring core prepared from each picture (decoded whole, its
// size, the JPEG a quiz stores), kept in the browser beside the media under
// the file's hash: a photo is decoded once, not at every opening of the
// studio. The core alone prepares a picture; this only remembers what it
// gave, and hands it back for the same bytes.
'use strict';
const StudioPictures = (() => {
  const known = new Set();  // "hash|version|…": kept in the browser or just handed back
  let decodedSeen = 0;      // the core's count of decodes when last remembered
  // Fewer than this many media to prepare: the check does it on the page's
  // thread, sooner than a worker would start.
  const workerFrom = 2;
  const keyOf = (h, p) => `${h}|${p.version}|${p.red},${p.green},${p.blue}|${p.keep ? 1 : 0}`;

  // name -> hash of the media object `media`.
  async function hashesOf(media) {
    const out = new Map();
    for (const [name, bytes] of Object.entries(media || {})) out.set(name, await StudioStore.hashOf(bytes));
    return out;
  }

  // The media of `doc` named `names`, as a media object.
  const mediaNamed = (doc, names) => Object.fromEntries(names.map((name) => [name, doc.media[name]]));

  // Hands the core what was prepared another time from the media `wanted`
  // (names) of `doc`, before its check would decode them. Resolves with the
  // names handed back.
  async function recall(doc, wanted) {
    const hashes = await hashesOf(mediaNamed(doc, wanted));
    const names = new Map();
    for (const [name, h] of hashes) names.set(h, [...(names.get(h) || []), name]);
    if (!names.size) return new Set();
    const version = StudioBridge.preparedVersion();
    const kept = (await StudioStore.readPictures([...names.keys()])).filter((p) => p.version === version);
    for (const p of kept) known.add(keyOf(p.hash, p));
    const given = kept.flatMap(({ hash, ...p }) => names.get(hash).map((name) => ({ ...p, name })));
    StudioBridge.givePictures(doc, given);
    return new Set(given.map((p) => p.name));
  }

  // Before the first check of a document shown: what was kept handed back,
  // and the other media its keys name prepared by the worker, off the
  // page's thread, with the progress said; kept in the browser as they
  // come. What neither did (no worker here) the check prepares itself.
  // `only`: the names of the media to prepare, when the others are
  // already in the core (a tab following another's changes).
  function prepare(doc, only) {
    const names = Object.keys(StudioState.usedMedia(doc)).filter((name) => !only || only.includes(name));
    return prepareNames(doc, names, { fewest: workerFrom });
  }
  // A file just given to a question: its picture prepared by the worker
  // however few there are, so that a phone photo's decoding (a second or
  // more) never freezes the page; kept in the browser before the file is
  // stored, so that a tab following this one finds it when it reads the file.
  const prepareGiven = (doc, name) => prepareNames(doc, [name], { fewest: 1, ahead: true });

  async function prepareNames(doc, names, { fewest, ahead = false }) {
    if (!names.length) return;
    let recalled = new Set();
    try {
      recalled = await recall(doc, names);
    } catch { /* prepared again instead */ }
    const rest = names.filter((name) => !recalled.has(name));
    if (!rest.length || rest.length < fewest) return;
    const source = StudioBridge.sourceText(doc);
    const prepared = await StudioPictureWorker.prepare(doc, source, rest,
      (done, total) => StudioStatus.progress(StudioTexts.picturesPrepared(done, total)));
    StudioStatus.progress(null);
    if (!prepared.length) return;
    StudioBridge.givePictures(doc, prepared);
    try {
      const hashes = await hashesOf(mediaNamed(doc, rest));
      const fresh = prepared.filter((p) => hashes.has(p.name)).map((p) => ({ ...p, hash: hashes.get(p.name) }));
      for (const p of fresh) known.add(keyOf(p.hash, p));
      await StudioStore.savePictures(fresh, { ahead });
    } catch { /* prepared again next time */ }
  }

  // Keeps what the core prepared since it was last asked; nothing to do
  // (and nothing copied) when it decoded nothing new.
  async function remember() {
    const decoded = StudioBridge.picturesDecoded();
    const media = StudioBridge.givenMedia();
    if (decoded === decodedSeen || !media) return;
    const hashes = await hashesOf(media);
    // Other media given meanwhile: the names no longer say which bytes; the next check tries again.
    if (StudioBridge.givenMedia() !== media) return;
    const fresh = StudioBridge.preparedPictures((p) => hashes.has(p.name) &&
      !known.has(keyOf(hashes.get(p.name), { ...p, version: StudioBridge.preparedVersion() })))
      .map((p) => ({ ...p, hash: hashes.get(p.name) }));
    decodedSeen = decoded;
    if (!fresh.length) return;
    for (const p of fresh) known.add(keyOf(p.hash, p));
    try {
      await StudioStore.savePictures(fresh);
    } catch {
      for (const p of fresh) known.delete(keyOf(p.hash, p));  // kept next time
    }
  }

  return { prepare, prepareGiven, remember, warm: () => StudioPictureWorker.warm() };
})();
