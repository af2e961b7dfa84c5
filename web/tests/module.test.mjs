// The game module under node, without a browser: how the page's calls meet the frame.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { repo } from './browser.mjs';
import { checkView } from '../src/view_keys.js';

const dir = path.join(repo, 'build', 'web', 'app', 'web');
const require = createRequire(import.meta.url);
const create = require(path.join(dir, 'trailbound.js'));
// Handed the wasm bytes directly: node's fetch does not read files.
const M = await create({ locateFile: (f) => path.join(dir, f), wasmBinary: fs.readFileSync(path.join(dir, 'trailbound.wasm')),
  printErr: () => {} });

const decoder = new TextDecoder();
const step = (g, dt) => JSON.parse(decoder.decode(g.frame(dt)));

function level(n) {
  const g = new M.WebGame('/content');
  assert.equal(g.error(), '');
  assert.ok(g.startLevel(n), g.error());
  return g;
}

test('a bad start names what was wrong', () => {
  for (const [start, want] of [[(g) => g.startLevel(M.levelCount), new RegExp(`level ${M.levelCount} `)],
    [(g) => g.startLevel(-1), /level -1/],
    [(g) => g.startScene('Nowhere'), /Nowhere/]]) {
    const g = new M.WebGame('/content');
    assert.equal(start(g), false);
    assert.match(g.error(), want);
    g.delete();
  }
});

test('the module\'s level count is the page\'s last level: the next index is refused', () => {
  // The page checks ?level against it before it starts anything.
  assert.ok(Number.isInteger(M.levelCount) && M.levelCount > 0, String(M.levelCount));
  for (const [index, starts] of [[M.levelCount - 1, true], [M.levelCount, false]]) {
    const g = new M.WebGame('/content');
    assert.equal(g.startLevel(index), starts, `level ${index}: ${g.error()}`);
    g.delete();
  }
});

test('without localStorage the game says so once and runs on from memory', () => {
  const g = level(0);
  assert.match(g.warnings(), /localStorage/);
  assert.equal(g.warnings().trim().split('\n').length, 1);
  g.delete();
});

test('a tap lands in the next frame, not before it', () => {
  const g = level(3);
  let v = step(g, 1 / 60);
  assert.equal(v.jeep.engine, false);
  g.tap('EngineButton');
  v = JSON.parse(g.view());
  assert.equal(v.jeep.engine, false);  // nothing happens between frames
  v = step(g, 1 / 60);
  assert.equal(v.jeep.engine, true);
  assert.ok(v.sounds.some((s) => s.clip === 'engine_start'));
  g.delete();
});

test('the page clock is limited to 0.1 s a frame, so a background tab does not leap', () => {
  const g = level(3);
  const t0 = step(g, 0).t;
  const t1 = step(g, 5).t;
  assert.ok(Math.abs(t1 - t0 - 0.1) < 1e-6, `${t0} -> ${t1}`);
  const t2 = step(g, -1).t;
  assert.ok(Math.abs(t2 - t1) < 1e-9);
  g.delete();
});

test('the view carries what the page draws: models, the camera, widgets, banners', () => {
  const g = level(1);
  const v = step(g, 1 / 60);
  assert.equal(v.scene, 'SampleScene');
  assert.equal(v.level, 1);
  assert.ok(v.camera && v.camera.p.length === 3 && v.camera.q.length === 4);
  const jeep = v.objs.find((o) => o.mesh === 'jeep');
  assert.ok(jeep && jeep.c.length === 4);
  const ground = v.objs.filter((o) => o.mesh.startsWith('ground_'));
  assert.ok(ground.length > 0 && ground.every((o) => o.size && o.size.length === 3));
  assert.ok(v.ui.some((u) => u.name === 'EngineButton' && u.button === true && u.hasRect));
  assert.deepEqual(Object.keys(v.ads).sort(), ['interstitials', 'rect', 'topLeft', 'topRight']);
  g.delete();
});

// FNV-1a 64 over bytes, as the game hashes its heights.
function fnv1a(bytes, h = 0xcbf29ce484222325n) {
  for (const byte of bytes) h = BigInt.asUintN(64, (h ^ BigInt(byte)) * 0x100000001b3n);
  return h;
}

test('every level\'s ground reaches the page with the heights the native build makes, bit for bit', () => {
  // The same value the native test suite checks: each level's heights hashed, the ten
  // hashes hashed in level order.
  let all = 0xcbf29ce484222325n;
  for (let n = 0; n < M.levelCount; n++) {
    const g = level(n);
    step(g, 1 / 60);
    const info = JSON.parse(g.terrainInfo());
    const heights = g.terrainHeights();
    assert.equal(heights.length, info.columns * info.rows, `level ${n + 1}`);
    const h = fnv1a(new Uint8Array(heights.buffer, heights.byteOffset, heights.byteLength));
    const little = new Uint8Array(8);
    new DataView(little.buffer).setBigUint64(0, h, true);
    all = fnv1a(little, all);
    g.delete();
  }
  assert.equal(all.toString(16), 'e15fc31f2e2dec3');
});

