// What the page makes of the address it is opened with and of what that address brings:
// a ?level that is not a plain level number, a replay whose address never answers or
// brings far too much, a replay the game refuses, a link back to the game after a replay
// whatever the page's path looks like, and a stored key the game did not write.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import { openBrowser, openGame, until } from './browser.mjs';

let b, big;
// Bytes a replay address sends: far more than a replay can be, with its length told or not.
const HUGE = 200 * 1024 * 1024;
before(async () => {
  b = await openBrowser();
  big = http.createServer((req, res) => {
    const headers = { 'access-control-allow-origin': '*', 'content-type': 'text/plain' };
    if (req.url === '/told.replay') headers['content-length'] = HUGE;
    res.writeHead(200, headers);
    const chunk = Buffer.alloc(64 * 1024, 'x');
    let sent = 0;
    const more = () => {
      while (sent < HUGE) {
        sent += chunk.length;
        if (!res.write(chunk)) { res.once('drain', more); return; }
      }
      res.end();
    };
    res.on('close', () => { sent = HUGE; });
    more();
  });
  await new Promise((r) => big.listen(0, '127.0.0.1', r));
});
after(async () => {
  big.close();
  await b.close();
});

const note = (page) => page.locator('#note').textContent();
const fnv1a = (text) => {
  let h = 0x811c9dc5;
  for (const c of Buffer.from(text)) h = Math.imul(h ^ c, 0x01000193) >>> 0;
  return h.toString(16).padStart(8, '0');
};
/** A replay's text with its lines changed by edit and its end line made to match again. */
const edited = (replay, edit) => {
  const body = edit(replay.replace(/end [0-9a-f]{8}\n$/, ''));
  return `${body}end ${fnv1a(body)}\n`;
};
const dataLink = (text) => `#replay=${encodeURIComponent(`data:text/plain;base64,${Buffer.from(text).toString('base64')}`)}`;

// A few frames of the first level, recorded by the page itself.
async function shortReplay(ctx) {
  const page = await openGame(ctx, b.base, '?level=1');
  await until(page, (v) => v.frame > 20);
  const replay = await page.evaluate(() => window.trailbound.replayText());
  await page.close();
  assert.match(replay, /^trailbound replay 1\n/);
  return replay;
}

test('?level takes decimal digits 1 to 10 only', async () => {
  const ctx = await b.context();
  for (const given of ['0x4', '1e1', '4.0', '+4', ' 4', '4 ', '0', '11', '', '٤']) {
    const page = await ctx.newPage();
    await page.goto(`${b.base}?level=${encodeURIComponent(given)}`);
    await page.waitForFunction((g) => document.getElementById('boot').textContent === `?level must be 1 to 10, not '${g}'`, given);
    assert.equal(await page.evaluate(() => window.trailbound), undefined, given);
    await page.close();
  }
  const page = await openGame(ctx, b.base, '?level=04');
  await until(page, (v) => v.scene === 'SampleScene' && v.level === 3);
  await ctx.close();
});

test('a replay that cannot be had or played says why in one line, and the game starts as usual', async () => {
  const ctx = await b.context();
  // An address that takes the request and never answers.
  await ctx.route('**/never.replay', () => {});
  const replay = await shortReplay(ctx);
  const bigAt = `http://127.0.0.1:${big.address().port}`;
  for (const [what, address, says] of [
    ['an address that never answers', '?replay=never.replay', /^Trailbound: this replay cannot be loaded: never\.replay did not answer within 15 s$/],
    ['200 MB with its length told', `?replay=${encodeURIComponent(`${bigAt}/told.replay`)}`,
      /^Trailbound: this replay cannot be loaded: it is 200\.0 MB, more than a replay can be \(16 MB\)$/],
    ['200 MB without its length', `?replay=${encodeURIComponent(`${bigAt}/untold.replay`)}`,
      /^Trailbound: this replay cannot be loaded: it is larger than a replay can be \(16 MB\)$/],
    ['a replay that starts on no level', dataLink(edited(replay, (t) => t.replace(/^start SampleScene 0$/m, 'start SampleScene 12'))),
      /^Trailbound: this replay cannot be played: .*level 12/],
    ['a replay whose clock would never move',
      dataLink(edited(replay, (t) => t.replace(/^(time .*\n)/m, '$1time 18446744073709551615 0.016\n'))),
      /^Trailbound: this replay cannot be played: /]]) {
    const page = await ctx.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(b.base + address);
    await page.waitForFunction(() => window.trailbound && window.trailbound.frames > 2, null, { timeout: 30000 });
    assert.match(await note(page), says, what);
    // Not frozen in a replay: the splash plays on to the menu as it would have anyway.
    const v = await page.evaluate(() => window.trailbound.view);
    assert.equal(v.replay, null, what);
    assert.equal(v.scene, 'Splash', what);
    await until(page, (view, t) => view.t > t + 0.5, v.t);
    assert.deepEqual(errors, [], what);
    await page.close();
  }
  await ctx.close();
});

test('after a replay its link goes back to the game on this site, whatever the page\'s path', async () => {
  // A server that answers the page under any path, as many static hosts do.
  const ctx = await b.context({ serviceWorkers: 'block' });
  const replay = await shortReplay(ctx);
  await ctx.route((u) => u.pathname.startsWith('//evil.example/'), async (route) => {
    const u = new URL(route.request().url());
    u.pathname = u.pathname.substring('//evil.example'.length);
    await route.fulfill({ response: await route.fetch({ url: u.href }) });
  });
  const page = await openGame(ctx, b.base, `/evil.example/${dataLink(replay)}`);
  assert.equal(await page.evaluate(() => location.pathname), '//evil.example/');
  await page.waitForFunction(() => /^Replay ended\./.test(document.getElementById('note').textContent));
  const link = await page.evaluate(() => { const a = document.querySelector('#note a'); return { text: a.textContent, href: a.href }; });
  assert.equal(link.text, 'Play the game');
  assert.equal(new URL(link.href).origin, new URL(b.base).origin, link.href);
  assert.equal(new URL(link.href).pathname, '//evil.example/', link.href);
  await ctx.close();
});

test('a stored key or value with a newline gives one warning line, quoted with escapes', async () => {
  const ctx = await b.context();
  let page = await openGame(ctx, b.base, '?scene=MainMenu');
  await page.evaluate(() => localStorage.setItem('trailbound.bad\nkey', 'one\ntwo'));
  await page.close();
  page = await ctx.newPage();
  const warnings = [];
  page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
  await page.goto(`${b.base}?scene=MainMenu`);
  await page.waitForFunction(() => window.trailbound && window.trailbound.frames > 2);
  const line = "localStorage 'trailbound.bad\\nkey' holds 'one\\ntwo', not an integer: it reads as 0";
  assert.ok(warnings.includes(line), warnings.join(' | '));
  assert.deepEqual(warnings.filter((w) => /^(key'|two')/.test(w)), [], 'a warning split at the newline');
  await ctx.close();
});
