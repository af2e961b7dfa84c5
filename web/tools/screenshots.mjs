// The pictures of docs/page.md: node web/tools/screenshots.mjs (after make web-page) writes, at
// 844x390 and 390x844, the main menu with its jeep, the settings, the first level driving
// and a level's win card into docs/screenshots/ (NAME-844x390.png, NAME-390x844.png); and
// at 844x390 the jeep stopped in the first mud in its own ruts (ruts.png).
import path from 'node:path';
import { openBrowser, openGame, until, touch, startDriving, closeInterstitial, fastForward, installRouteDriver, repo } from '../tests/browser.mjs';

const out = path.join(repo, 'docs', 'screenshots');
const SIZES = [{ width: 844, height: 390 }, { width: 390, height: 844 }];
const file = (name, size) => path.join(out, `${name}-${size.width}x${size.height}.png`);
// Once the widgets' fade-ins have ended.
const still = (page) => page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running'))
  .then(() => page.waitForTimeout(700));

const b = await openBrowser();
try {
  for (const size of SIZES) {
    const ctx = await b.context({ viewport: size, deviceScaleFactor: 1 });
    const menu = await openGame(ctx, b.base, '?scene=MainMenu');
    await until(menu, (v) => v.panels.some((p) => p.name === 'menuPenal'));
    await closeInterstitial(menu);
    await still(menu);
    await menu.screenshot({ path: file('main-menu', size) });
    await touch(menu, 'button[data-name="SettingButton"]');
    await until(menu, (v) => v.panels.some((p) => p.name === 'settingPenal'));
    await still(menu);
    await menu.screenshot({ path: file('settings', size) });
    const level = await openGame(ctx, b.base, '?level=1');
    await startDriving(level);
    await level.evaluate(installRouteDriver, 1);
    await until(level, (v) => v.jeep.speed > 25);
    await level.waitForTimeout(1500);
    await level.screenshot({ path: file('level', size) });
    await ctx.close();
  }
  // The win card: one level driven to its end, looked at in both sizes.
  const ctx = await b.context({ viewport: SIZES[0], deviceScaleFactor: 1 });
  const page = await openGame(ctx, b.base, '?level=4');
  await startDriving(page);
  await page.evaluate(installRouteDriver, 4);
  await fastForward(page, 4);
  await until(page, (v) => v.panels.some((p) => p.name === 'winPanel'), null, 240000);
  await fastForward(page, 1);
  await page.evaluate(() => { window.trailbound.inputHook = null; });
  await closeInterstitial(page);
  for (const size of SIZES) {
    await page.setViewportSize(size);
    await still(page);
    await page.screenshot({ path: file('win', size) });
  }
  // Along the route into the first mud; stopped a little after the wheels began to dig,
  // its ruts behind it.
  const ruts = await openGame(ctx, b.base, '?level=1');
  await startDriving(ruts);
  await ruts.evaluate(installRouteDriver, 1);
  await fastForward(ruts, 4);
  await until(ruts, (v) => v.ruts > 400, null, 240000);
  await fastForward(ruts, 1);
  await ruts.waitForTimeout(2500);
  await ruts.evaluate(() => { window.trailbound.inputHook = () => [0, 0, 1]; });
  await ruts.waitForTimeout(1000);
  await ruts.screenshot({ path: path.join(out, 'ruts.png') });
  await ctx.close();
} finally {
  await b.close();
}
