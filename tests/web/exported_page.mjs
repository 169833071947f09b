// What the Chromium tests of the exported page share: a quiz source exported
// by mirvo into the test's folder, Debian's Chromium, and an axe-core audit.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(path.join(process.env.MIRVO_ROOT, 'package.json'));
const { chromium } = require('playwright-core');
let axeSource = null;

// The page of `toml`, exported as DIR/NAME.html; its file: URL.
export function exportQuiz(dir, name, toml) {
  fs.writeFileSync(path.join(dir, name + '.toml'), toml);
  const run = spawnSync(process.env.MIRVO_CLI, ['export', name + '.toml', '-o', name + '.html'], { cwd: dir, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return 'file://' + path.join(dir, name + '.html');
}

export const launchChromium = () =>
  chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });

// Every axe-core violation on the page as it stands, whatever its impact.
export async function axeViolations(page) {
  axeSource ??= fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}
