// The front end played in headless chromium with a touch screen, by taps only: the
// splash, the main menu, a mode and its level panel, the loading bar and the level
// starting; the settings' music and controls switches and what they change; the locks
// of the level selection after a level is finished. Every wait is on the game's state.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, until, touch, shot, startDriving, installRouteDriver, closeInterstitial, fastForward } from './browser.mjs';

let b;
before(async () => { b = await openBrowser(); });
after(async () => { await b.close(); });

const visible = (page, selector) => page.locator(`${selector}:not([hidden])`).count();
const widget = (page, name) => page.evaluate((n) => window.trailbound.view.ui.find((u) => u.name === n) || null, name);
const tapButton = (page, name) => touch(page, `button[data-name="${name}"]:not([hidden])`);
// Waits until the panels named in shown are on screen and those in gone are not.
const untilPanels = (page, shown, gone = []) => until(page, (v, [s, g]) => s.every((n) => v.panels.some((p) => p.name === n))
  && !g.some((n) => v.panels.some((p) => p.name === n)), [shown, gone]);

/** From the main menu to the first mode's level panel, past the select's interstitial. */
async function openLevelPanel(page) {
  await closeInterstitial(page);
  await tapButton(page, 'PlayButton');
  await untilPanels(page, ['modepenal']);
  assert.equal(await page.locator('button[data-name="slect"]').isDisabled(), true, 'select answers before a mode is chosen');
  await tapButton(page, 'mode_1');
  await until(page, (v) => v.ui.some((u) => u.name === 'slect' && u.button));
  assert.ok((await widget(page, 'mode_1')).s[0] > 1.29, 'the chosen mode is not highlighted');
  await tapButton(page, 'slect');
  await page.waitForSelector('[data-ad="interstitial"]');
  await closeInterstitial(page);
  await untilPanels(page, ['mode1Level'], ['modepenal']);
}

/** The level locks shown on screen, by name. */
const shownLocks = (page) => page.evaluate(() => window.trailbound.view.ui.filter((u) => /^lock\d$/.test(u.name)).map((u) => u.name));

