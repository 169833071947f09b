// What the studio tests of every browser share: the studio written by mirvo
// with the players ./test.sh built, and the check that what the studio
// downloaded is what mirvo makes of the downloaded source.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const fflate = createRequire(path.join(process.env.MIRVO_ROOT, 'package.json'))('fflate');
export const player32 = process.env.MIRVO_PLAYER32;
export const player64 = process.env.MIRVO_PLAYER64;

export function mirvo(cwd, ...args) {
  const r = spawnSync(process.env.MIRVO_CLI, args, { cwd, encoding: 'utf8' });
  assert.equal(r.status, 0, `mirvo ${args.join(' ')}: ${r.stderr}`);
  return r;
}

// DIR/studio.html carrying both players; its file: URL.
export function writeStudio(dir) {
  for (const [p, what] of [[player32, 'MIRVO_PLAYER32'], [player64, 'MIRVO_PLAYER64']]) {
    assert.ok(p && fs.existsSync(p), `${what}: the players are built first (${p})`);
  }
  mirvo(dir, 'studio', '-o', 'studio.html', '--player32', player32, '--player64', player64);
  return 'file://' + path.join(dir, 'studio.html');
}

// Unzips the downloaded source into DIR and compares each download given
// (exe, exe64, html: { name, bytes }) with what mirvo builds and exports
// from it. Returns the source's file name.
export function matchesMirvo(dir, label, { source, exe, exe64, html }) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  for (const [entry, bytes] of Object.entries(fflate.unzipSync(source.bytes))) {
    fs.mkdirSync(path.join(dir, path.dirname(entry)), { recursive: true });
    fs.writeFileSync(path.join(dir, entry), bytes);
  }
  const toml = source.name.replace(/\.zip$/, '.toml');
  assert.ok(fs.existsSync(path.join(dir, toml)), `${toml} in ${source.name}`);
  const made = [
    [exe, 'built.exe', ['build', toml, '-o', 'built.exe', '--player', player32], 'the 32-bit executable'],
    [exe64, 'built64.exe', ['build', toml, '-o', 'built64.exe', '--player', player64], 'the 64-bit executable'],
    [html, 'exported.html', ['export', toml, '-o', 'exported.html'], 'the page'],
  ];
  for (const [download, file, args, what] of made) {
    if (!download) continue;
    mirvo(dir, ...args);
    assert.ok(download.bytes.equals(fs.readFileSync(path.join(dir, file))), `${label}: ${what} differs`);
  }
  return toml;
}
