// The page's server on its own, over a page folder made for the test: it serves what the
// page loads and nothing else, answers a bad request with 400 and serves on, and refuses
// a bad command line with one line.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import http from 'node:http';
import { spawnSync } from 'node:child_process';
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
  server = await serve(path.join(dir, 'page'), '127.0.0.1', 0);
  port = server.address().port;
});
after(() => {
  server.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

// The request path goes out exactly as written, unparsed by the client.
function get(rawPath) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: rawPath, method: 'GET' }, (res) => {
      let body = '';
      res.setEncoding('utf8');
      res.on('data', (c) => { body += c; });
      res.on('end', () => resolve({ status: res.statusCode, body, type: res.headers['content-type'] }));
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

test('nothing else in the folder is served: not the test driver, not the rest of node_modules', async () => {
  for (const p of ['/node_modules/playwright-core/package.json', '/node_modules/three/build/three.cjs', '/notes.txt',
    '/node_modules/', '/src/missing.js']) {
    assert.equal((await get(p)).status, 404, p);
  }
});

test('a bad request gets 400 and the server serves on', async () => {
  for (const p of ['/%E0', '/%00', '/src/%00.js', '/%', '/src/..%2F..%2Fsecret.txt', '/..%2Fsecret.txt',
    '/src/%2E%2E%2F%2E%2E%2Fsecret.txt', '/src%5C..%5C..%5Csecret.txt']) {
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
