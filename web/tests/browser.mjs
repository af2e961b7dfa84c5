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
