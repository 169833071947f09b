// The studio with the keyboard and a screen reader's names, in Debian's
// chromium: every control of a question names that question; a problem
// takes you to its very field, marked invalid; Tab and Shift+Tab never leave
// the focus under the sticky bar, wide or phone-sized; a file chosen for a
// media field is refused as a dropped one is.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { studioInChromium } from './studio_chromium.mjs';

const data = path.join(process.env.MIRVO_ROOT, 'tests/data/authoring');
const studio = studioInChromium('studio-keyboard');
const { out } = studio;

// The studio in French, as the texts these tests look for are, in a fresh profile of that size.
const openStudio = async (width, height) => studio.open(await studio.newContext({ viewport: { width, height } }));

// A source opened as a teacher opens one, then checked.
async function opened(page, name, lines, files = []) {
  const file = path.join(out, name);
  fs.writeFileSync(file, lines.join('\n') + '\n');
  await page.setInputFiles('[data-action="open"]', [file, ...files]);
  await page.waitForFunction((title) => document.querySelector('[data-field="title"]').value === title,
    lines[0].match(/"(.*)"/)[1]);
  await page.evaluate(() => mirvoStudio.settled());
}

// Three questions of two answers, each with accepted answers for both.
const twoAnswers = ['title = "Noms"', 'answers = 2', 'columns = ["Pays", "Capitale"]'];
for (let k = 1; k <= 3; k++) {
  twoAnswers.push('', '[[question]]', `text = "Question ${k}"`, `answer = "a${k}"`, `answer2 = "b${k}"`,
    `accept = ["x${k}"]`, `accept2 = ["y${k}"]`);
}

// The accessible name of every control of each question card, as the
// browser gives it to a screen reader.
async function controlNames(page) {
  const cdp = await page.context().newCDPSession(page);
  const { root: doc } = await cdp.send('DOM.getDocument', { depth: -1 });
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byBackend = new Map(nodes.filter((n) => n.backendDOMNodeId).map((n) => [n.backendDOMNodeId, n]));
  const out = [];
  for (let k = 1; k <= 3; k++) {
    const { nodeIds } = await cdp.send('DOM.querySelectorAll',
      { nodeId: doc.nodeId, selector: `[data-question="${k}"] :is(input, textarea, select, button)` });
    for (const nodeId of nodeIds) {
      const { node } = await cdp.send('DOM.describeNode', { nodeId });
      const ax = byBackend.get(node.backendNodeId);
      if (!ax || ax.ignored) continue;
      const attrs = Object.fromEntries((node.attributes || []).reduce((pairs, v, i, all) =>
        (i % 2 ? pairs : [...pairs, [v, all[i + 1]]]), []));
      out.push({ k, name: ax.name?.value || '', what: `${node.localName} ${attrs['data-field'] || attrs['data-media'] || attrs['data-try'] || attrs['data-item'] || ''}` });
    }
  }
  await cdp.detach();
  return out;
}

