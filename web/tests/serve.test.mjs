// The page's server on its own, over a page folder made for the test: it serves what the
// page loads and nothing else, answers a bad request with 400 and serves on, and refuses
// a bad command line with one line.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import http from 'node:http';
import net from 'node:net';
import v8 from 'node:v8';
import vm from 'node:vm';
import zlib from 'node:zlib';
import crypto from 'node:crypto';
import { spawn, spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { serve } from '../serve.mjs';

const script = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'serve.mjs');
const INDEX = `<!doctype html><script type="importmap">
  { "imports": { "three": "./node_modules/three/build/three.module.min.js" } }
</script>`;

let dir, server, port;
before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'trailbound-serve-'));
  const put = (rel, text) => {
    fs.mkdirSync(path.dirname(path.join(dir, rel)), { recursive: true });
    fs.writeFileSync(path.join(dir, rel), text);
  };
  put('page/index.html', INDEX);
  put('page/src/main.js', 'main');
  put('page/game/trailbound.wasm', 'wasm');
  put('page/node_modules/three/build/three.module.min.js', 'three');
  put('page/node_modules/three/build/three.cjs', 'not loaded by the page');
  put('page/node_modules/playwright-core/package.json', 'the test driver');
  put('page/notes.txt', 'not part of the page');
  put('secret.txt', 'outside the page');
  put('outside/key.txt', 'outside the page');
  // Links inside the page folder that lead out of it, or out of their own folder.
  fs.symlinkSync(path.join(dir, 'secret.txt'), path.join(dir, 'page/src/escape.js'));
  fs.symlinkSync('../notes.txt', path.join(dir, 'page/src/sibling.js'));
  fs.mkdirSync(path.join(dir, 'page/icons'));
  fs.symlinkSync(path.join(dir, 'outside'), path.join(dir, 'page/icons/out'));
  put('page/src/big.js', 'const x = 1;\n'.repeat(4000));
  server = await serve(path.join(dir, 'page'), '127.0.0.1', 0);
  port = server.address().port;
});
after(() => {
  server.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

// The request path goes out exactly as written, unparsed by the client.
function get(rawPath, headers = {}, at = port) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port: at, path: rawPath, method: 'GET', headers, agent: false }, (res) => {
      const parts = [];
      res.on('data', (c) => parts.push(c));
      res.on('end', () => {
        const raw = Buffer.concat(parts);
        resolve({ status: res.statusCode, body: raw.toString(), raw, type: res.headers['content-type'], headers: res.headers });
      });
    });
    req.on('error', reject);
    req.end();
  });
}

test('the page, its code, the game module and the import map targets are served', async () => {
  for (const [p, body] of [['/', INDEX], ['/index.html', INDEX], ['/src/main.js', 'main'], ['/game/trailbound.wasm', 'wasm'],
    ['/node_modules/three/build/three.module.min.js', 'three'], ['/src/%6Dain.js', 'main']]) {
    const r = await get(p);
    assert.equal(r.status, 200, p);
    assert.equal(r.body, body, p);
  }
  assert.equal((await get('/game/trailbound.wasm')).type, 'application/wasm');
});

test('nothing else in the folder is served: not the test driver, not the rest of node_modules, not where a link leads out', async () => {
  for (const p of ['/node_modules/playwright-core/package.json', '/node_modules/three/build/three.cjs', '/notes.txt',
    '/node_modules/', '/src/missing.js', '/src/escape.js', '/src/sibling.js', '/icons/out/key.txt', '/src', '/icons/out']) {
    assert.equal((await get(p)).status, 404, p);
  }
});

test('a bad request gets 400 and the server serves on', async () => {
  for (const p of ['/%E0', '/%00', '/src/%00.js', '/%', '/src/..%2F..%2Fsecret.txt', '/..%2Fsecret.txt',
    '/src/%2E%2E%2F%2E%2E%2Fsecret.txt', '/src%5C..%5C..%5Csecret.txt',
    // A path, not another site: the page served here would link back to "//evil.example/".
    '//evil.example/', '//evil.example/src/main.js', 'evil.example/']) {
    const r = await get(p);
    assert.equal(r.status, 400, p);
    assert.doesNotMatch(r.body, /outside the page/, p);
    assert.equal((await get('/')).status, 200, `the server stopped after ${p}`);
  }
  // Dots the URL parser resolves itself stay inside the page.
  assert.equal((await get('/src/../../secret.txt')).status, 404);
});

