// The game played in headless chromium with a touch screen, as a player would: a level
// opened from the address, the engine started and the jeep driven with either layout of
// on-screen controls, pause and resume, a level driven to its finish, the next level,
// and what is stored surviving a reload. Every wait is on the game's own state.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, until, touch, shot, fingers, startDriving, installRouteDriver, closeInterstitial } from './browser.mjs';

let b;
before(async () => { b = await openBrowser(); });
after(async () => { await b.close(); });

const visible = (page, selector) => page.locator(`${selector}:not([hidden])`).count();

test('the page opens on the splash scene, and a bad address says what is wrong', async () => {
  const ctx = await b.context();
  const page = await openGame(ctx, b.base);
  assert.equal(await page.evaluate(() => window.trailbound.view.scene), 'Splash');
  assert.deepEqual(page.errors, []);
  await page.goto(`${b.base}?level=11`);
  await page.waitForFunction(() => /level must be 1 to 10/.test(document.getElementById('boot').textContent));
  await ctx.close();
});

test('the wheel layout: steering drag with the gas pedal held drives and turns the jeep', async () => {
  const ctx = await b.context();
  const page = await openGame(ctx, b.base, '?level=4');
  assert.equal(await page.evaluate(() => window.trailbound.view.level), 3);
  await startDriving(page);
  await until(page, (v) => v.layout === 'wheel');
  assert.equal(await visible(page, '[data-control="wheel"]'), 1);
  assert.equal(await visible(page, '[data-control="left"]'), 0);

  const f = await fingers(page);
  await f.down(1, '[data-control="gas"]');
  await until(page, (v) => v.jeep.speed > 8);
  const start = await page.evaluate(() => window.trailbound.view.jeep.fwd);
  assert.ok(Math.abs(start[0]) < 0.05, `heading straight at first: ${start}`);
  // A quarter turn of the wheel, clockwise: from its right edge down to its bottom.
  const box = await page.locator('[data-control="wheel"]').boundingBox();
  const cx = box.x + box.width / 2, cy = box.y + box.height / 2, r = box.width * 0.4;
  await f.down(2, [cx + r, cy]);
  for (let a = 0; a <= 90; a += 15) await f.move(2, [cx + r * Math.cos(a * Math.PI / 180), cy + r * Math.sin(a * Math.PI / 180)]);
  await until(page, (v) => v.jeep.fwd[0] > 0.25);  // turned to the right
  await shot(page, 'wheel-layout-driving');
  await f.up(2);
  await f.up(1);
  assert.deepEqual(page.errors, []);
  await ctx.close();
});

test('the button layout drives, and the choice survives a reload', async () => {
  const ctx = await b.context();
  const page = await openGame(ctx, b.base, '?level=4');
  await startDriving(page);
  await until(page, (v) => v.layout === 'wheel');
  await touch(page, 'button[data-name="LayoutSwitch"]');
  await until(page, (v) => v.layout === 'buttons');
  assert.equal(await visible(page, '[data-control="wheel"]'), 0);
  assert.equal(await visible(page, '[data-control="left"]'), 1);

  const f = await fingers(page);
  await f.down(1, '[data-control="gas2"]');
  await until(page, (v) => v.jeep.speed > 8);
  await f.down(2, '[data-control="left"]');
  await until(page, (v) => v.jeep.fwd[0] < -0.25);  // turned to the left
  await f.up(2);
  await f.up(1);
  const s = await shot(page, 'button-layout-driving');
  assert.ok(s.distinct > 20, `screenshot looks blank: ${s.distinct} colours`);

  await page.reload();
  await page.waitForFunction(() => window.trailbound && window.trailbound.frames > 2);
  await until(page, (v) => v.layout === 'buttons');
  assert.equal(await page.evaluate(() => window.trailbound.game.storedInt('Controls')), 1);
  assert.deepEqual(page.errors, []);
  await ctx.close();
});

