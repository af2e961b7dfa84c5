import { test, before, after } from 'node:test';
import { openBrowser, openGame, until, shot, startDriving, installRouteDriver, fastForward } from './browser.mjs';
let b;
before(async () => { b = await openBrowser(); });
after(async () => { await b.close(); });
test('opening 3', async () => {
  const ctx = await b.context({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1 });
  const page = await openGame(ctx, b.base, `?level=3`);
  await until(page, (v, k) => v.t >= k, 4);
  await shot(page, `scratch-open3`);
  await ctx.close();
});
for (const lvl of [6, 10]) {
  test(`closing ${lvl}`, async () => {
    const ctx = await b.context({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1 });
    const page = await openGame(ctx, b.base, `?level=${lvl}`);
    await startDriving(page);
    await page.evaluate(installRouteDriver, lvl);
    await fastForward(page, 4);
    await until(page, (v) => v.camera && v.camera.name === 'cam2', null, 300000);
    const t0 = await page.evaluate(() => window.trailbound.view.t);
    await until(page, (v, k) => v.t >= k, t0 + 6);
    await fastForward(page, 1);
    await shot(page, `scratch-close${lvl}`);
    await ctx.close();
  });
}