test('a bad command line gives one line and exit code 2', () => {
  for (const [args, says] of [[['--host'], /^serve: --host needs a value\n$/],
    [['--host', '--port', '8080'], /^serve: --host needs a value\n$/], [['--host='], /^serve: --host needs a value\n$/],
    [['--port'], /^serve: --port needs a value\n$/], [['--port', 'http'], /^serve: --port must be 0 to 65535, not 'http'\n$/],
    [['--port=70000'], /^serve: --port must be 0 to 65535, not '70000'\n$/], [['--hots', 'x'], /^serve: unknown flag '--hots'/]]) {
    const r = spawnSync(process.execPath, [script, path.join(dir, 'page'), ...args], { encoding: 'utf8', timeout: 10000 });
    assert.equal(r.status, 2, args.join(' '));
    assert.match(r.stderr, says, args.join(' '));
    assert.equal(r.stdout, '', args.join(' '));
  }
});

test('a page linked together from other folders, as make web-page does, is served whole; a link out of them is not', async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'trailbound-linked-'));
  const put = (rel, text) => {
    fs.mkdirSync(path.dirname(path.join(root, rel)), { recursive: true });
    fs.writeFileSync(path.join(root, rel), text);
  };
  put('web/index.html', INDEX);
  put('web/src/main.js', 'main');
  put('web/node_modules/three/build/three.module.min.js', 'three');
  put('web/serve.mjs', 'the server');
  put('module/trailbound.wasm', 'wasm');
  put('page/icons/icon-192.png', 'png');
  put('secret.txt', 'outside the page');
  const link = (target, at) => {
    fs.mkdirSync(path.dirname(path.join(root, at)), { recursive: true });
    fs.symlinkSync(path.join(root, target), path.join(root, at));
  };
  for (const f of ['index.html', 'src', 'node_modules']) link(`web/${f}`, `page/${f}`);
  link('module/trailbound.wasm', 'page/game/trailbound.wasm');
  link('secret.txt', 'web/src/secret.js');
  link('web/serve.mjs', 'web/src/server.js');
  link('secret.txt', 'page/game/trailbound.data');
  const roots = ['page', 'web', 'module'].map((d) => fs.realpathSync(path.join(root, d)));
  const s = await serve(path.join(root, 'page'), '127.0.0.1', 0, { roots });
  try {
    const at = s.address().port;
    for (const [p, status, body] of [['/', 200, INDEX], ['/src/main.js', 200, 'main'], ['/game/trailbound.wasm', 200, 'wasm'],
      ['/node_modules/three/build/three.module.min.js', 200, 'three'], ['/icons/icon-192.png', 200, 'png'],
      ['/src/secret.js', 404], ['/src/server.js', 404], ['/game/trailbound.data', 404]]) {
      const r = await get(p, {}, at);
      assert.equal(r.status, status, p);
      if (body) assert.equal(r.body, body, p);
      assert.doesNotMatch(r.body, /outside the page|the server/, p);
    }
  } finally {
    s.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('gzip only where Accept-Encoding allows it by its q-value; otherwise the plain bytes', async () => {
  const plain = fs.readFileSync(path.join(dir, 'page/src/big.js'));
  for (const [accept, gzipped] of [['gzip', true], ['gzip, deflate, br', true], ['br;q=1.0, GZIP;Q=0.5', true], ['x-gzip', true],
    ['*', true], ['gzip;q=0', false], ['gzip; q=0.000', false], ['deflate, gzip;q=0, *;q=1', false], ['*;q=0', false],
    ['identity', false], ['deflate, br', false], ['gzip;q=abc', false], ['gzip;q=2', false], ['', false]]) {
    const r = await get('/src/big.js', accept ? { 'accept-encoding': accept } : {});
    assert.equal(r.status, 200, accept);
    assert.equal(r.headers['content-encoding'], gzipped ? 'gzip' : undefined, accept);
    assert.deepEqual(gzipped ? zlib.gunzipSync(r.raw) : r.raw, plain, accept);
  }
});

test('validators: a conditional request for what has not changed gets 304 and no body, a changed file its new bytes', async () => {
  const first = await get('/src/main.js');
  const { etag, 'last-modified': modified } = first.headers;
  assert.match(etag, /^"[^"]+"$/);
  assert.ok(Number.isFinite(Date.parse(modified)), modified);
  assert.equal(first.headers['cache-control'], 'no-cache');
  const zipped = await get('/src/main.js', { 'accept-encoding': 'gzip' });
  assert.notEqual(zipped.headers.etag, etag, 'the gzipped bytes have a tag of their own');
  const later = new Date(Date.parse(modified) + 1000).toUTCString();
  const earlier = new Date(Date.parse(modified) - 1000).toUTCString();
  for (const [headers, status] of [[{ 'if-none-match': etag }, 304], [{ 'if-none-match': `W/${etag}` }, 304],
    [{ 'if-none-match': `"other", ${etag}` }, 304], [{ 'if-none-match': '*' }, 304], [{ 'if-none-match': '"other"' }, 200],
    [{ 'if-modified-since': modified }, 304], [{ 'if-modified-since': later }, 304], [{ 'if-modified-since': earlier }, 200],
    [{ 'if-modified-since': 'yesterday' }, 200], [{ 'if-none-match': '"other"', 'if-modified-since': modified }, 200],
    [{ 'if-none-match': etag, 'accept-encoding': 'gzip' }, 200], [{ 'if-none-match': zipped.headers.etag, 'accept-encoding': 'gzip' }, 304]]) {
    const r = await get('/src/main.js', headers);
    assert.equal(r.status, status, JSON.stringify(headers));
    const body = r.headers['content-encoding'] === 'gzip' && r.raw.length ? zlib.gunzipSync(r.raw).toString() : r.body;
    assert.equal(body, status === 304 ? '' : 'main', JSON.stringify(headers));
    assert.ok(r.headers.etag, JSON.stringify(headers));
  }
  const file = path.join(dir, 'page/src/main.js');
  fs.writeFileSync(file, 'main, rebuilt');
  fs.utimesSync(file, new Date(), new Date(Date.now() + 5000));
  try {
    const r = await get('/src/main.js', { 'if-none-match': etag });
    assert.equal(r.status, 200);
    assert.equal(r.body, 'main, rebuilt');
    assert.notEqual(r.headers.etag, etag);
  } finally {
    fs.writeFileSync(file, 'main');
  }
});

// Opens a connection that only sends what it is given, then nothing; never reads.
function slowConnection(at, text) {
  return new Promise((resolve) => {
    const s = net.connect(at, '127.0.0.1', () => {
      if (text) s.write(text);
      resolve(s);
    });
    s.on('error', () => {});
    s.pause();
  });
}

// Waits until the server holds no connection (a client that never reads would not see
// its end), at most limitMs.
async function allClosed(server, limitMs) {
  const t0 = Date.now();
  for (;;) {
    const n = await new Promise((r) => server.getConnections((e, c) => r(c)));
    if (n === 0) return Date.now() - t0;
    assert.ok(Date.now() - t0 < limitMs, `${n} connections still open after ${limitMs} ms`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

test('idle connections are closed: one that sends nothing, one that never finishes its request, one that never reads', async () => {
  const s = await serve(path.join(dir, 'page'), '127.0.0.1', 0, { idleMs: 400 });
  const conns = [];
  try {
    const at = s.address().port;
    conns.push(...await Promise.all([slowConnection(at), slowConnection(at, 'GET / HTTP/1.1\r\nHost: x\r\n'),
      slowConnection(at, 'GET /src/big.js HTTP/1.1\r\nHost: x\r\n\r\n')]));
    // One that trickles its head a byte at a time is closed all the same.
    const trickle = await slowConnection(at, 'G');
    conns.push(trickle);
    const drip = setInterval(() => { if (!trickle.destroyed) trickle.write('E'); }, 100);
    await allClosed(s, 3000);
    clearInterval(drip);
    assert.equal((await get('/', {}, at)).status, 200);
  } finally {
    for (const c of conns) c.destroy();
    s.close();
  }
});

// The soft file limit of this process, from /proc/self/limits.
function fileLimit() {
  const m = /^Max open files\s+(\d+)/m.exec(fs.readFileSync('/proc/self/limits', 'utf8'));
  return m ? Number(m[1]) : 1024;
}

test('with 256 file descriptors, 300 idle connections leave the page answered at once', async () => {
  const child = spawn('sh', ['-c', `ulimit -n 256 && exec "${process.execPath}" "${script}" --port 0 "${path.join(dir, 'page')}"`],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const conns = [];
  try {
    const at = await new Promise((resolve, reject) => {
      let out = '';
      child.stdout.on('data', (d) => {
        out += d;
        const m = /:(\d+)\//.exec(out);
        if (m) resolve(Number(m[1]));
      });
      child.once('exit', (code) => reject(new Error(`the server exited with ${code}: ${out}`)));
    });
    for (let i = 0; i < 300; ++i) conns.push(await slowConnection(at));
    for (let k = 0; k < 3; ++k) {
      const started = Date.now();
      const r = await get('/game/trailbound.wasm', {}, at);
      assert.equal(r.body, 'wasm');
      assert.ok(Date.now() - started < 1000, `answered after ${Date.now() - started} ms`);
    }
  } finally {
    for (const c of conns) c.destroy();
    child.kill();
  }
});

test('2,000 slow connections: the page is still answered, memory stays bounded and comes back', async (t) => {
  // As many as this machine's file limit allows, up to 2,000 (each is two descriptors here
  // below the server's cap, one above it); the server keeps a quarter of them.
  const slow = Math.min(2000, Math.floor((fileLimit() - 256) / 1.25));
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'trailbound-load-'));
  fs.mkdirSync(path.join(root, 'game'));
  fs.writeFileSync(path.join(root, 'index.html'), INDEX);
  // Incompressible, and more than the socket buffers of a connection take (up to 4 MB on
  // loopback): what a reader leaves unread stays with the server.
  const wasm = crypto.randomBytes(6 << 20);
  fs.writeFileSync(path.join(root, 'game/trailbound.wasm'), wasm);
  v8.setFlagsFromString('--expose-gc');
  const gc = vm.runInNewContext('gc');
  const held = () => { gc(); return process.memoryUsage().arrayBuffers; };
  const s = await serve(root, '127.0.0.1', 0, { maxConnections: Math.floor(slow / 4) });
  const conns = [];
  try {
    const at = s.address().port;
    assert.deepEqual((await get('/game/trailbound.wasm', {}, at)).raw, wasm);
    const before = held();
    const answered = async (what) => {
      const started = Date.now();
      const r = await get('/game/trailbound.wasm', {}, at);
      assert.deepEqual(r.raw, wasm, what);
      assert.ok(Date.now() - started < 2000, `${what}: answered after ${Date.now() - started} ms`);
    };
    // Idle ones and ones that never finish their request, a hundred at a time; last, ones
    // that ask for the module and never read it (a few: the kernel keeps 4 MB for each).
    const kinds = [undefined, 'GET / HTTP/1.1\r\nHost: x\r\n'];
    const unread = 40;
    for (let i = 0; i < slow - unread; i += 100) {
      const batch = [];
      for (let k = i; k < Math.min(slow - unread, i + 100); ++k) batch.push(slowConnection(at, kinds[k % 2]));
      conns.push(...await Promise.all(batch));
      if (i % 500 === 0) await answered(`after ${i} slow connections`);
    }
    for (let k = 0; k < unread; ++k) conns.push(await slowConnection(at, 'GET /game/trailbound.wasm HTTP/1.1\r\nHost: x\r\n\r\n'));
    await new Promise((r) => setTimeout(r, 300));
    const during = held() - before;
    for (let k = 0; k < 3; ++k) await answered(`beside ${slow} slow connections`);
    assert.ok(during < 4 << 20, `${during} bytes held for ${slow} slow connections`);
    for (const c of conns) c.destroy();
    await allClosed(s, 3000);
    const after = held() - before;
    t.diagnostic(`${slow} slow connections, at most ${Math.floor(slow / 4)} kept: ${during} bytes held beside them, ${after} after`);
    assert.ok(after < 2 << 20, `${after} bytes still held once they closed`);
  } finally {
    for (const c of conns) c.destroy();
    s.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
});
