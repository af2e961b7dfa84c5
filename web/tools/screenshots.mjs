// The README's pictures: node web/tools/screenshots.mjs (after make web-page) writes the main
// menu, the first level, driving, and the jeep stopped in the first mud in its own ruts,
// at 844x390 into docs/screenshots/.
import path from 'node:path';
import { openBrowser, openGame, until, startDriving, closeInterstitial, installRouteDriver, fastForward, repo }
  from '../tests/browser.mjs';

const out = path.join(repo, 'docs', 'screenshots');
const b = await openBrowser();
try {
  const ctx = await b.context({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1 });
  const menu = await openGame(ctx, b.base, '?scene=MainMenu');
  await until(menu, (v) => v.panels.some((p) => p.name === 'menuPenal'));
  await closeInterstitial(menu);
  await menu.waitForTimeout(800);
  await menu.screenshot({ path: path.join(out, 'main-menu.png') });
  const level = await openGame(ctx, b.base, '?level=1');
  await startDriving(level);
  await level.evaluate(() => { window.trailbound.inputHook = () => [1, 0, 0]; });
  await until(level, (v) => v.jeep.speed > 25);
  await level.screenshot({ path: path.join(out, 'level.png') });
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
} finally {
  await b.close();
}
