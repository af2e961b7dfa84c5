// The engine as the player hears it, measured at the engine's output stage with an
// AnalyserNode: silent with the engine off, above silence once it runs, and a note that
// climbs as the jeep speeds up, following the jeep's own gear. Every wait is on the game's own state.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, until, touch } from './browser.mjs';
import { EngineSound } from '../src/engine_sound.js';

let b;
before(async () => { b = await openBrowser(); });
after(async () => { await b.close(); });

// Loudness (RMS) and fundamental (Hz, by autocorrelation over 20 to 400 Hz) of what the
// engine puts out now.
const listen = (page) => page.evaluate(() => {
  const e = window.trailbound.sound.engine;
  const a = e.analyser;
  const x = new Float32Array(a.fftSize);
  a.getFloatTimeDomainData(x);
  let sum = 0;
  for (const v of x) sum += v * v;
  const rms = Math.sqrt(sum / x.length);
  const rate = e.ctx.sampleRate;
  const lo = Math.floor(rate / 400), hi = Math.ceil(rate / 20);
  const corr = new Float64Array(hi + 1);
  let best = 0;
  for (let lag = lo; lag <= hi; ++lag) {
    let c = 0;
    for (let i = 0; i + lag < x.length; ++i) c += x[i] * x[i + lag];
    corr[lag] = c / (x.length - lag);
    best = Math.max(best, corr[lag]);
  }
  // A waveform repeats at every multiple of its period, each as strongly as the first
  // (within the rumble's noise): the period is the shortest lag at a peak near the best,
  // not whichever multiple the noise favours (an octave or two too low).
  let bestLag = 0;
  for (let lag = lo + 1; lag < hi && !bestLag; ++lag) {
    if (corr[lag] >= 0.9 * best && corr[lag] >= corr[lag - 1] && corr[lag] >= corr[lag + 1]) bestLag = lag;
  }
  return { rms, hz: bestLag ? rate / bestLag : 0, running: e.ctx.state };
});
// Long enough for the engine's note to follow a change (its ramps take under 0.3 s).
const settle = (page) => page.waitForTimeout(600);