test('pause freezes the jeep behind the pause panel; resume lets it go on', async () => {
  const ctx = await b.context({ viewport: { width: 390, height: 844 } });  // a phone held upright
  const page = await openGame(ctx, b.base, '?level=4');
  await startDriving(page);
  const f = await fingers(page);
  await f.down(1, '[data-control="gas"]');
  await until(page, (v) => v.jeep.speed > 5);
  await f.up(1);
  await touch(page, 'button[data-name="PauseButton"]');
  // The pause panel comes after the advertising break, with a house interstitial.
  await until(page, (v) => v.panels.some((p) => p.name === 'pausepanel'));
  await page.waitForSelector('[data-ad="interstitial"]');
  await touch(page, '[data-ad="interstitial"] button');
  assert.equal(await visible(page, '.w-panel[data-name="pausepanel"]'), 1);
  const s = await shot(page, 'pause-panel-portrait');
  assert.ok(s.distinct > 20, `screenshot looks blank: ${s.distinct} colours`);

  const [t0, z0] = await page.evaluate(() => [window.trailbound.view.t, window.trailbound.view.jeep.p[2]]);
  await until(page, (v, t) => v.t > t + 1, t0);
  const z1 = await page.evaluate(() => window.trailbound.view.jeep.p[2]);
  assert.ok(Math.abs(z1 - z0) < 0.01, `the paused jeep moved from ${z0} to ${z1}`);

  await touch(page, 'button[data-name="ResumeButton"]:not([hidden])');
  await until(page, (v) => !v.panels.some((p) => p.name === 'pausepanel'));
  await f.down(1, '[data-control="gas"]');
  await until(page, (v, z) => v.jeep.p[2] > z + 2, z1);
  await f.up(1);
  assert.deepEqual(page.errors, []);
  await ctx.close();
});

test('a level driven to its finish shows the win panel, Next starts the next level, progress survives a reload', async () => {
  const ctx = await b.context();
  const page = await openGame(ctx, b.base, '?level=4');
  await startDriving(page);
  assert.ok(await page.evaluate(installRouteDriver, 4) > 2);
  await until(page, (v) => v.panels.some((p) => p.name === 'winPanel'), null, 240000);
  const driveFps = await page.evaluate(() => {
    const iv = window.trailbound.intervals.slice().sort((a, c) => a - c);
    return 1000 / iv[iv.length >> 1];
  });
  console.log(`median frame rate over the last 600 frames of the drive: ${driveFps.toFixed(1)} fps`);
  await page.evaluate(() => { window.trailbound.inputHook = null; });
  // A house interstitial from the closing scene is closed first, as a player would.
  await closeInterstitial(page);
  assert.equal(await visible(page, '.w-panel[data-name="winPanel"]'), 1);
  assert.equal(await visible(page, 'button[data-name="nextButton"]'), 1);
  const s = await shot(page, 'win-panel');
  assert.ok(s.distinct > 20, `screenshot looks blank: ${s.distinct} colours`);
  assert.equal(await page.evaluate(() => window.trailbound.game.storedInt('Level3')), 1);
  assert.equal(await page.evaluate(() => localStorage.getItem('trailbound.Level3')), '1');
  const mem = await page.evaluate(() => window.trailbound.memory());
  assert.ok(mem.wasm + mem.js < 128 * 1024 * 1024, `a whole level took ${mem.wasm + mem.js} bytes`);
  console.log(`memory after a whole level: wasm ${mem.wasm} B, JS heap ${mem.js} B`);

  const load = await page.evaluate(() => window.trailbound.view.load);
  await touch(page, 'button[data-name="nextButton"]');
  await until(page, (v, l) => v.load > l && v.level === 4 && v.scene === 'SampleScene', load);
  await until(page, (v) => v.ui.some((u) => u.name === 'EngineButton'));
  await shot(page, 'next-level');

  await page.reload();
  await page.waitForFunction(() => window.trailbound && window.trailbound.frames > 2);
  assert.equal(await page.evaluate(() => window.trailbound.game.storedInt('Level3')), 1);
  assert.equal(await page.evaluate(() => window.trailbound.game.storedInt('Level4')), 0);
  assert.deepEqual(page.errors, []);
  await ctx.close();
});
