// The page's module and the native command are one simulation: a replay recorded by
// either plays in the other as the same run, its state checked at every second of game
// time (a playback that parts says so). Under node, without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { repo } from './browser.mjs';

const dir = path.join(repo, 'build', 'web', 'app', 'web');
const native = path.join(repo, 'build', 'release', 'app', 'trailbound');
const require = createRequire(import.meta.url);
const create = require(path.join(dir, 'trailbound.js'));
const M = await create({ locateFile: (f) => path.join(dir, f), wasmBinary: fs.readFileSync(path.join(dir, 'trailbound.wasm')),
  printErr: () => {} });
const decoder = new TextDecoder();
const step = (g, dt) => JSON.parse(decoder.decode(g.frame(dt)));

function nativeCommand(args) {
  assert.ok(fs.existsSync(native), `no native build at ${native} (make build)`);
  return spawnSync(native, args, { encoding: 'utf8' });
}

const tmp = () => fs.mkdtempSync(path.join(os.tmpdir(), 'trailbound-every-build-'));

// The replay with its end line made right again for the bytes before it.
function sealed(lines) {
  const body = `${lines.slice(0, -2).join('\n')}\n`;
  let h = 0x811c9dc5;
  for (const byte of Buffer.from(body)) h = Math.imul(h ^ byte, 0x01000193) >>> 0;
  return `${body}end ${h.toString(16).padStart(8, '0')}\n`;
}

// The first driving input after the sixth second turned the other way: the replay and
// the second where its state parts.
function oneInputChanged(text, turn) {
  const lines = text.split('\n');
  const at = lines.findIndex((l) => turn.test(l) && Number(l.split(' ')[0]) > 6 * 60);
  assert.ok(at > 0, 'no such input');
  const w = lines[at].split(' ');
  w[3] = String(-Number(w[3]) || 0.5);
  lines[at] = w.join(' ');
  return [sealed(lines), Math.floor(Number(w[0]) / 60) + 1];
}

test('a replay the native command recorded plays on the page to the same finish; one input changed parts where it was made', () => {
  const d = tmp();
  const file = path.join(d, 'native.replay');
  const run = nativeCommand(['run', '--level', '2', '--autopilot', '--skip-cutscenes', '--prefs', ':memory:', '--record', file]);
  assert.equal(run.status, 0, run.stderr);
  assert.match(run.stdout, /^level 2 .*: finish \d+\.\d+ s/);
  const text = fs.readFileSync(file, 'utf8');
  assert.match(text, /\nhash 60 [0-9a-f]{16}\n/);
  fs.rmSync(d, { recursive: true });
  const [changed, second] = oneInputChanged(text, / drive /);
  for (const [name, replay, warning] of [['as recorded', text, null],
    ['one input changed', changed, `this replay parts from the recorded run at second ${second} of its game time`]]) {
    const g = new M.WebGame('/content');
    assert.equal(g.startReplay(replay), '', name);
    let v = step(g, 1 / 60);
    let won = false;
    while (v.replay.frame < v.replay.frames) {
      v = step(g, 1 / 60);
      won ||= v.panels.some((p) => p.name === 'winPanel');
    }
    const parts = g.warnings().split('\n').filter((l) => /parts from/.test(l));
    assert.deepEqual(parts, warning ? [warning] : [], name);
    if (!warning) assert.ok(won, 'the win panel never showed');
    g.delete();
  }
});

test('a run the page recorded plays in the native command as the same run; one input changed parts where it was made', () => {
  const g = new M.WebGame('/content');
  assert.ok(g.startLevel(3), g.error());
  // A player's drive: the engine started, then turns either way at full throttle.
  for (let i = 0; i < 20 * 60; ++i) {
    if (i === 2) g.tap('EngineButton');
    if (i % 120 === 10) g.drive(1, i % 240 === 10 ? 0.6 : -0.4, 0);
    step(g, 1 / 60);
  }
  const text = g.replayText();
  g.delete();
  assert.match(text, /^trailbound replay 1\nbuild web-/);
  const d = tmp();
  const file = path.join(d, 'page.replay');
  fs.writeFileSync(file, text);
  const played = nativeCommand(['replay', file]);
  assert.equal(played.stderr, '');
  assert.equal(played.status, 0);

  // A turn after the sixth second the other way: the state parts in that second.
  const [changed, second] = oneInputChanged(text, / drive 1 /);
  fs.writeFileSync(file, changed);
  const parted = nativeCommand(['replay', file]);
  assert.equal(parted.status, 1, parted.stderr);
  assert.equal(parted.stderr,
    `trailbound replay: ${file}: parts from the recorded run at second ${second} of its game time (the state differs from the recording's)\n`);
  fs.rmSync(d, { recursive: true });
});
