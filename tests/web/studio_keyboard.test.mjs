// The studio with the keyboard and a screen reader's names, in Debian's
// chromium: every control of a question names that question; a problem
// takes you to its very field, marked invalid; Tab and Shift+Tab never leave
// the focus under the sticky bar, wide or phone-sized; a file chosen for a
// media field is refused as a dropped one is.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { studioInChromium, downloaded, axeViolations } from './studio_chromium.mjs';
import { matchesMirvo } from './studio_outputs.mjs';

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
async function controlNames(page, count = 3) {
  const cdp = await page.context().newCDPSession(page);
  const { root: doc } = await cdp.send('DOM.getDocument', { depth: -1 });
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byBackend = new Map(nodes.filter((n) => n.backendDOMNodeId).map((n) => [n.backendDOMNodeId, n]));
  const out = [];
  for (let k = 1; k <= count; k++) {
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

// Tab until the focus is on `selector` (at most `limit` keys), as a teacher
// without a mouse reaches a field.
async function tabTo(page, selector, limit = 60) {
  for (let i = 0; i < limit; i++) {
    if (await page.evaluate((s) => document.activeElement?.matches(s), selector)) return;
    await page.keyboard.press('Tab');
  }
  assert.fail(`${selector} not reached by Tab`);
}
const q = (k, inner) => `[data-question="${k}"] ${inner}`;
const choice = (k, i, inner) => q(k, `[data-field="choices"] [data-item="${i}"] ${inner}`);
const settledCounts = async (page) => {
  await page.evaluate(() => mirvoStudio.settled());
  return page.$eval('[data-problems]', (e) => [Number(e.dataset.errors), Number(e.dataset.warnings)]);
};

test('a choice quiz made with the keyboard alone downloads what mirvo builds and exports from its source', async () => {
  const page = await openStudio(1280, 900);
  await page.focus('[data-field="title"]');
  await page.keyboard.type('Fleuves');
  // One right choice, written, ticked with Space, one more added with Enter and moved up with Alt+Up, shuffled.
  await tabTo(page, q(1, '[data-field="text"]'));
  await page.keyboard.type('Le plus long fleuve de France ?');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.field), 'kind');
  await page.keyboard.press('ArrowDown');
  await page.waitForSelector(choice(1, 1, '[data-part="text"]'));
  await tabTo(page, choice(1, 1, '[data-part="text"]'));
  await page.keyboard.type('La Loire');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Space');
  await tabTo(page, choice(1, 2, '[data-part="text"]'));
  await page.keyboard.type('La Seine');
  await tabTo(page, q(1, '[data-action="add-choice"]'));
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.closest('[data-item]')?.dataset.item), '3');
  await page.keyboard.type('Le Rhône');
  await page.keyboard.press('Alt+ArrowUp');
  await page.evaluate(() => mirvoStudio.settled());
  assert.deepEqual(await page.evaluate(() => [document.activeElement.value, document.activeElement.closest('[data-item]').dataset.item,
    document.activeElement.closest('[data-question]').dataset.question]), ['Le Rhône', '2', '1'], 'the focus moves with the choice');
  await tabTo(page, q(1, '[data-field="shuffle"]'));
  await page.keyboard.press('Space');

  // Several right, to tick exactly: "several may be right" makes check boxes of them.
  await tabTo(page, '[data-action="add-question"]', 200);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.activeElement === document.querySelector('[data-question="2"] [data-field="text"]'));
  await page.keyboard.type('Lesquels se jettent dans la Manche ?');
  await page.keyboard.press('Tab');
  await page.keyboard.press('ArrowDown');
  await page.waitForSelector(choice(2, 1, '[data-part="text"]'));
  // Enter in the last choice's text adds the next one.
  for (const [i, text, right] of [[1, 'La Seine', true], [2, 'La Garonne', false], [3, 'La Somme', true]]) {
    if (i === 3) await page.keyboard.press('Enter');
    else await tabTo(page, choice(2, i, '[data-part="text"]'));
    await page.keyboard.type(text);
    if (right) {
      await page.keyboard.press('Tab');
      await page.keyboard.press('Space');
    }
  }
  await tabTo(page, q(2, '[data-field="several"]'));
  await page.keyboard.press('Space');
  assert.deepEqual(await settledCounts(page), [0, 0], await page.textContent('[data-problems]'));
  assert.equal(await page.isChecked(q(2, '[data-field="several"]')), true);
  // Questions of choices have no typed answer to try: the preview plays them.
  assert.equal(await page.isVisible(q(1, '[data-field="answer"]')), false);
  assert.equal(await page.isVisible(q(1, '[data-try="1"]')), false);
  assert.deepEqual(await axeViolations(page), [], 'cards with choices');

  const get = (action) => downloaded(page, `[data-action="${action}"]`);
  const made = { exe: await get('download-exe'), exe64: await get('download-exe64'), html: await get('download-html'),
    source: await get('download-source') };
  const dir = path.join(out, 'choices');
  const toml = fs.readFileSync(path.join(dir, matchesMirvo(dir, 'choices by keyboard', made)), 'utf8');
  assert.match(toml, /choices = \["La Loire", "Le Rhône", "La Seine"\]\nanswer = "La Loire"\nshuffle = true\n/);
  assert.match(toml, /choices = \["La Seine", "La Garonne", "La Somme"\]\nanswer = \["La Seine", "La Somme"\]\n/);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('every control of a choice question names its choice and question, none alike; what cannot act is disabled', async () => {
  const page = await openStudio(1280, 900);
  await opened(page, 'choix.toml', ['title = "Choix"', '',
    '[[question]]', 'text = "Vrai ou faux ?"', 'choices = ["Vrai", "Faux"]', 'answer = "Vrai"', '',
    '[[question]]', 'text = "Lesquels ?"', 'choices = ["a", "b", "c"]', 'answer = ["a", "c"]', 'shuffle = true']);
  const names = await controlNames(page, 2);
  for (const { k, name, what } of names) assert.match(name, new RegExp(`question ${k}\\b`, 'i'), `${what} of question ${k}: "${name}"`);
  for (const k of [1, 2]) {
    const own = names.filter((n) => n.k === k).map((n) => n.name);
    assert.deepEqual(own.filter((n, i) => own.indexOf(n) !== i), [], `question ${k}`);
  }
  assert.ok(names.some((n) => n.k === 2 && /^Juste\s*, choix 3, question 2$/.test(n.name)), names.map((n) => n.name).join(' | '));
  // Two choices are the fewest: neither can be removed; the first cannot go up, the last down.
  const part = (k, i, p) => page.isDisabled(choice(k, i, `[data-part="${p}"]`));
  assert.deepEqual([await part(1, 1, 'remove'), await part(1, 1, 'up'), await part(1, 2, 'down'), await part(2, 2, 'remove')],
    [true, true, true, false]);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