test('every surface the levels\' ground holds has a look from the table the terrain brings', async () => {
  const { SurfaceLooks } = await import('../src/surface_looks.js');
  for (let n = 0; n <= 9; n++) {
    const g = level(n);
    step(g, 1 / 60);
    const info = JSON.parse(g.terrainInfo());
    const looks = new SurfaceLooks(info.surfaces);
    assert.deepEqual(looks.missing(g.terrainSurfaces()), [], `level ${n + 1}`);
    g.delete();
  }
});

test('a surface the page has no look for is named, never drawn as another ground', async () => {
  const { SurfaceLooks } = await import('../src/surface_looks.js');
  const g = level(0);
  step(g, 1 / 60);
  const table = JSON.parse(g.terrainInfo()).surfaces;
  g.delete();
  const without = (i, field) => table.map((k, j) => (j === i ? Object.fromEntries(Object.entries(k).filter(([f]) => f !== field)) : k));
  for (const [what, bad, want] of [
    ['no table', undefined, /without its surface table/],
    ['an empty table', [], /without its surface table/],
    ['a kind without paint', without(2, 'paint'), /surface 2 \(mud\) has no paint/],
    ['a kind without dust', without(7, 'dust'), /surface 7 \(bank\) has no dust/],
    ['a paint past a colour', table.map((k, j) => (j === 0 ? { ...k, paint: 0x1000000 } : k)), /surface 0 \(grass\) has no paint/],
    ['a kind without its sound', without(5, 'sound'), /surface 5 \(stone\) has no sound/],
  ]) assert.throws(() => new SurfaceLooks(bad), want, what);
  // Samples of a kind past the table: each such value named once, the known ones not.
  const looks = new SurfaceLooks(table);
  assert.deepEqual(looks.missing(Uint8Array.of(0, table.length, 1, table.length + 3, table.length)),
    [table.length, table.length + 3]);
  assert.equal(looks.kind(table.length), null);
  assert.deepEqual(looks.kind(0).paint, [table[0].paint >> 16, (table[0].paint >> 8) & 0xff, table[0].paint & 0xff]);
});

test('every view keeps to the page\'s key table: the splash into the menu, a level driven', () => {
  for (const [start, frames] of [[(g) => g.startScene(''), 300], [(g) => g.startLevel(3), 600]]) {
    const g = new M.WebGame('/content');
    assert.ok(start(g), g.error());
    for (let i = 0; i < frames; ++i) {
      if (i === 2) { g.tap('EngineButton'); g.drive(1, 0.5, 0); }
      assert.deepEqual(checkView(step(g, 1 / 60)), [], `frame ${i}`);
    }
    g.delete();
  }
});

test('after a dig the page\'s ground mesh stands on the heights the game\'s ruts left', async () => {
  const THREE = await import('three');
  const { TerrainView } = await import('../src/terrain.js');
  const g = level(0);
  // Along the first level's route, as a player would, until the wheels have dug.
  const route = [];
  for (let k = 1; ; ++k) {
    const p = JSON.parse(g.objectPosition(`Levels/Level1/Route/wp${k}`));
    if (!p) break;
    route.push(p);
  }
  let v = step(g, 1 / 60);
  g.tap('EngineButton');
  let next = 0;
  const terrain = new TerrainView(new THREE.Group());
  for (let i = 0; i < 60 * 120 && v.ruts < 2000; ++i) {
    v = step(g, 1 / 60);
    terrain.update(v.terrain, g, 1 / 60, v.ruts);
    if (!v.jeep) continue;
    const at = v.jeep.p, fw = v.jeep.fwd;
    while (next < route.length && Math.hypot(route[next][0] - at[0], route[next][2] - at[2]) < 8) ++next;
    const tgt = next < route.length ? route[next] : [at[0] + fw[0] * 10, 0, at[2] + fw[2] * 10];
    const tx = tgt[0] - at[0], tz = tgt[2] - at[2];
    let s = 2 * (fw[2] * tx - fw[0] * tz) / Math.max(Math.hypot(tx, tz), 1e-3);
    if (fw[0] * tx + fw[2] * tz < 0) s = s < 0 ? -1 : 1;
    g.drive(1, Math.max(-1, Math.min(1, s)), 0);
  }
  assert.ok(v.ruts > 0, 'the wheels dug');
  // The queued groups drawn, with no new digging.
  for (let i = 0; i < 200 && terrain.pending.length; ++i) terrain.update(v.terrain, g, 0, v.ruts);
  assert.equal(terrain.pending.length, 0);
  const info = JSON.parse(g.terrainInfo());
  const heights = g.terrainHeights();
  const { step: every, nc, nr } = terrain.rut;
  const pos = terrain.mesh.geometry.attributes.position.array;
  let dug = 0;
  for (let r = 0; r < nr; ++r) {
    for (let c = 0; c < nc; ++c) {
      const i = Math.min(r * every, info.rows - 1) * info.columns + Math.min(c * every, info.columns - 1);
      assert.equal(pos[(r * nc + c) * 3 + 1], heights[i], `vertex ${c},${r}`);
      if (heights[i] < terrain.made[i]) ++dug;
    }
  }
  assert.ok(dug > 0, 'a dug sample lies under a vertex');
  g.delete();
});
