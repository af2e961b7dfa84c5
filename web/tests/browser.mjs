// Shared by the browser tests: the page served from build/web-page, Debian's chromium
// headless with a touch screen, and waits on the game's own state.
import path from 'node:path';
import fs from 'node:fs';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '..', '..');
export const artifacts = path.join(repo, 'build', 'web-artifacts');
const CHROMIUM = process.env.CHROMIUM || '/usr/lib/chromium/chromium';

export async function openBrowser() {
  fs.mkdirSync(artifacts, { recursive: true });
  const server = await serve(path.join(repo, 'build', 'web-page'), '127.0.0.1', 0);
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
      '--enable-precise-memory-info', '--autoplay-policy=no-user-gesture-required'],
  });
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    base,
    browser,
    async context(options = {}) {
      return browser.newContext({ viewport: { width: 960, height: 600 }, hasTouch: true, isMobile: false, ...options });
    },
    async close() { await browser.close(); server.close(); },
  };
}

/** Opens the page at query in a new page of ctx and waits until the game runs. */
export async function openGame(ctx, base, query = '') {
  const page = await ctx.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(base + query);
  await page.waitForFunction(() => window.trailbound && window.trailbound.frames > 2, null, { timeout: 60000 });
  page.errors = errors;
  return page;
}

/** Waits until fn(view) holds for the game's latest view; fn runs in the page. */
export async function until(page, fn, arg, timeout = 60000) {
  await page.waitForFunction(([src, a]) => {
    const v = window.trailbound && window.trailbound.view;
    // eslint-disable-next-line no-new-func
    return v && new Function('v', 'a', `return (${src})(v, a);`)(v, a);
  }, [fn.toString(), arg], { timeout, polling: 50 });
}

/** Taps the centre of the element matching selector with the touch screen. */
export async function touch(page, selector) {
  const box = await page.locator(selector).first().boundingBox();
  if (!box) throw new Error(`nothing to tap at ${selector}`);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

/** Saves a screenshot under build/web-artifacts and checks that it is not blank. */
export async function shot(page, name) {
  const file = path.join(artifacts, `${name}.png`);
  // What the player sees once a panel's fade-in has ended.
  await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running'));
  const png = await page.screenshot({ path: file });
  // Counted from the screenshot itself: what the player would see, HUD included.
  const distinct = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const g = document.createElement('canvas');
    g.width = 96; g.height = 60;
    const x = g.getContext('2d');
    x.drawImage(img, 0, 0, 96, 60);
    const d = x.getImageData(0, 0, 96, 60).data;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4) colours.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
    return colours.size;
  }, png.toString('base64'));
  return { file, distinct };
}

/** Fingers held on the screen: down(id, selector or [x, y]), move(id, [x, y]), up(id). */
export async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const held = new Map();
  const send = (type) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: [...held].map(([id, [x, y]]) => ({ x, y, id, radiusX: 8, radiusY: 8, force: 1 })),
  });
  const at = async (where) => {
    if (Array.isArray(where)) return where;
    const box = await page.locator(where).first().boundingBox();
    if (!box) throw new Error(`nothing to touch at ${where}`);
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  return {
    at,
    async down(id, where) { held.set(id, await at(where)); await send('touchStart'); },
    async move(id, xy) { held.set(id, xy); await send('touchMove'); },
    async up(id) {
      const xy = held.get(id);
      held.delete(id);
      // The finger lifted is the one missing from the list that follows.
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd',
        touchPoints: [...held].map(([i, [x, y]]) => ({ x, y, id: i })) });
      return xy;
    },
  };
}