test('every control of a question names its question; the second answer\'s names say so; what cannot act is disabled', async () => {
  const page = await openStudio(1280, 900);
  await opened(page, 'noms.toml', twoAnswers);
  const names = await controlNames(page);
  assert.ok(names.length >= 3 * 15, `${names.length} controls`);
  for (const { k, name, what } of names) {
    assert.match(name, new RegExp(`question ${k}\\b`, 'i'), `${what} of question ${k}: "${name}"`);
  }
  // No two controls of a question share a name: a screen reader tells each apart.
  for (let k = 1; k <= 3; k++) {
    const own = names.filter((n) => n.k === k).map((n) => n.name);
    assert.deepEqual(own.filter((n, i) => own.indexOf(n) !== i), [], `question ${k}`);
  }
  const accept2 = page.locator('[data-question="2"] [data-field="accept2"]');
  assert.match(await accept2.locator(':scope > button').getAttribute('aria-label'), /deuxième réponse acceptée à la question 2/);

  // Moving the first up, the last down, or deleting the only question: nothing to do, so disabled.
  const tool = (k, name) => page.locator(`[data-question="${k}"] .tools button`, { hasText: name });
  assert.equal(await tool(1, 'Monter').isDisabled(), true);
  assert.equal(await tool(2, 'Monter').isDisabled(), false);
  assert.equal(await tool(3, 'Descendre').isDisabled(), true);
  await tool(3, 'Monter').click();
  await page.evaluate(() => mirvoStudio.settled());
  assert.equal(await tool(3, 'Descendre').isDisabled(), true);
  assert.equal(await tool(2, 'Descendre').isDisabled(), false);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a click on each problem focuses its very field, which is marked invalid', async () => {
  const page = await openStudio(1280, 900);
  await opened(page, 'fautes.toml', ['title = "Fautes"', '',
    '[[question]]', 'text = "Sans réponse"', '',
    '[[question]]', 'text = "Une liste"', 'answer = "a"', 'accept = ["b", "", "c", ""]', '',
    '[[question]]', 'text = "Un emoji"', 'answer = "chat 🐱"']);
  const expected = [
    ['1', 'answer', undefined],
    ['2', 'accept', '2'],
    ['2', 'accept', '4'],
    ['3', 'answer', undefined],
  ];
  const buttons = page.locator('[data-problems] li.error button');
  assert.equal(await buttons.count(), expected.length, await page.textContent('[data-problems]'));
  for (let i = 0; i < expected.length; i++) {
    await buttons.nth(i).click();
    const focused = await page.evaluate(() => {
      const a = document.activeElement;
      return [a.closest('[data-question]')?.dataset.question, a.closest('[data-key]')?.dataset.key, a.dataset.item,
        a.getAttribute('aria-invalid')];
    });
    assert.deepEqual(focused, [...expected[i], 'true'], `problem ${i + 1}`);
  }
  // Only the wrong items are marked: the first and third accepted answers are not.
  assert.deepEqual(await page.$$eval('[data-question="2"] [data-field="accept"] input',
    (inputs) => inputs.map((i) => i.getAttribute('aria-invalid'))), [null, 'true', null, 'true']);
  // The mark is seen, not only announced.
  assert.notEqual(await page.$eval('[data-question="2"] [data-item="2"]', (e) => getComputedStyle(e).borderColor),
    await page.$eval('[data-question="2"] [data-item="1"]', (e) => getComputedStyle(e).borderColor));
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// Tab (or Shift+Tab) through the whole studio: at every stop the focused
// control is in sight, not under the sticky bar. A visually hidden file
// input shows its focus on the button after it.
async function tabThrough(page, key) {
  const stops = [];
  await page.evaluate(() => document.activeElement?.blur());
  for (let i = 0; i < 400; i++) {
    await page.keyboard.press(key);
    const stop = await page.evaluate(() => {
      const a = document.activeElement;
      if (!a || a === document.body) return null;
      const bar = document.querySelector('.bar');
      const shown = a.classList.contains('visually-hidden') && a.nextElementSibling ? a.nextElementSibling : a;
      const r = shown.getBoundingClientRect();
      return { id: a.id || a.dataset.action || a.dataset.field || a.textContent.trim().slice(0, 30),
        inBar: bar.contains(a), top: r.top, bottom: r.bottom, barBottom: bar.getBoundingClientRect().bottom,
        height: innerHeight, path: `${a.closest('[data-question]')?.dataset.question || ''} ${a.localName}` };
    });
    // Where the pass before left the focus outside the page, the first key
    // may only bring it back to the page; the pass starts from there.
    if (!stop && !stops.length && i < 3) continue;
    if (!stop) break;
    if (stops.length && stops[0].id === stop.id && stops[0].path === stop.path && stops.length > 5) break;
    stops.push(stop);
  }
  return stops;
}

for (const [width, height] of [[1280, 800], [390, 844]]) {
  test(`Tab and Shift+Tab over the whole studio, ${width} pixels wide: the focus is never under the bar`, async () => {
    const page = await openStudio(width, height);
    await opened(page, 'clavier.toml', twoAnswers);
    for (const key of ['Tab', 'Shift+Tab']) {
      const stops = await tabThrough(page, key);
      assert.ok(stops.length > 60, `${key}: ${stops.length} stops`);
      // The preview's frame is left out: the focus is in the page it plays, which is the
      // exported page's own. What is taller than the room under the bar is in sight from its top.
      const fits = (s) => s.bottom - s.top <= s.height - s.barBottom;
      const hidden = stops.filter((s) => !s.inBar && !s.path.endsWith('iframe') &&
        (s.top < s.barBottom - 1 || s.top > s.height || (fits(s) && s.bottom > s.height + 1)));
      assert.deepEqual(hidden, [], `${key}: ${hidden.length} of ${stops.length} stops out of sight`);
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

test('a media file chosen is refused as a dropped one is; the notice goes once a file is taken; the overlay goes after a drop', async () => {
  const page = await openStudio(1280, 900);
  await opened(page, 'images.toml', ['title = "Images"', 'layout = "picture"', '',
    '[[question]]', 'text = "Rouge"', 'answer = "rouge"']);
  const media = '[data-question="1"] [data-media="media"]';
  await page.setInputFiles(media, path.join(data, 'fake.jpg'));
  await page.waitForFunction(() => /n’est pas une image/.test(document.querySelector('#notice').textContent));
  const chosen = await page.textContent('#notice');
  assert.equal(await page.evaluate(() => mirvoStudio.doc().questions[0].media), undefined, 'nothing taken');

  // The same file dropped: the same words.
  await page.evaluate(() => document.querySelector('#notice').textContent = '');
  const fake = fs.readFileSync(path.join(data, 'fake.jpg')).toString('base64');
  await page.evaluate((b64) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))], 'fake.jpg'));
    const field = document.querySelector('[data-question="1"] [data-key="media"]');
    document.dispatchEvent(new DragEvent('dragenter', { dataTransfer: transfer, bubbles: true }));
    field.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, fake);
  await page.waitForFunction(() => document.querySelector('#notice').textContent !== '');
  assert.equal(await page.textContent('#notice'), chosen);
  assert.equal(await page.isHidden('#drop'), true, 'the overlay is gone after the drop');

  // A picture taken: the refusal is no longer said.
  await page.setInputFiles(media, path.join(data, 'red.jpg'));
  await page.waitForFunction(() => mirvoStudio.doc().questions[0].media === 'media/red.jpg');
  await page.evaluate(() => mirvoStudio.settled());
  assert.equal(await page.textContent('#notice'), '');
  // With its picture, the question's text is not shown by the picture layout, and the field says so.
  assert.match(await page.textContent('[data-question="1"] [data-key="text"] .field-note'), /ne montre pas|que sans image/);
  await page.click('[data-question="1"] [data-key="media"] button:has-text("Retirer")');
  await page.evaluate(() => mirvoStudio.settled());
  assert.equal(await page.isHidden('[data-question="1"] [data-key="text"] .field-note'), true);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
