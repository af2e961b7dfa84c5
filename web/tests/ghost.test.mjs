// Best times, ghosts and replays on the page: a level driven to its finish stores its best
// time and its ghost; the next run of the level shows that ghost driving ahead and the
// difference on the win panel, and the level panel shows the best; the first run, saved
// as a replay, plays in the native command to the same finish and back from a link; a damaged ghost and a replay that cannot be played
// say so.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { openBrowser, openGame, until, touch, shot, startDriving, installRouteDriver, closeInterstitial, fastForward, repo } from './browser.mjs';

let b;
before(async () => { b = await openBrowser(); });
after(async () => { await b.close(); });

const winText = (page) => page.evaluate(() => window.trailbound.view.ui.find((u) => u.name === 'winText').text);

// Game frames a drawn frame while a run drives to its end.
const FAST = 4;

async function driveToTheWinPanel(page) {
  assert.ok(await page.evaluate(installRouteDriver, 4) > 2);
  await fastForward(page, FAST);
  await until(page, (v) => v.panels.some((p) => p.name === 'winPanel'), null, 240000);
  await fastForward(page, 1);
  await page.evaluate(() => { window.trailbound.inputHook = null; });
  await closeInterstitial(page);
}

test('a second run shows the first run\'s ghost and the best time, and the first plays back as a replay', async () => {
  const ctx = await b.context();
  let page = await openGame(ctx, b.base, '?level=4');
  assert.equal(await page.evaluate(() => window.trailbound.view.ghost), null);
  await startDriving(page);
  await driveToTheWinPanel(page);
  assert.match(await winText(page), /^Time \d+\.\d s \(new best\)$/);
  const best = await page.evaluate(() => window.trailbound.game.storedInt('BestTime3'));
  assert.ok(best > 10000, `best time ${best} ms`);
  assert.ok((await page.evaluate(() => localStorage.getItem('trailbound.record/Ghost3') || '')).length > 500);
  assert.equal(await page.locator('button[data-name="saveReplay"]:not([hidden])').count(), 1);
  const replay = await page.evaluate(() => window.trailbound.replayText());
  assert.match(replay, /^trailbound replay 1\n/);
  // The same run in the native command: to the finish, every second's state the same.
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'trailbound-ghost-')), 'page.replay');
  fs.writeFileSync(file, replay);
  const native = spawnSync(path.join(repo, 'build', 'release', 'app', 'trailbound'), ['replay', file], { encoding: 'utf8' });
  assert.equal(native.stderr, '');
  assert.equal(native.status, 0);
  assert.match(native.stdout, /^level 3 .*: finish \d+\.\d+ s/);
  fs.rmSync(path.dirname(file), { recursive: true });
  assert.deepEqual(page.errors, []);
  await page.close();

  // The second run: the ghost sets off when the opening is skipped and drives ahead while
  // the jeep waits. The wait outlasts what a run's time varies by on a slow machine (the
  // game steps by the display's frame time, so the driver's steering falls differently).
  page = await openGame(ctx, b.base, '?level=4');
  await startDriving(page);
  await until(page, (v) => Array.isArray(v.ghost) && v.ghost.length > 3);
  const t0 = await page.evaluate(() => window.trailbound.view.t);
  await until(page, (v, t) => v.t > t + 12, t0, 120000);
  const apart = await page.evaluate(() => {
    const v = window.trailbound.view;
    const g = v.ghost[0].p;
    return Math.hypot(g[0] - v.jeep.p[0], g[2] - v.jeep.p[2]);
  });
  assert.ok(apart > 5, `the ghost is ${apart} m from the waiting jeep`);
  assert.ok(await page.evaluate(() => window.trailbound.world.ghost.group.visible));
  const s = await shot(page, 'ghost-second-run');
  assert.ok(s.distinct > 20, `screenshot looks blank: ${s.distinct} colours`);
  await driveToTheWinPanel(page);
  // Slower by the wait: the best stays, the panel says by how much.
  assert.match(await winText(page), /^Time \d+\.\d s \(\+\d+\.\d s; best \d+\.\d s\)$/);
  assert.equal(await page.evaluate(() => window.trailbound.game.storedInt('BestTime3')), best);
  await shot(page, 'ghost-win-panel');
  assert.deepEqual(page.errors, []);
  await page.close();

  // The level panel shows the best under the fourth level's button.
  page = await openGame(ctx, b.base, '?scene=MainMenu');
  await until(page, (v) => v.panels.some((p) => p.name === 'menuPenal'));
  await closeInterstitial(page);
  await touch(page, 'button[data-name="PlayButton"]');
  await until(page, (v) => v.panels.some((p) => p.name === 'modepenal'));
  await touch(page, 'button[data-name="mode_1"]');
  await touch(page, 'button[data-name="slect"]:not([disabled])');
  await until(page, (v) => v.panels.some((p) => p.name === 'mode1Level'));
  await closeInterstitial(page);
  const line = await page.evaluate(() => window.trailbound.view.ui.find((u) => u.name === 'bestTime4').text);
  assert.equal(line, `Best ${(Math.round(best / 100) / 10).toFixed(1)} s`);
  await shot(page, 'level-panel-best');
  await page.close();

  // The first run from a link that holds it: it drives the jeep with nobody at the controls.
  const link = `#replay=${encodeURIComponent(`data:text/plain;base64,${Buffer.from(replay).toString('base64')}`)}`;
  page = await openGame(ctx, b.base, link);
  // Past the level's start, which puts the jeep on its marker.
  await until(page, (v) => v.replay !== null && v.scene === 'SampleScene' && v.level === 3 && v.replay.frame > 30 && v.jeep);
  const start = await page.evaluate(() => window.trailbound.view.jeep.p);
  await until(page, (v, p) => v.jeep && p && Math.hypot(v.jeep.p[0] - p[0], v.jeep.p[2] - p[2]) > 20, start, 120000);
  assert.match(await page.locator('#note').textContent(), /^Replay: frame \d+ of \d+$/);
  assert.equal(await page.evaluate(() => localStorage.getItem('trailbound.BestTime3')), String(best));
  await shot(page, 'replay');
  assert.deepEqual(page.errors, []);
  await page.close();

  // A stored ghost that cannot be drawn is named on the page, and left as it is.
  page = await openGame(ctx, b.base, '?scene=MainMenu');
  const damaged = await page.evaluate(() => {
    const key = 'trailbound.record/Ghost3';
    const bytes = atob(localStorage.getItem(key));
    const cut = btoa(bytes.substring(0, bytes.length - 40));
    localStorage.setItem(key, cut);
    return cut;
  });
  await page.goto(`${b.base}?level=4`);
  await page.waitForFunction(() => /the ghost of level 3 \(record Ghost3\) is damaged or truncated/.test(document.getElementById('note').textContent));
  assert.equal(await page.evaluate(() => localStorage.getItem('trailbound.record/Ghost3')), damaged);
  assert.equal(await page.evaluate(() => window.trailbound.view.ghost), null);
  await page.close();

  // One that cannot be played says why and leaves the game to start as usual.
  page = await openGame(ctx, b.base, `#replay=${encodeURIComponent('data:text/plain,not a replay at all')}`);
  await page.waitForFunction(() => /cannot be played: it is not a replay/.test(document.getElementById('note').textContent));
  assert.equal(await page.evaluate(() => window.trailbound.view.scene), 'Splash');
  await ctx.close();
});
