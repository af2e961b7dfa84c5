// Every screen on the phone sizes a player brings: no two live controls overlap, every target
// is at least 44x44 CSS px, every text fits its box and the screen, no control lies under a
// banner, and every finger control carries a name. Walked by taps from the main menu to a
// level's HUD (both layouts) and its pause panel; the win panel is reached once by driving
// and then looked at in every size (the layout is in CSS px, the device scale only sharpens).
// LAYOUT_REPORT=1 prints the faults instead of failing, to see them all at once.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, until, touch, shot, startDriving, installRouteDriver, closeInterstitial, fastForward } from './browser.mjs';
import { audit } from './layout_audit.mjs';

const SIZES = [
  { name: '844x390', viewport: { width: 844, height: 390 }, deviceScaleFactor: 2 },
  { name: '960x600', viewport: { width: 960, height: 600 }, deviceScaleFactor: 1 },
  { name: '1280x720', viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 },
  { name: '390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
];
const REPORT = !!process.env.LAYOUT_REPORT;

let b;
before(async () => { b = await openBrowser(); });
after(async () => { await b.close(); });

const tapButton = (page, name) => touch(page, `button[data-name="${name}"]:not([hidden])`);
const untilPanels = (page, shown, gone = []) => until(page, (v, [s, g]) => s.every((n) => v.panels.some((p) => p.name === n))
  && !g.some((n) => v.panels.some((p) => p.name === n)), [shown, gone]);
// Widgets grow and fade in over a moment: look once they are still.
const settle = (page) => page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running'))
  .then(() => page.waitForTimeout(700));

async function check(page, size, screen, all, opts = {}) {
  await settle(page);
  const r = await audit(page, opts);
  await shot(page, `layout-${screen}-${size}`);
  for (const f of r.faults) all.push(`${screen} at ${size}: ${f}`);
  return r;
}

// The settings read as rows: each row's label, its two choices and what lies between them
// on one line, in that order from the left.
const SETTING_ROWS = [
  ['SoundLabel', 'SoundOn', 'SoundTrack', 'SoundOff'],
  ['MusicLabel', 'MusicOn', 'musicRedBg', 'MusicOff'],
  ['ControlsLabel', 'SteeringButton', 'ButtonsButton'],
];
const rowFaults = (page) => page.evaluate((rows) => {
  const faults = [];
  for (const row of rows) {
    const boxes = row.map((n) => {
      const el = document.querySelector(`[data-name="${n}"]:not([hidden])`);
      return el ? el.getBoundingClientRect() : null;
    });
    if (boxes.some((b) => !b)) { faults.push(`${row.join(', ')}: not all shown`); continue; }
    const mid = (b) => b.top + b.height / 2;
    for (let k = 1; k < row.length; ++k) {
      if (Math.abs(mid(boxes[k]) - mid(boxes[0])) > 4) faults.push(`${row[k]} is off the row of ${row[0]}`);
      if (boxes[k].left < boxes[k - 1].right) faults.push(`${row[k]} does not follow ${row[k - 1]}`);
    }
  }
  return faults;
}, SETTING_ROWS);

function verdict(all) {
  if (REPORT) { for (const f of all) console.log(f); return; }
  assert.deepEqual(all, []);
}

for (const size of SIZES) {
  test(`menus and a level's HUD fit ${size.name}`, async () => {
    const ctx = await b.context({ viewport: size.viewport, deviceScaleFactor: size.deviceScaleFactor });
    const page = await openGame(ctx, b.base, '?scene=MainMenu');
    const all = [];
    await untilPanels(page, ['menuPenal']);
    await closeInterstitial(page);
    await check(page, size.name, 'main-menu', all);
    await tapButton(page, 'SettingButton');
    await untilPanels(page, ['settingPenal'], ['menuPenal']);
    await check(page, size.name, 'settings', all);
    for (const f of await rowFaults(page)) all.push(`settings at ${size.name}: ${f}`);
    await page.reload();
    await page.waitForFunction(() => window.trailbound && window.trailbound.frames > 2);
    await untilPanels(page, ['menuPenal']);
    await tapButton(page, 'PlayButton');
    await untilPanels(page, ['modepenal']);
    await tapButton(page, 'mode_1');
    await until(page, (v) => v.ui.some((u) => u.name === 'slect' && u.button));
    await check(page, size.name, 'mode-panel', all);
    await tapButton(page, 'slect');
    await page.waitForSelector('[data-ad="interstitial"]');
    await closeInterstitial(page);
    await untilPanels(page, ['mode1Level'], ['modepenal']);
    await tapButton(page, 'Level1');
    await until(page, (v) => v.ui.some((u) => u.name === 'select' && u.button));
    await check(page, size.name, 'level-panel', all);
    await tapButton(page, 'select');
    await until(page, (v) => v.ui.some((u) => u.name === 'LoadingBar'));
    await page.waitForSelector('[data-ad="interstitial"]');
    await closeInterstitial(page);
    await check(page, size.name, 'loading', all);
    await until(page, (v) => v.scene === 'SampleScene' && v.level === 0);
    // The opening: its skip is the only control.
    await until(page, (v) => v.ui.some((u) => /^Skip/.test(u.name) && u.button));
    await check(page, size.name, 'opening', all);
    await startDriving(page);
    assert.ok(await page.locator('[data-hud="speed"]').isVisible(), 'no speedometer');
    await check(page, size.name, 'hud-wheel', all, { jeep: true });
    await tapButton(page, 'LayoutSwitch');
    await until(page, (v) => v.layout === 'buttons');
    await check(page, size.name, 'hud-buttons', all, { jeep: true });
    // Buttons a thumb finds without looking: a fifth of the screen's short side.
    const steer = await page.locator('[data-control="left"]').boundingBox();
    const short = Math.min(size.viewport.width, size.viewport.height);
    if (steer.width < 0.19 * short) all.push(`hud-buttons at ${size.name}: the steering buttons are ${steer.width.toFixed(0)} px`);
    await tapButton(page, 'LayoutSwitch');
    await until(page, (v) => v.layout === 'wheel');
    await tapButton(page, 'PauseButton');
    await until(page, (v) => v.panels.some((p) => p.name === 'pausepanel'));
    await page.waitForSelector('[data-ad="interstitial"]');
    await closeInterstitial(page);
    await check(page, size.name, 'pause', all);
    // The pause card says what it is over a dimmed game.
    assert.ok(await page.locator('.w-panel[data-name="pausepanel"]').getByText('Paused', { exact: true }).isVisible(), 'the pause card has no title');
    assert.ok(await page.locator('.w-shade').isVisible(), 'the game behind the pause card is not dimmed');
    assert.equal(await page.locator('#drive').isHidden(), true, 'the pedals show behind the pause panel');
    assert.deepEqual(page.errors, []);
    await ctx.close();
    verdict(all);
  });
}

test('the win panel fits every size', async () => {
  const ctx = await b.context({ viewport: SIZES[0].viewport, deviceScaleFactor: 2 });
  const page = await openGame(ctx, b.base, '?level=4');
  // The opening runs with the engine off: the pedals are not the player's yet.
  await until(page, (v) => v.ui.some((u) => /^Skip/.test(u.name)) && v.jeep);
  assert.equal(await page.locator('#drive').isHidden(), true, 'the driving controls show during the opening');
  await startDriving(page);
  assert.ok(await page.evaluate(installRouteDriver, 4) > 2);
  await fastForward(page, 4);
  // The 4x4 lesson: its buttons clear of the jeep, the pedals and each other at every size.
  await until(page, (v) => v.ui.some((u) => u.name === 'Button4x4Low'), null, 240000);
  await fastForward(page, 1);
  const all = [];
  for (const size of SIZES) {
    await page.setViewportSize(size.viewport);
    await check(page, size.name, 'lesson', all, { jeep: true });
  }
  await page.setViewportSize(SIZES[0].viewport);
  await fastForward(page, 4);
  await until(page, (v) => v.panels.some((p) => p.name === 'winPanel'), null, 240000);
  await fastForward(page, 1);
  await page.evaluate(() => { window.trailbound.inputHook = null; });
  await closeInterstitial(page);
  for (const size of SIZES) {
    await page.setViewportSize(size.viewport);
    await check(page, size.name, 'win', all);
    // The panel has its title, and the level's own messages ("Checkpoint!") wait under it.
    assert.ok(await page.getByText('Level complete').isVisible(), 'the win panel has no title');
    // Nothing of the driving screen shows beside the card: the objective waits under it.
    assert.equal(await page.locator('[data-name="changeTxt"]:not([hidden])').count(), 0, 'the objective shows with the win panel');
    assert.ok(await page.locator('.w-shade').isVisible(), 'the game behind the win card is not dimmed');
    assert.equal(await page.locator('.w-banner-text:not([hidden])').count(), 0, 'a message shows with the win panel');
  }
  assert.deepEqual(page.errors, []);
  await ctx.close();
  verdict(all);
});

test('checkpoint messages come one at a time and are gone within 2 s', async () => {
  const ctx = await b.context({ viewport: SIZES[0].viewport, deviceScaleFactor: 2 });
  const page = await openGame(ctx, b.base, '?level=1');
  await startDriving(page);
  // Each drawn frame: the game time and the messages on the screen.
  await page.evaluate(() => {
    const seen = window.seenMessages = [];
    const look = () => {
      const lines = [...document.querySelectorAll('.w-banner-text:not([hidden])')].map((el) => el.textContent.trim());
      seen.push({ t: window.trailbound.view.t, lines });
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  assert.ok(await page.evaluate(installRouteDriver, 1) > 2);
  await fastForward(page, 2);
  await until(page, (v) => v.panels.some((p) => p.name === 'winPanel'), null, 240000);
  const seen = await page.evaluate(() => window.seenMessages);
  const most = Math.max(...seen.map((s) => s.lines.filter((l) => l === 'Checkpoint!').length));
  assert.equal(most, 1, 'checkpoint messages piled up');
  // Each showing lasts under 2 s of game time.
  let since = null, longest = 0, shows = 0;
  for (const s of seen) {
    const on = s.lines.includes('Checkpoint!');
    if (on && since === null) { since = s.t; ++shows; }
    if (!on) since = null;
    if (since !== null) longest = Math.max(longest, s.t - since);
  }
  assert.ok(shows > 1, 'the level passed fewer than two gates');
  assert.ok(longest < 2, `a checkpoint message stayed ${longest.toFixed(2)} s`);
  assert.deepEqual(page.errors, []);
  await ctx.close();
});
