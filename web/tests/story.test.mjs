// Story moments as a player sees them at phone size (844x390), one per mode: the fourth
// level's stuck jeep going onto the chain and the eighth level's plane coming apart. Each
// waits on the game's own state, checks that the moment's subject is in the camera's
// picture, and keeps a screenshot (build/web-artifacts/story-*.png).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, until, shot, startDriving, installRouteDriver, fastForward } from './browser.mjs';

let b;
before(async () => { b = await openBrowser(); });
after(async () => { await b.close(); });

// Degrees between the active camera's forward axis and the direction to point p.
function offAxis(v, p) {
  const [x, y, z, w] = v.camera.q;
  // The camera's +z axis rotated by its quaternion.
  const f = [2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)];
  const d = [p[0] - v.camera.p[0], p[1] - v.camera.p[1], p[2] - v.camera.p[2]];
  const len = Math.hypot(...d);
  const dot = (f[0] * d[0] + f[1] * d[1] + f[2] * d[2]) / len;
  return (Math.acos(Math.max(-1, Math.min(1, dot))) * 180) / Math.PI;
}

test('the fourth level: the stuck jeep goes onto the chain behind the player\'s, both in the cut-away', async () => {
  const ctx = await b.context({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2 });
  const page = await openGame(ctx, b.base, '?level=4');
  await startDriving(page);
  assert.ok(await page.evaluate(installRouteDriver, 4) > 2);
  await fastForward(page, 4);
  // The cut-away with the fade gone: the chain just on.
  await until(page, (v) => v.camera && v.camera.name === 'cam4' && !v.ui.some((u) => u.name === 'fadder'), null, 240000);
  await fastForward(page, 1);
  await page.evaluate(() => { window.trailbound.inputHook = null; });
  const v = await page.evaluate(() => window.trailbound.view);
  assert.ok(v.objs.some((o) => o.mesh === 'chain'), 'the chain is drawn');
  const jeep = await page.evaluate(() => window.trailbound.objectPosition('Player'));
  const towed = await page.evaluate(() => window.trailbound.objectPosition('Levels/Level4/objects/towedJeep'));
  assert.ok(offAxis(v, jeep) < 30, `the jeep is ${offAxis(v, jeep).toFixed(1)} degrees off the picture's middle`);
  assert.ok(offAxis(v, towed) < 30, `the towed jeep is ${offAxis(v, towed).toFixed(1)} degrees off the picture's middle`);
  // The chain hangs from hitch to shackle, slack by how much nearer they are than its length.
  const hung = await page.evaluate(() => {
    const models = [...window.trailbound.world.models.values()];
    const chain = models.find((m) => m.mesh === 'chain' && m.group.visible);
    const end = models.find((m) => m.mesh === 'chain_end' && m.group.visible);
    const last = chain.model.children.at(-1).getWorldPosition(chain.group.position.clone());
    return { span: chain.group.position.distanceTo(end.group.position),
             reach: last.distanceTo(end.group.getWorldPosition(end.group.position.clone())) };
  });
  assert.ok(hung.reach < 0.4, `the chain's last link is ${hung.reach.toFixed(2)} m from the towed jeep's shackle`);
  // Taut, overstretched, slack and nearly doubled up: its drop and its arc along the links.
  const spans = [[3.5, 0, 0.05], [4.2, 0, 0.05], [2.5, 0.6, 1.2], [0.6, 1.4, 1.75]];
  const hang = await page.evaluate(async (list) => {
    const { hangChain, makeModel, CHAIN_LENGTH } = await import('/src/meshes.js');
    const THREE = await import('three');
    return list.map(([span]) => {
      const m = makeModel('chain');
      const sag = hangChain(m, new THREE.Vector3(0, 0, -span), new THREE.Vector3(0, -1, 0));
      const ps = m.children.map((l) => l.position);
      let arc = ps[0].length() + ps.at(-1).distanceTo(new THREE.Vector3(0, 0, -span));
      for (let i = 1; i < ps.length; ++i) arc += ps[i].distanceTo(ps[i - 1]);
      return { sag, arc, length: CHAIN_LENGTH, lowest: Math.min(...ps.map((p) => p.y)) };
    });
  }, spans);
  spans.forEach(([span, least, most], k) => {
    const h = hang[k];
    assert.ok(h.sag >= least && h.sag <= most, `at ${span} m apart the chain sags ${h.sag.toFixed(2)} m`);
    assert.ok(Math.abs(h.lowest + h.sag) < 0.1, `at ${span} m its lowest link is ${h.lowest.toFixed(2)} m`);
    if (span < h.length) assert.ok(Math.abs(h.arc - h.length) < 0.25, `at ${span} m its links run ${h.arc.toFixed(2)} m`);
  });
  const s = await shot(page, 'story-chain');
  assert.ok(s.distinct > 20, `screenshot looks blank: ${s.distinct} colours`);
  await ctx.close();
});

test('the eighth level: the plane by the track comes apart in its opening, seen by the opening\'s camera', async () => {
  const ctx = await b.context({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2 });
  const page = await openGame(ctx, b.base, '?level=8');
  const wing = 'Levels/Level8/plane8/PlanChild4';
  await until(page, (v) => v.level === 7 && v.t > 0.5);
  const before = await page.evaluate((p) => window.trailbound.objectPosition(p), wing);
  // The wing let go at 5 s is down; the tail (6.5 s) and an engine (7 s) are falling.
  await until(page, (v) => v.t >= 7.05);
  const v = await page.evaluate(() => window.trailbound.view);
  assert.equal(v.camera.name, 'openingCam8');
  const now = await page.evaluate((p) => window.trailbound.objectPosition(p), wing);
  assert.ok(now[1] < before[1] - 0.5, `the wing fell from ${before[1]} to ${now[1]}`);
  assert.ok(offAxis(v, now) < 25, `the wing is ${offAxis(v, now).toFixed(1)} degrees off the picture's middle`);
  const s = await shot(page, 'story-plane');
  assert.ok(s.distinct > 20, `screenshot looks blank: ${s.distinct} colours`);
  await ctx.close();
});

test('the first level\'s opening: the arriving jeep drives in to the passengers waiting by the track', async () => {
  const ctx = await b.context({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2 });
  const page = await openGame(ctx, b.base, '?level=1');
  await fastForward(page, 4);
  // Halfway through its drive in (13 s to 17 s).
  await until(page, (v) => v.level === 0 && v.t >= 15.5);
  await fastForward(page, 1);
  const v = await page.evaluate(() => window.trailbound.view);
  assert.equal(v.camera.name, 'openingCam1');
  for (const who of ['Levels/Level1/Cutscen1st/arrival1/jeep1', 'Levels/Level1/Cutscen1st/animatedMen/Girl1']) {
    const p = await page.evaluate((q) => window.trailbound.objectPosition(q), who);
    assert.ok(offAxis(v, p) < 30, `${who} is ${offAxis(v, p).toFixed(1)} degrees off the picture's middle`);
  }
  const s = await shot(page, 'story-arrival');
  assert.ok(s.distinct > 20, `screenshot looks blank: ${s.distinct} colours`);
  await ctx.close();
});
