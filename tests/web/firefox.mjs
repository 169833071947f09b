// Debian's Firefox ESR for the web tests, driven by puppeteer-core over
// WebDriver BiDi: each launch gets a fresh profile, saves every download
// into its own folder without asking, and may reach nothing but the file
// it opens (and its data: and blob: URLs).
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(path.join(process.env.MIRVO_ROOT, 'package.json'));
const puppeteer = require('puppeteer-core');

// /usr/bin/firefox-esr is Debian's link to the real binary.
const FIREFOX = '/usr/bin/firefox-esr';
const PART_SUFFIX = '.part';
const POLL_MS = 50;

// A browser with its profile and download folder under DIR; close it in a finally.
export async function launchFirefox(dir) {
  fs.mkdirSync(dir, { recursive: true });
  const profile = fs.mkdtempSync(path.join(dir, 'profile-'));
  const downloads = fs.mkdtempSync(path.join(dir, 'downloads-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
    userDataDir: profile,
    extraPrefsFirefox: {
      // A French teacher's browser: the studio speaks French.
      'intl.accept_languages': 'fr-FR, fr',
      'browser.download.folderList': 2,
      'browser.download.dir': downloads,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.alwaysOpenPanel': false,
      'browser.download.start_downloads_in_tmp_dir': false,
      // Nothing from the network: updates, studies, safe browsing lists.
      'network.proxy.type': 1,
      'network.proxy.http': '127.0.0.1',
      'network.proxy.http_port': 9,
      'network.proxy.ssl': '127.0.0.1',
      'network.proxy.ssl_port': 9,
      'network.proxy.allow_hijacking_localhost': true,
    },
  });
  browser.downloads = downloads;
  return browser;
}

// A new tab of BROWSER at URL once the page says it is ready; the page's
// uncaught errors collect in page.errors and file:, data: and blob: are the
// only addresses it may reach (the rest in page.strayRequests).
export async function openPage(browser, url) {
  const page = await browser.newPage();
  page.errors = [];
  page.strayRequests = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('dialog', (d) => d.accept());
  page.on('request', (r) => {
    if (!/^(file|data|blob):/.test(r.url())) page.strayRequests.push(r.url());
  });
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  return page;
}

// The file that ACTION makes the page download: its name and bytes, taken
// out of the download folder once Firefox has finished writing it.
export async function downloaded(browser, action, timeoutMs = 30000) {
  const dir = browser.downloads;
  const before = new Set(fs.readdirSync(dir));
  await action();
  const deadline = Date.now() + timeoutMs;
  let lastSize = -1;
  for (;;) {
    const names = fs.readdirSync(dir);
    const fresh = names.filter((n) => !before.has(n) && !n.endsWith(PART_SUFFIX));
    const writing = names.some((n) => n.endsWith(PART_SUFFIX));
    // Firefox first makes the file empty, writes beside it and renames:
    // done once no part is left and the size held still for one poll.
    const size = fresh.length === 1 ? fs.statSync(path.join(dir, fresh[0])).size : -1;
    if (fresh.length === 1 && !writing && size > 0 && size === lastSize) {
      const file = path.join(dir, fresh[0]);
      const bytes = fs.readFileSync(file);
      fs.rmSync(file);
      return { name: fresh[0], bytes };
    }
    lastSize = size;
    if (fresh.length > 1) throw new Error(`one download expected, got ${fresh.join(', ')}`);
    if (Date.now() > deadline) throw new Error(`no download in ${dir} after ${timeoutMs} ms`);
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}
