// The start-up every studio test in Debian's chromium shares: the studio
// written by mirvo (with the players ./test.sh built) into the test's own
// folder, one chromium for the file, a fresh profile per teacher's browser
// (French, downloads kept, nothing reachable but the file itself), and the
// studio opened in it once its kept work is back and checked.
//
//   const studio = studioInChromium('studio-keyboard');
//   const page = await studio.open();                  // a fresh profile
//   const page = await studio.open(context);           // another tab of that profile
//
// Every request the studio makes outside file:, data: and blob: is refused,
// and the suite fails at its end if there was one.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { writeStudio } from './studio_outputs.mjs';

const requireRoot = createRequire(path.join(process.env.MIRVO_ROOT, 'package.json'));
const { chromium } = requireRoot('playwright-core');
const axeSource = fs.readFileSync(requireRoot.resolve('axe-core/axe.min.js'), 'utf8');

export const chromiumArgs = ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--no-first-run'];
export const launchChromium = () => chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: chromiumArgs });
export { chromium };

// A fresh profile of `browser` as a French teacher's or pupil's (downloads
// kept, 1280 x 900; `options` as playwright's newContext takes them) in which
// nothing but the file itself is reachable: any other request is refused and
// its address pushed on `strayRequests`.
export async function offlineContext(browser, strayRequests, options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 900 },
    locale: 'fr-FR', ...options });
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith('file://') || url.startsWith('data:') || url.startsWith('blob:')) return route.continue();
    strayRequests.push(url);
    return route.abort();
  });
  return context;
}

// The suite's folder (MIRVO_TEST_OUT/NAME, emptied), its studio and its
// browser, made before the tests and closed after them. `setUp(out)` runs
// once the studio is written; `acceptDialogs: false` leaves the page's
// dialogs to the test (unhandled, the browser dismisses them).
export function studioInChromium(name, { setUp, acceptDialogs = true } = {}) {
  const out = path.join(process.env.MIRVO_TEST_OUT, name);
  const strayRequests = [];
  const suite = { out, url: null, browser: null };

  before(async () => {
    fs.rmSync(out, { recursive: true, force: true });
    fs.mkdirSync(out, { recursive: true });
    suite.url = writeStudio(out);
    await setUp?.(out);
    suite.browser = await launchChromium();
  });
  after(async () => {
    await suite.browser?.close();
    assert.deepEqual(strayRequests, [], 'the studio asked for something on the network');
  });

  // A fresh profile (its own storage); `options` as playwright's newContext takes them.
  suite.newContext = (options = {}) => offlineContext(suite.browser, strayRequests, options);

  // A tab of `context` (a fresh profile when none) on the studio, its
  // errors gathered in page.errors; resolves once the studio is ready.
  suite.open = async (context) => {
    const page = await (context || await suite.newContext()).newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    if (acceptDialogs) page.on('dialog', (d) => d.accept());
    await page.goto(suite.url);
    await ready(page);
    return page;
  };
  return suite;
}

// The studio opened and ready: its kept work back and checked.
export const ready = (page) => page.waitForSelector('body[data-ready]');

// The file the click on `selector` downloads: { name, bytes, path }.
export async function downloaded(page, selector) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  const file = await download.path();
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(file), path: file };
}

// axe-core's violations on the page as it stands ("id (impact): targets"),
// those of `impacts` only when given.
export async function axeViolations(page, impacts) {
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.filter((v) => !impacts || impacts.includes(v.impact))
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}
export const serious = ['serious', 'critical'];
