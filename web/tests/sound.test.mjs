// The engine as the player hears it, measured at the engine's output stage with an
// AnalyserNode: silent with the engine off, above silence once it runs, and a note that
// climbs as the jeep speeds up. Every wait is on the game's own state.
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
  // note, but less than a gear climbs).
  const heard = [];
  for (const kmh of [6, 14, 30, 55]) {
    await page.evaluate(() => { window.trailbound.inputHook = () => [1, 0, 0]; });
    await until(page, (v, k) => v.jeep.speed > k, kmh, 90000);
    await page.evaluate(() => { window.trailbound.inputHook = () => [0.4, 0, 0]; });
    await settle(page);
    heard.push({ ...(await listen(page)), kmh: await page.evaluate(() => window.trailbound.view.jeep.speed) });
  }
  console.log(`engine: off RMS ${off.rms.toExponential(1)}, idle RMS ${idle.rms.toFixed(3)} at ${idle.hz.toFixed(1)} Hz, `
    + heard.map((h) => `${h.kmh.toFixed(0)} km/h ${h.hz.toFixed(1)} Hz`).join(', '));
  for (let i = 1; i < heard.length; ++i) {
    const [a, c] = [heard[i - 1], heard[i]];
    assert.ok(c.kmh > a.kmh + 3, `the jeep did not speed up: ${a.kmh} then ${c.kmh} km/h`);
    assert.ok(c.hz > a.hz * 1.05, `the note did not rise with speed: ${a.hz} Hz at ${a.kmh} km/h, ${c.hz} Hz at ${c.kmh} km/h`);
  }

  assert.deepEqual(page.errors, []);
  await ctx.close();
});

test('the note climbs through each gear, drops at each change up, and lies lower in the low range', () => {
  const at = (kmh, low) => EngineSound.note(kmh, 0.5, low);
  let gearStart = at(0);
  for (let kmh = 0.5; kmh < 120; kmh += 0.5) {
    const a = at(kmh - 0.5), c = at(kmh);
    if (c.gear === a.gear) {
      assert.ok(c.hz > a.hz, `the note falls within gear ${c.gear} at ${kmh} km/h`);
      continue;
    }
    assert.ok(c.hz < a.hz, `no drop at the change to gear ${c.gear} (${kmh} km/h)`);
    // Overall the note climbs: each gear starts above the one before.
    assert.ok(c.hz > gearStart.hz, `gear ${c.gear} starts no higher than gear ${gearStart.gear}`);
    gearStart = c;
  }
  for (const kmh of [0, 10, 30, 55]) assert.ok(at(kmh, true).hz < at(kmh, false).hz, `the low range is not lower at ${kmh} km/h`);
});
