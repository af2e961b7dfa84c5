// The page as a phone installs it: a manifest for a full-screen landscape game with its
// icons, files served compressed, and, after one visit, a start and a drive with the
// network gone.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import { openBrowser, openGame, until, startDriving } from './browser.mjs';

let b;
before(async () => { b = await openBrowser(); });
after(async () => { await b.close(); });

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

test('the manifest asks for a full-screen landscape game with its icons', async () => {
  const m = await get(`${b.base}manifest.webmanifest`);
  assert.equal(m.status, 200);
  assert.match(m.headers['content-type'], /manifest\+json/);
  const manifest = JSON.parse(m.body.toString());
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  for (const icon of manifest.icons) {
    const r = await get(b.base + icon.src);
    assert.equal(r.status, 200, icon.src);
    assert.deepEqual([...r.body.subarray(1, 4)].map((c) => String.fromCharCode(c)).join(''), 'PNG');
    assert.equal(`${r.body.readUInt32BE(16)}x${r.body.readUInt32BE(20)}`, icon.sizes);
  }
});

test('the module and scripts come gzipped to a browser that takes gzip, plain to one that does not', async () => {
  for (const file of ['game/trailbound.wasm', 'game/trailbound.js', 'src/main.js', 'node_modules/three/build/three.module.min.js']) {
    const z = await get(b.base + file, { 'accept-encoding': 'gzip, deflate, br' });
    const plain = await get(b.base + file);
    assert.equal(z.headers['content-encoding'], 'gzip', file);
    assert.equal(plain.headers['content-encoding'], undefined, file);
    assert.ok(z.body.length < plain.body.length, `${file}: ${z.body.length} gzipped, ${plain.body.length} plain`);
  }
});

test('after one visit the game starts and drives with the network gone', async () => {
  const ctx = await b.context();
  const page = await openGame(ctx, b.base, '?level=4');
  assert.equal(await page.evaluate(() => window.trailbound.offline), true, 'the game was not kept for offline play');
  await ctx.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.trailbound && window.trailbound.frames > 2, null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  await startDriving(page);
  await page.evaluate(() => { window.trailbound.inputHook = () => [1, 0, 0]; });
  await until(page, (v) => v.jeep.speed > 5);
  assert.deepEqual(page.errors, []);
  await ctx.close();
});