/** Gets past a level's opening: the skip button when one shows, then the engine. */
export async function startDriving(page) {
  await until(page, (v) => v.ui.some((u) => u.name === 'EngineButton'));
  const skip = page.locator('button[data-name^="Skip"]:not([hidden])');
  if (await skip.count()) await touch(page, 'button[data-name^="Skip"]:not([hidden])');
  await until(page, (v) => v.layout !== null && v.jeep !== null);
  // On a slow machine the screen may still be settling when the finger comes down (the
  // skip's panel gone, the buttons moving): a touch that missed is tried again, as a
  // player would. The engine button only starts the engine, so a second tap is harmless.
  for (let attempt = 1; ; ++attempt) {
    await touch(page, 'button[data-name="EngineButton"]:not([hidden])');
    try {
      await until(page, (v) => v.jeep && v.jeep.engine, null, 20000);
      return;
    } catch (e) {
      if (attempt === 3) throw e;
    }
  }
}

/** Closes a house interstitial, if one shows, as a player would. */
export async function closeInterstitial(page) {
  if (await page.locator('[data-ad="interstitial"] button').count()) await touch(page, '[data-ad="interstitial"] button');
  await page.waitForSelector('[data-ad="interstitial"]', { state: 'detached' });
}

/** Plays n game frames for each frame drawn (1: as a player sees it), for a test that
 *  must drive a whole level to reach what it looks at. */
export async function fastForward(page, n) {
  await page.evaluate((k) => { window.trailbound.fastForward = k; }, n);
}

// Steers toward the next waypoint of the level's route, as the player would, and picks
// the low range whenever the 4x4 buttons come up; runs in the page before each frame.
// Full throttle, except when the tail is out: the jeep's tyres let it slide under power
// (in mud, on a slip), and a slide held at full throttle spins it off the track, so the
// driver lifts and steers where the jeep is going until it points there again.
export function installRouteDriver(level) {
  const tb = window.trailbound;
  const route = [];
  for (let k = 1; ; ++k) {
    const p = tb.objectPosition(`Levels/Level${level}/Route/wp${k}`);
    if (!p) break;
    route.push(p);
  }
  let next = 0, lastLow = -1, was = null;
  // Sine of the angle from the heading fw to the flat direction (x, z): positive to the
  // side a positive steer turns to.
  const side = (fw, x, z) => (fw[2] * x - fw[0] * z) / Math.max(Math.hypot(x, z), 1e-3);
  tb.inputHook = (v) => {
    const low = v.ui.find((u) => u.name === 'Button4x4Low');
    if (low && v.frame - lastLow > 30) { lastLow = v.frame; tb.tap(low.path); }
    if (!v.jeep || !v.jeep.engine) { was = null; return null; }
    const at = v.jeep.p, fw = v.jeep.fwd;
    // Where the jeep is going, from its last two positions (a jump is a story moving it).
    let slip = 0;
    if (was && v.t > was.t) {
      const dx = at[0] - was.p[0], dz = at[2] - was.p[2], dt = v.t - was.t;
      const mps = Math.hypot(dx, dz) / dt;
      if (mps > 3 && mps < 40 && fw[0] * dx + fw[2] * dz > 0) slip = side(fw, dx, dz);
    }
    was = { t: v.t, p: at };
    while (next < route.length && Math.hypot(route[next][0] - at[0], route[next][2] - at[2]) < 8) ++next;
    // Past the last waypoint: on along the last leg.
    const tgt = next < route.length ? route[next] : route.length > 1
      ? [at[0] + route[route.length - 1][0] - route[route.length - 2][0], 0, at[2] + route[route.length - 1][2] - route[route.length - 2][2]]
      : [at[0] + fw[0] * 10, 0, at[2] + fw[2] * 10];
    const tx = tgt[0] - at[0], tz = tgt[2] - at[2];
    let s = 2 * side(fw, tx, tz);
    if (fw[0] * tx + fw[2] * tz < 0) s = s < 0 ? -1 : 1;
    // Tail out by more than about 12 degrees: catch it.
    if (Math.abs(slip) > 0.2) return [0.2, Math.max(-1, Math.min(1, 3 * slip)), 0];
    return [1, Math.max(-1, Math.min(1, s)), 0];
  };
  return route.length;
}