test('from the splash through the menus to the first level, by taps only', async () => {
  const ctx = await b.context();
  const page = await openGame(ctx, b.base);
  assert.equal(await page.evaluate(() => window.trailbound.view.scene), 'Splash');
  // The splash says the game's name, over every backdrop it has.
  await until(page, (v) => v.ui.some((u) => u.name === 'SplashTitle'));
  const title = await page.evaluate(() => {
    const el = document.querySelector('[data-name="SplashTitle"]:not([hidden])');
    if (!el) return 'no title';
    const z = Number(el.style.zIndex);
    const over = [...document.querySelectorAll('.w-overlay:not([hidden])')].filter((o) => Number(o.style.zIndex) > z && getComputedStyle(o).backgroundColor !== 'rgba(0, 0, 0, 0)');
    return over.length ? `under ${over.map((o) => o.dataset.name).join(', ')}` : el.textContent;
  });
  assert.equal(title, 'Trailbound', 'the splash hides the game\'s name');
  await until(page, (v) => v.scene === 'MainMenu');
  await untilPanels(page, ['menuPenal']);
  assert.equal(await visible(page, '.w-panel[data-name="menuPenal"]'), 1);
  assert.equal(await visible(page, '[data-name="Background"]'), 1);
  // The game's name over the menu, and its country drawn behind: a camera of the menu's
  // own scene, looking at models.
  assert.ok(await page.getByText('Trailbound', { exact: true }).isVisible(), 'the menu does not say the game\'s name');
  const behind = await page.evaluate(() => ({ camera: window.trailbound.view.camera, models: window.trailbound.view.objs.length }));
  assert.ok(behind.camera && behind.models > 10, `nothing drawn behind the menu: ${JSON.stringify(behind)}`);
  // The menu's jeep is in the picture, and nothing of its country stands in the way.
  const jeep = await page.evaluate(() => window.trailbound.jeepOnScreen());
  assert.ok(jeep && jeep.inPicture, 'the menu\'s jeep is not in the picture');
  assert.equal(jeep.first, 'jeep', `the menu's jeep is hidden behind its ${jeep.first}`);
  const s = await shot(page, 'main-menu');
  assert.ok(s.distinct > 60, `the menu looks bare: ${s.distinct} colours`);
  // The panel's card is drawn where its buttons are, over the menu's backdrop.
  const card = await page.locator('.w-panel[data-name="menuPenal"]').boundingBox();
  const play = await page.locator('button[data-name="PlayButton"]').boundingBox();
  assert.ok(card.width > play.width && card.x < play.x && card.y < play.y, 'the play button is outside its panel');

  await openLevelPanel(page);
  assert.deepEqual(await shownLocks(page), ['lock1', 'lock2', 'lock3', 'lock4']);
  assert.equal(await page.locator('button[data-name="select"]').isDisabled(), true);
  // A locked level's button lies under its lock: the tap lands on the lock, not the level.
  const f0 = await page.evaluate(() => window.trailbound.view.frame);
  await touch(page, 'button[data-name="Level3"]');
  await until(page, (v, f) => v.frame > f + 5, f0);
  assert.equal(await page.evaluate(() => window.trailbound.view.level), 0);
  assert.equal(await page.locator('button[data-name="select"]').isDisabled(), true, 'a locked level was chosen');

  await tapButton(page, 'Level1');
  await until(page, (v) => v.ui.some((u) => u.name === 'select' && u.button));
  await until(page, (v) => v.ui.some((u) => u.name === 'Level1' && u.s[0] > 1.29));  // grows over 0.5 s
  await shot(page, 'level-selection');
  await tapButton(page, 'select');
  await until(page, (v) => v.ui.some((u) => u.name === 'LoadingBar'));
  await page.waitForSelector('[data-ad="interstitial"]');
  await closeInterstitial(page);
  const loading = await shot(page, 'loading');
  assert.ok(loading.distinct > 4, 'the loading screen is blank');
  // The bar fills before the level replaces the menu.
  await until(page, (v) => v.scene === 'SampleScene' || v.ui.some((u) => u.name === 'LoadingBar' && u.value > 0));
  await until(page, (v) => v.scene === 'SampleScene' && v.level === 0);
  await startDriving(page);
  assert.equal(await page.evaluate(() => window.trailbound.view.ads.rect), false, 'the level start hides the rectangle banner');
  await shot(page, 'first-level');
  assert.deepEqual(page.errors, []);
  await ctx.close();
});

// The menu's circling camera keeps its jeep in the picture, beside the menu's card, at
// every size a phone or a laptop brings, all the way round: sampled over one whole turn
// of the rig (72 s of game time, played eight times as fast).
for (const size of [{ width: 844, height: 390 }, { width: 960, height: 600 }, { width: 1280, height: 720 }, { width: 390, height: 844 }]) {
  test(`the menu's jeep stays in the picture all round its circle at ${size.width}x${size.height}`, async () => {
    const ctx = await b.context({ viewport: size });
    const page = await openGame(ctx, b.base, '?scene=MainMenu');
    await untilPanels(page, ['menuPenal']);
    await closeInterstitial(page);
    await fastForward(page, 8);
    const samples = await page.evaluate(async () => {
      const tb = window.trailbound, from = tb.view.t, out = [];
      while (tb.view.t - from < 72) {
        await new Promise((r) => setTimeout(r, 100));
        const j = tb.jeepOnScreen();
        const c = document.querySelector('.w-panel[data-name="menuPenal"]').getBoundingClientRect();
        out.push(j && { ...j, card: { l: c.left, t: c.top, r: c.right, b: c.bottom } });
      }
      return { out, W: innerWidth, H: innerHeight };
    });
    await fastForward(page, 1);
    // On screen: the middle in the picture, most of the box within the screen and out
    // from under the menu's card, nothing of the country in the way.
    const { W, H } = samples;
    const common = (a, o) => Math.max(0, Math.min(a.r, o.r) - Math.max(a.l, o.l)) * Math.max(0, Math.min(a.b, o.b) - Math.max(a.t, o.t));
    const onScreen = (j) => {
      if (!j || !j.inPicture || j.first !== 'jeep') return false;
      const area = (j.box.r - j.box.l) * (j.box.b - j.box.t);
      return common(j.box, { l: 0, t: 0, r: W, b: H }) >= 0.6 * area && common(j.box, j.card) <= 0.3 * area;
    };
    const shown = samples.out.filter(onScreen).length;
    assert.ok(samples.out.length > 20, `only ${samples.out.length} looks in a whole turn`);
    assert.ok(shown >= 0.8 * samples.out.length, `the jeep was in the picture for ${shown} of ${samples.out.length} looks`);
    await shot(page, `main-menu-${size.width}x${size.height}`);
    assert.deepEqual(page.errors, []);
    await ctx.close();
  });
}

