// The world as drawn: the level's own ground, built from the game's height samples once per
// generation and rebuilt when a restart makes them again; the camera kept above it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, until, startDriving, touch, closeInterstitial } from './browser.mjs';

let b;
before(async () => { b = await openBrowser(); });
after(async () => { await b.close(); });

// The drawn ground under the jeep, the jeep's height, the camera above the ground.
const ground = (page) => page.evaluate(() => {
  const tb = window.trailbound, v = tb.view, t = tb.world.terrain;
  return { gen: v.terrain, drawn: t.gen, vertices: t.mesh ? t.mesh.geometry.attributes.position.count : 0,
    under: t.heightAt(v.jeep.p[0], v.jeep.p[2]), y: v.jeep.p[1],
    clearance: tb.world.camera.position.y - t.heightAt(tb.world.camera.position.x, -tb.world.camera.position.z) };
});

// Restarts the level by its pause panel's button and waits for the new ground to be drawn.
const restartFromPause = async (page) => {
  await touch(page, 'button[data-name="PauseButton"]');
  await until(page, (v) => v.panels.some((p) => p.name === 'pausepanel'));
  await closeInterstitial(page);
  const load = await page.evaluate(() => window.trailbound.view.load);
  await touch(page, 'button[data-name="RestartButton"]:not([hidden])');
  await until(page, (v, l) => v.load > l && v.terrain > 0 && v.jeep, load);
  await page.waitForFunction(() => window.trailbound.world.terrain.gen === window.trailbound.view.terrain);
};

test('the level\'s ground is drawn from the game\'s samples and made again on a restart', async () => {
  const ctx = await b.context();
  const page = await openGame(ctx, b.base, '?level=1');
  await startDriving(page);
  await page.evaluate(() => { window.trailbound.inputHook = () => [1, 0, 0]; });
  await until(page, (v) => v.jeep.speed > 10);
  const first = await ground(page);
  assert.ok(first.gen > 0, 'the view names no terrain');
  assert.equal(first.drawn, first.gen);
  assert.ok(first.vertices > 60 * 60 && first.vertices <= 101 * 101, `${first.vertices} vertices`);
  // The jeep stands on the drawn ground (its body's origin sits within a metre of it).
  assert.ok(Math.abs(first.y - first.under) < 1.0, `jeep at ${first.y} m, drawn ground ${first.under} m`);
  assert.ok(first.clearance >= 0.79, `the camera is ${first.clearance} m above the ground`);

  await page.evaluate(() => { window.trailbound.inputHook = null; });
  await restartFromPause(page);
  const again = await ground(page);
  assert.ok(again.gen !== first.gen, 'the restart drew the old ground');
  assert.deepEqual(page.errors, []);
  await ctx.close();
});

// Every material and geometry the drawn scene holds, each watched for its disposal.
const census = (page) => page.evaluate(() => {
  const tb = window.trailbound, held = new Set();
  tb.world.scene.traverse((o) => {
    for (const m of [].concat(o.material || [])) held.add(m);
    if (o.geometry) held.add(o.geometry);
  });
  for (const r of held) {
    if (r.userData.watched) continue;
    r.userData.watched = true;
    r.addEventListener('dispose', () => { r.userData.disposed = true; });
  }
  tb.census = held;
  return held.size;
});

test('a new load of the level leaves none of the last one\'s materials or geometries behind', async () => {
  const ctx = await b.context();
  const page = await openGame(ctx, b.base, '?level=1');
  await startDriving(page);
  // Driven a while: the jeep's paint, the skid trails and the ground's looks all made.
  await page.evaluate(() => { window.trailbound.inputHook = () => [1, 0.4, 0]; });
  await until(page, (v) => v.jeep.speed > 20);
  await page.evaluate(() => { window.trailbound.inputHook = null; });
  const held = await census(page);
  assert.ok(held > 10, `${held} materials and geometries drawn`);
  await restartFromPause(page);
  // What the last load held is still drawn (the shared parts) or was disposed.
  const left = await page.evaluate(() => {
    const tb = window.trailbound, now = new Set();
    tb.world.scene.traverse((o) => {
      for (const m of [].concat(o.material || [])) now.add(m);
      if (o.geometry) now.add(o.geometry);
    });
    return [...tb.census].filter((r) => !now.has(r) && !r.userData.disposed)
      .map((r) => `${r.type}${r.color ? ' #' + r.color.getHexString() : ''}`);
  });
  assert.deepEqual(left, []);
  // The models of one colour share its material: far fewer than the models.
  const { models, shared } = await page.evaluate(() => ({ models: window.trailbound.world.models.size,
    shared: window.trailbound.world.modelsView.paints.size }));
  assert.ok(shared > 0 && shared * 2 < models, `${shared} paints for ${models} models`);
  assert.deepEqual(page.errors, []);
  await ctx.close();
});
