// The page as a phone installs it: a manifest for a full-screen landscape game with its
// icons, files served compressed, and, after one visit, a start and a drive with the
// network gone.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { openBrowser, openGame, until, startDriving, repo } from './browser.mjs';
import { serve } from '../serve.mjs';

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

// A server of the test's own over a folder, counting every byte it sends.
async function countingServer(dir) {
  const server = await serve(dir, '127.0.0.1', 0);
  let closed = 0;
  const open = new Set();
  server.on('connection', (s) => { open.add(s); s.on('close', () => { closed += s.bytesWritten; open.delete(s); }); });
  return {
    base: `http://127.0.0.1:${server.address().port}/`,
    sent: () => closed + [...open].reduce((n, s) => n + s.bytesWritten, 0),
    close: () => { for (const s of open) s.destroy(); server.close(); },
  };
}

const GZIP = { 'accept-encoding': 'gzip, deflate, br' };
const buildOf = (sw) => JSON.parse(/^const BUILD = (.*);$/m.exec(sw)[1]);
const startsOffline = (page) => page.evaluate(() => window.trailbound.offline);

test('a first visit downloads the game once, and a reload next to nothing', async () => {
  const srv = await countingServer(path.join(repo, 'build', 'web-page'));
  try {
    const build = buildOf((await get(`${srv.base}sw.js`)).body.toString());
    // The page's size: each of its files (and its worker) as the server sends them gzipped.
    let size = (await get(`${srv.base}sw.js`, GZIP)).body.length;
    for (const f of build.files) size += (await get(srv.base + f, GZIP)).body.length;
    const ctx = await b.context();
    const start = srv.sent();
    const page = await openGame(ctx, srv.base, '?level=1');
    assert.equal(await startsOffline(page), true, 'the game was not kept for offline play');
    await page.waitForTimeout(500);
    const first = srv.sent() - start;
    await page.reload();
    await page.waitForFunction(() => window.trailbound && window.trailbound.frames > 2, null, { timeout: 60000 });
    await page.waitForTimeout(1000);
    const reload = srv.sent() - start - first;
    console.log(`bytes: page ${size}, first visit ${first} (${(first / size).toFixed(2)}x), reload ${reload}`);
    assert.ok(first <= 1.1 * size, `a first visit sent ${first} bytes for a page of ${size}`);
    assert.ok(reload <= 50 * 1024, `a reload sent ${reload} bytes`);
    assert.deepEqual(page.errors, []);
    await ctx.close();
  } finally {
    srv.close();
  }
});

test('a new build replaces the kept one on the visit after it is served', async () => {
  // A copy of the page whose manifest and worker a "new build" then changes.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'trailbound-build-'));
  const page0 = path.join(repo, 'build', 'web-page');
  const sw = fs.readFileSync(path.join(page0, 'sw.js'), 'utf8');
  const build = buildOf(sw);
  for (const f of [...build.files.filter((x) => x !== './'), 'index.html']) {
    fs.mkdirSync(path.dirname(path.join(dir, f)), { recursive: true });
    fs.copyFileSync(path.join(page0, f), path.join(dir, f));
  }
  fs.writeFileSync(path.join(dir, 'sw.js'), sw);
  const srv = await countingServer(dir);
  const kept = (page) => page.evaluate(async () => {
    const r = await caches.match(new URL('manifest.webmanifest', location.href).href);
    return r ? JSON.parse(await r.text()).name : null;
  });
  try {
    const ctx = await b.context();
    const page = await openGame(ctx, srv.base, '?level=1');
    assert.equal(await startsOffline(page), true);
    const name = await kept(page);
    assert.ok(name, 'the manifest was not kept');
    const manifest = JSON.parse(fs.readFileSync(path.join(dir, 'manifest.webmanifest'), 'utf8'));
    fs.writeFileSync(path.join(dir, 'manifest.webmanifest'), JSON.stringify({ ...manifest, name: `${name} (new)` }));
    fs.writeFileSync(path.join(dir, 'sw.js'), sw.replace(build.id, `${build.id}-new`));
    // The visit that finds the new worker installs it; from then on the new files answer.
    await page.reload();
    await page.waitForFunction(() => window.trailbound && window.trailbound.frames > 2, null, { timeout: 60000 });
    const keys = await page.evaluate(async (id) => {
      for (let k = 0; k < 150; ++k) {
        const names = await caches.keys();
        if (names.length === 1 && names[0].endsWith(`${id}-new`)) return names;
        await new Promise((r) => setTimeout(r, 200));
      }
      return caches.keys();
    }, build.id);
    assert.deepEqual(keys, [`trailbound-${build.id}-new`], 'the new build\'s worker did not take over alone');
    assert.equal(await kept(page), `${name} (new)`);
    await ctx.close();
  } finally {
    srv.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
