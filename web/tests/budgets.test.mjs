// The page's budgets, measured in headless chromium while driving every level: frames per
// second at 960x600 and at 844x390 (scale 2), the cost of drawing a frame beside that of
// the ground alone, the first frame, download size and memory. The figures go to
// build/web-artifacts/budgets.json. Size and memory are checked always; the timings depend
// on the machine's free cores, so they are checked when TRAILBOUND_FPS_MIN is set (e.g. 50).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { openBrowser, openGame, repo, artifacts, startDriving, installRouteDriver } from './browser.mjs';

const MB = 1024 * 1024;
// Each figure is the median of this many display frames (two seconds at 60 fps), and of
// this many timed draws.
const FRAMES = 120, DRAWS = 40;
let b;
before(async () => { b = await openBrowser(); });
after(async () => { await b.close(); });

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

test('budgets: size, memory and frame rate of every level', async () => {
  const page_ = path.join(repo, 'build', 'web-page');
  const scripts = [path.join(page_, 'game', 'trailbound.wasm'), path.join(page_, 'game', 'trailbound.js'),
    path.join(page_, 'node_modules', 'three', 'build', 'three.module.min.js'),
    ...fs.readdirSync(path.join(page_, 'src')).filter((f) => f.endsWith('.js')).map((f) => path.join(page_, 'src', f))];
  const size = scripts.reduce((n, f) => n + gzipped(f), 0);
  const figures = { gzippedScriptsAndWasm: size, levels: [] };

  const ctx = await b.context();
  for (let level = 1; level <= 10; ++level) {
    const page = await openGame(ctx, b.base, `?level=${level}`);
    // From the address opened to the first frame drawn.
    const firstFrameMs = await page.evaluate(() => window.trailbound.firstFrameMs);
    // Measured while driving, as the player sees the level.
    await startDriving(page);
    await page.evaluate(installRouteDriver, level);
    await page.evaluate(() => { window.trailbound.intervals.length = 0; });
    await page.waitForFunction((n) => window.trailbound.intervals.length >= n, FRAMES, { timeout: 120000 });
    const m = await page.evaluate((n) => {
      const iv = window.trailbound.intervals.slice(-n).sort((a, b) => a - b);
      // The page's own work a frame (game frame, drawing, widgets), apart from waiting
      // for the display: what is left of the budget on a machine busy with other work.
      const work = window.trailbound.frameMs.slice(-n).sort((a, b) => a - b);
      const mem = window.trailbound.memory();
      return { medianMs: iv[iv.length >> 1], workMs: work[work.length >> 1], wasm: mem.wasm, js: mem.js };
    }, FRAMES);
    // The cost of drawing, measured apart from the frame rate (reading pixels back slows frames).
    await page.evaluate(() => { window.trailbound.world.measure = { draw: [], reference: [] }; });
    await page.waitForFunction((n) => window.trailbound.world.measure.draw.length >= n, DRAWS, { timeout: 120000 });
    const draw = await page.evaluate((n) => {
      const w = window.trailbound.world, med = (a) => { const s = a.slice(-n).sort((x, y) => x - y); return s.length ? s[s.length >> 1] : 0; };
      const r = { drawMs: med(w.measure.draw), referenceMs: med(w.measure.reference) };
      w.measure = null;
      return r;
    }, DRAWS);
    const fps = 1000 / m.medianMs;
    figures.levels.push({ level, firstFrameMs: Math.round(firstFrameMs), drawMs: Math.round(draw.drawMs * 10) / 10,
      terrainAloneMs: Math.round(draw.referenceMs * 10) / 10, fps: Math.round(fps * 10) / 10, frameWorkMs: Math.round(m.workMs * 100) / 100, wasmBytes: m.wasm, jsHeapBytes: m.js });
    console.log(`level ${level}: draw ${draw.drawMs.toFixed(1)} ms (the ground alone ${draw.referenceMs.toFixed(1)} ms),`);
    console.log(`level ${level}: ${fps.toFixed(1)} fps (median), ${m.workMs.toFixed(2)} ms of work a frame, wasm ${(m.wasm / MB).toFixed(1)} MB, JS heap ${(m.js / MB).toFixed(1)} MB`);
    assert.ok(m.wasm + m.js < 128 * MB, `level ${level} uses ${((m.wasm + m.js) / MB).toFixed(1)} MB`);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
  await ctx.close();

  // A phone's screen: 844x390 at scale 2, the frame rate only.
  const phone = await b.context({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2 });
  for (let level = 1; level <= 10; ++level) {
    const page = await openGame(phone, b.base, `?level=${level}`);
    await startDriving(page);
    await page.evaluate(installRouteDriver, level);
    await page.evaluate(() => { window.trailbound.intervals.length = 0; });
    await page.waitForFunction((n) => window.trailbound.intervals.length >= n, FRAMES, { timeout: 120000 });
    const ms = await page.evaluate((n) => { const iv = window.trailbound.intervals.slice(-n).sort((a, c) => a - c); return iv[iv.length >> 1]; }, FRAMES);
    figures.levels[level - 1].phoneFps = Math.round(10000 / ms) / 10;
    console.log(`level ${level} at 844x390 (scale 2): ${(1000 / ms).toFixed(1)} fps (median)`);
    await page.close();
  }
  await phone.close();
  console.log(`wasm + scripts gzipped: ${(size / MB).toFixed(2)} MB`);
  fs.writeFileSync(path.join(artifacts, 'budgets.json'), JSON.stringify(figures, null, 2));
  assert.ok(size <= 2 * MB, `wasm + scripts are ${(size / MB).toFixed(2)} MB gzipped`);
  // Timings depend on the machine's free cores: checked when TRAILBOUND_FPS_MIN is set.
  const min = Number(process.env.TRAILBOUND_FPS_MIN || 0);
  for (const l of figures.levels) assert.ok(l.fps >= min, `level ${l.level} renders at ${l.fps} fps, under ${min}`);
  if (min > 0) {
    for (const l of figures.levels) {
      assert.ok(l.firstFrameMs <= 2000, `level ${l.level} drew its first frame after ${l.firstFrameMs} ms`);
      assert.ok(l.drawMs <= 14, `level ${l.level} takes ${l.drawMs} ms to draw a frame at 960x600`);
      assert.ok(l.drawMs <= 1.5 * l.terrainAloneMs, `level ${l.level} draws in ${l.drawMs} ms, the ground alone in ${l.terrainAloneMs} ms`);
    }
  }
  // On a phone's screen the frame rate may be half.
  for (const l of figures.levels) assert.ok(l.phoneFps >= min * 0.6, `level ${l.level} renders at ${l.phoneFps} fps at 844x390, under ${min * 0.6}`);
});
