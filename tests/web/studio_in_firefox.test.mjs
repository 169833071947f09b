// The studio in Debian's Firefox ESR, opened from disk: a quiz made through
// its fields (a question of choices among them) downloads the executable `mirvo build` makes of the downloaded
// source, byte for byte, and the work is there again when the studio is
// opened anew in the same profile.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { launchFirefox, openPage, downloaded } from './firefox.mjs';
import { matchesMirvo, writeStudio } from './studio_outputs.mjs';

const out = path.join(process.env.MIRVO_TEST_OUT, 'studio_in_firefox');
const q = (k, inner) => `[data-question="${k}"] ${inner}`;
const fill = (page, selector, value) => page.locator(selector).fill(value);
const valueOf = (page, selector) => page.$eval(selector, (e) => e.value);
const download = (browser, page, action) => downloaded(browser, () => page.click(`[data-action="${action}"]`));

async function waitForNoProblems(page) {
  await page.waitForFunction(() => {
    const p = document.querySelector('[data-problems]');
    return p && p.dataset.errors === '0' && p.dataset.warnings === '0';
  });
}

test('a quiz made in the studio in Firefox ESR downloads what mirvo builds, and comes back on reopening', async () => {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  const url = writeStudio(out);
  const browser = await launchFirefox(out);
  try {
    let page = await openPage(browser, url);
    await fill(page, '[data-field="title"]', 'Mots & sens: l\u2019été');
    await fill(page, q(1, '[data-field="text"]'), 'heart');
    await fill(page, q(1, '[data-field="answer"]'), 'cœur');
    await page.click('[data-action="add-question"]');
    await fill(page, q(2, '[data-field="text"]'), 'tree');
    await fill(page, q(2, '[data-field="answer"]'), 'arbre');
    await page.click(q(2, '[data-field="accept"] button'));
    await fill(page, q(2, '[data-field="accept"] [data-item="1"]'), 'un arbre');
    // A question of choices, two of them to tick: check boxes for the pupil.
    await page.click('[data-action="add-question"]');
    await fill(page, q(3, '[data-field="text"]'), 'Lesquels sont des arbres ?');
    await page.select(q(3, '[data-field="kind"]'), 'choice');
    await page.waitForSelector(q(3, '[data-item="2"] [data-part="text"]'));
    await fill(page, q(3, '[data-item="1"] [data-part="text"]'), 'chêne');
    await fill(page, q(3, '[data-item="2"] [data-part="text"]'), 'rose');
    await page.click(q(3, '[data-action="add-choice"]'));
    await page.waitForSelector(q(3, '[data-item="3"] [data-part="text"]'));
    await fill(page, q(3, '[data-item="3"] [data-part="text"]'), 'hêtre');
    await page.click(q(3, '[data-field="several"]'));
    await page.click(q(3, '[data-item="1"] [data-right]'));
    await page.click(q(3, '[data-item="3"] [data-right]'));
    await waitForNoProblems(page);

    const exe = await download(browser, page, 'download-exe');
    const source = await download(browser, page, 'download-source');
    assert.equal(exe.name, 'Mots & sens l\u2019été.exe');
    const toml = matchesMirvo(path.join(out, 'made'), 'Firefox ESR', { source, exe });
    const written = fs.readFileSync(path.join(out, 'made', toml), 'utf8');
    assert.match(written, /accept = \["un arbre"\]/);
    assert.match(written, /choices = \["chêne", "rose", "hêtre"\]\nanswer = \["chêne", "hêtre"\]\n/);
    assert.deepEqual(page.errors, []);
    assert.deepEqual(page.strayRequests, []);
    await page.close();

    // Opened again in the same profile: the work is restored from storage.
    page = await openPage(browser, url);
    assert.equal(await valueOf(page, '[data-field="title"]'), 'Mots & sens: l\u2019été');
    assert.equal(await valueOf(page, q(2, '[data-field="answer"]')), 'arbre');
    assert.equal(await valueOf(page, q(2, '[data-field="accept"] [data-item="1"]')), 'un arbre');
    assert.equal(await valueOf(page, q(3, '[data-item="3"] [data-part="text"]')), 'hêtre');
    await waitForNoProblems(page);
    const again = await download(browser, page, 'download-source');
    assert.ok(again.bytes.equals(source.bytes), 'the source downloaded after reopening differs');
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});