test('the settings: the music switch plays the menu music, the controls switch picks the level\'s layout', async () => {
  const ctx = await b.context();
  const page = await openGame(ctx, b.base, '?scene=MainMenu');
  await untilPanels(page, ['menuPenal']);
  await tapButton(page, 'SettingButton');
  await untilPanels(page, ['settingPenal'], ['menuPenal']);
  // A fresh browser: music off (red track, knob at the off side), the wheel underlined.
  await until(page, (v) => v.ui.some((u) => u.name === 'img2' && u.xy[0] > 39));
  const fresh = await page.evaluate(() => window.trailbound.view);
  const names = new Set(fresh.ui.map((u) => u.name));
  assert.ok(names.has('musicRedBg') && !names.has('musicgreenBg') && names.has('steering') && !names.has('arrows'));
  assert.ok(!fresh.sounds.some((x) => x.clip === 'menu_music'));
  await shot(page, 'settings');

  await tapButton(page, 'MusicOn');
  await until(page, (v) => v.sounds.some((x) => x.clip === 'menu_music') && v.ui.some((u) => u.name === 'musicgreenBg'));
  await until(page, (v) => v.ui.some((u) => u.name === 'img2' && u.xy[0] < -39));  // slides to the on side
  const knob = await page.locator('[data-name="img2"]').boundingBox();
  const on = await page.locator('button[data-name="MusicOn"]').boundingBox();
  const off = await page.locator('button[data-name="MusicOff"]').boundingBox();
  assert.ok(on.x + on.width <= knob.x && knob.x + knob.width <= off.x, 'the knob overlaps the switch\'s buttons');
  assert.equal(await page.evaluate(() => window.trailbound.game.storedInt('Music')), 1);

  await tapButton(page, 'ButtonsButton');
  await until(page, (v) => v.ui.some((u) => u.name === 'arrows') && !v.ui.some((u) => u.name === 'steering'));
  assert.equal(await page.evaluate(() => localStorage.getItem('trailbound.Controls')), '1');
  await shot(page, 'settings-changed');

  // The level reads both: touch buttons instead of the wheel, and its music plays.
  await page.goto(`${b.base}?level=1`);
  await page.waitForFunction(() => window.trailbound && window.trailbound.frames > 2);
  await until(page, (v) => v.layout === 'buttons' && v.sounds.some((x) => x.clip === 'level_music'));
  // The driving controls are the player's once the engine runs.
  assert.equal(await visible(page, '[data-control="left"]'), 0, 'the controls show before the player drives');
  await startDriving(page);
  assert.equal(await visible(page, '[data-control="left"]'), 1);
  assert.equal(await visible(page, '[data-control="wheel"]'), 0);
  assert.deepEqual(page.errors, []);
  await ctx.close();
});

test('finishing the first level opens the second level\'s lock on the next visit to the menu', async () => {
  const ctx = await b.context();
  const page = await openGame(ctx, b.base, '?level=1');
  await startDriving(page);
  assert.ok(await page.evaluate(installRouteDriver, 1) > 2);
  await fastForward(page, 4);
  await until(page, (v) => v.panels.some((p) => p.name === 'winPanel'), null, 240000);
  await fastForward(page, 1);
  await page.evaluate(() => { window.trailbound.inputHook = null; });
  await closeInterstitial(page);
  assert.equal(await page.evaluate(() => window.trailbound.game.storedInt('Level0')), 1);
  await shot(page, 'win-panel-level-1');

  await tapButton(page, 'home');
  await until(page, (v) => v.scene === 'MainMenu');
  await untilPanels(page, ['menuPenal']);
  await openLevelPanel(page);
  assert.deepEqual(await shownLocks(page), ['lock2', 'lock3', 'lock4']);
  await tapButton(page, 'Level2');
  await until(page, (v) => v.level === 1 && v.ui.some((u) => u.name === 'select' && u.button));
  assert.deepEqual(page.errors, []);
  await ctx.close();
});