test('the engine: silent while off, sounding while on, its note rising with speed', async () => {
  const ctx = await b.context();
  // The first level: a straight start long enough for 55 km/h.
  const page = await openGame(ctx, b.base, '?level=1');
  await until(page, (v) => v.ui.some((u) => /^Skip/.test(u.name) && u.button));
  // The first tap lets the page make sound; it skips the opening.
  await touch(page, 'button[data-name^="Skip"]:not([hidden])');
  await until(page, (v) => v.layout !== null && v.jeep && !v.jeep.engine && v.camera && v.camera.name === 'DriveCam');
  await page.waitForFunction(() => window.trailbound.sound.engine && window.trailbound.sound.engine.ctx.state === 'running');
  await settle(page);
  const off = await listen(page);
  assert.ok(off.rms < 1e-4, `the engine sounds while off: RMS ${off.rms}`);

  await touch(page, 'button[data-name="EngineButton"]:not([hidden])');
  await until(page, (v) => v.jeep.engine);
  await settle(page);
  const idle = await listen(page);
  assert.ok(idle.rms > 0.01, `the running engine is silent: RMS ${idle.rms}`);

  // Full throttle straight ahead to each speed, then a light throttle while the note is
  // heard: it climbs from one to the next (across gear changes too: a change drops the
  // note, but less than a gear climbs). Meanwhile each of the engine's updates notes the
  // jeep's gear as the game reported it and the note the engine was set to.
  await page.evaluate(() => {
    const seen = window.seenGears = [];
    const engine = window.trailbound.sound.engine;
    const update = engine.update;
    engine.update = function (jeep, ...rest) {
      update.call(this, jeep, ...rest);
      if (jeep) seen.push({ kmh: jeep.speed, gear: jeep.gear, throttle: jeep.throttle, hz: this.hz });
    };
  });
  const heard = [];
  for (const kmh of [6, 14, 30, 55]) {
    await page.evaluate(() => { window.trailbound.inputHook = () => [1, 0, 0]; });
    await until(page, (v, k) => v.jeep.speed > k, kmh, 90000);
    await page.evaluate(() => { window.trailbound.inputHook = () => [0.4, 0, 0]; });
    await settle(page);
    const v = await page.evaluate(() => window.trailbound.view.jeep);
    heard.push({ ...(await listen(page)), kmh: v.speed, gear: v.gear });
  }
  console.log(`engine: off RMS ${off.rms.toExponential(1)}, idle RMS ${idle.rms.toFixed(3)} at ${idle.hz.toFixed(1)} Hz, `
    + heard.map((h) => `${h.kmh.toFixed(0)} km/h (gear ${h.gear}) ${h.hz.toFixed(1)} Hz`).join(', '));
  for (let i = 1; i < heard.length; ++i) {
    const [a, c] = [heard[i - 1], heard[i]];
    assert.ok(c.kmh > a.kmh + 3, `the jeep did not speed up: ${a.kmh} then ${c.kmh} km/h`);
    assert.ok(c.hz > a.hz * 1.05, `the note did not rise with speed: ${a.hz} Hz at ${a.kmh} km/h, ${c.hz} Hz at ${c.kmh} km/h`);
  }
  // The jeep's 60 km/h box (second from 21 km/h, third from 33, top from 48): heard in
  // three gears at least.
  assert.ok(new Set(heard.map((h) => h.gear)).size >= 3, `heard in gears ${heard.map((h) => h.gear)}`);
  // Frame by frame: within a gear at one throttle the note rises with the speed, and at
  // each change up it drops, though the jeep goes on speeding up.
  const seen = await page.evaluate(() => window.seenGears);
  const changes = [];
  for (let i = 1; i < seen.length; ++i) {
    const [a, c] = [seen[i - 1], seen[i]];
    if (c.throttle !== a.throttle || c.kmh <= a.kmh + 0.05) continue;
    if (c.gear === a.gear) assert.ok(c.hz >= a.hz, `the note fell within gear ${c.gear} at ${c.kmh.toFixed(1)} km/h`);
    else if (c.gear === a.gear + 1) {
      assert.ok(c.hz < a.hz - 5, `no drop at the change to gear ${c.gear} (${c.kmh.toFixed(1)} km/h): ${a.hz.toFixed(1)} then ${c.hz.toFixed(1)} Hz`);
      changes.push(c.gear);
    }
  }
  assert.deepEqual([...new Set(changes)].sort(), [2, 3, 4], 'the changes up heard');

  assert.deepEqual(page.errors, []);
  await ctx.close();
});

test('the note climbs through each gear, drops at each change up, and lies lower in the low range', () => {
  const at = (gear, revs, low) => EngineSound.note(gear, revs, 0.5, low);
  for (const gear of [1, 2, 3, 4]) {
    for (let revs = 0.05; revs <= 1; revs += 0.05) assert.ok(at(gear, revs) > at(gear, revs - 0.05), `the note falls within gear ${gear} at revs ${revs}`);
    if (gear === 4) continue;
    assert.ok(at(gear + 1, 0) < at(gear, 1), `no drop at the change to gear ${gear + 1}`);
    // Overall the note climbs: each gear starts above the one before.
    assert.ok(at(gear + 1, 0) > at(gear, 0), `gear ${gear + 1} starts no higher than gear ${gear}`);
  }
  // Backing sounds as first; no gear (no jeep) is the idle note, whatever the revs say.
  assert.equal(at(-1, 0.4), at(1, 0.4));
  assert.equal(at(0, 0.7), at(0, 0));
  for (const [gear, revs] of [[1, 0], [1, 0.5], [2, 0.7], [4, 0.5]]) assert.ok(at(gear, revs, true) < at(gear, revs, false), `the low range is not lower in gear ${gear}`);
});
