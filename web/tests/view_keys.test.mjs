// The page reads the game's view by the keys of one table (web/src/view_keys.js, the
// same as the game's writer): every key it reads, while the menus and a level are
// played, is one the table lists for that record.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, until, touch, startDriving, installRouteDriver, closeInterstitial } from './browser.mjs';

let b;
before(async () => { b = await openBrowser(); });
after(async () => { await b.close(); });

// Runs in the page: from now on each view is read through a watch that notes every key
// read of every record, "record.key", listed in the table or not.
async function watchReads() {
  const { VIEW_KEYS, recordKeys } = await import('/src/view_keys.js');
  const tb = window.trailbound;
  tb.reads = { listed: new Set(), unlisted: new Set() };
  // What JavaScript itself asks of any object (a promise's then, JSON's toJSON...).
  const ambient = (k) => typeof k !== 'string' || k in Object.prototype || k === 'then' || k === 'toJSON';
  const watch = (value, record) => {
    if (value === null || typeof value !== 'object') return value;
    if (Array.isArray(value)) {
      return new Proxy(value, {
        get: (t, k, r) => (typeof k === 'string' && /^\d+$/.test(k) ? watch(t[k], record) : Reflect.get(t, k, r)),
      });
    }
    const keys = recordKeys(record);
    const note = (k) => {
      if (ambient(k)) return;
      (keys.has(k) ? tb.reads.listed : tb.reads.unlisted).add(`${record}.${k}`);
    };
    return new Proxy(value, {
      get: (t, k, r) => {
        note(k);
        const v = Reflect.get(t, k, r);
        return keys.has(k) && VIEW_KEYS[k] ? watch(v, k) : v;
      },
      has: (t, k) => { note(k); return k in t; },
    });
  };
  tb.wrapView = (view) => watch(view, 'view');
}

const reads = (page) => page.evaluate(() => ({ listed: [...window.trailbound.reads.listed].sort(),
  unlisted: [...window.trailbound.reads.unlisted].sort() }));

test('every key the page reads of the view, in the menus and on a level, is in the table', async () => {
  const ctx = await b.context();
  const seen = new Set();

  // The splash with its loading bar, then the main menu with its panels and the settings.
  const menu = await openGame(ctx, b.base);
  await menu.evaluate(watchReads);
  await until(menu, (v) => v.scene === 'MainMenu' && v.panels.some((p) => p.name === 'menuPenal'));
  await closeInterstitial(menu);
  await touch(menu, 'button[data-name="SettingButton"]:not([hidden])');
  await until(menu, (v) => v.panels.some((p) => p.name === 'settingPenal'));
  await touch(menu, 'button[data-name="MusicOn"]:not([hidden])');
  await until(menu, (v) => v.sounds.some((x) => x.clip === 'menu_music'));
  let r = await reads(menu);
  assert.deepEqual(r.unlisted, [], 'read in the menus but not in the table');
  r.listed.forEach((k) => seen.add(k));
  assert.deepEqual(menu.errors, []);
  await menu.close();

  // A level: its opening, driving (models, particles, trails, the jeep, sounds), the pause.
  const level = await openGame(ctx, b.base, '?level=4');
  await level.evaluate(watchReads);
  await startDriving(level);
  await level.evaluate(installRouteDriver, 4);
  await level.waitForFunction(() => window.trailbound.view.t > 12, null, { timeout: 60000 });
  await touch(level, 'button[data-name="PauseButton"]');
  await until(level, (v) => v.panels.some((p) => p.name === 'pausepanel'));
  await closeInterstitial(level);
  r = await reads(level);
  assert.deepEqual(r.unlisted, [], 'read on a level but not in the table');
  r.listed.forEach((k) => seen.add(k));
  assert.deepEqual(level.errors, []);
  await level.close();
  await ctx.close();

  // The page's drawing reads these at least: a watch that saw none of them saw nothing.
  for (const k of ['view.objs', 'objs.mesh', 'view.ui', 'ui.hasRect', 'view.panels', 'panels.top', 'view.jeep',
    'jeep.speed', 'view.camera', 'camera.q', 'camera.follow', 'view.ads', 'view.sounds', 'sounds.key', 'view.particles', 'view.trails', 'ui.value']) {
    assert.ok(seen.has(k), `the page never read ${k}`);
  }
});
