// Serves the built page: node serve.mjs [--host ADDR] [--port N] [ROOT]
// Prints the address to open. HOST=0.0.0.0 makes it reachable from a phone on the
// same network; the addresses of this machine are printed for that.
//
// Only what the page loads is served: index.html, the page's own src/, the game module
// in game/, and the node_modules files index.html's import map names (three.js's build
// module). Anything else in the folder, the test driver under node_modules included,
// is not found. A request that cannot name a file (bad percent escapes, a NUL byte, a
// "..") gets 400, and the server serves on.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };
// Already compressed: sent as they are.
const PACKED = new Set(['.png']);
const gzipped = new Map();  // file -> { mtimeMs, body }

// Sends a file's bytes gzipped when the browser takes gzip (the module and three.js shrink
// to a quarter); each file is compressed once per change.
function send(req, res, file, data, stat) {
  const ext = path.extname(file);
  const headers = { 'content-type': TYPES[ext] || 'application/octet-stream', 'cache-control': 'no-cache', vary: 'accept-encoding' };
  if (!PACKED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
    let z = gzipped.get(file);
    if (!z || z.mtimeMs !== stat.mtimeMs) {
      z = { mtimeMs: stat.mtimeMs, body: zlib.gzipSync(data, { level: 6 }) };
      gzipped.set(file, z);
    }
    headers['content-encoding'] = 'gzip';
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : z.body);
    return;
  }
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : data);
}

/** The page's own files: exact names, and folders (ending in '/') served whole. */
export const PAGE_FILES = ['index.html', 'src/', 'game/trailbound.js', 'game/trailbound.wasm', 'game/trailbound.data',
  'manifest.webmanifest', 'sw.js', 'icons/'];

/** The node_modules files and folders index.html's import map points at. */
export function importMapTargets(indexHtml) {
  const m = /<script\s+type="importmap"\s*>([\s\S]*?)<\/script>/.exec(indexHtml);
  if (!m) return [];
  let map;
  try { map = JSON.parse(m[1]); } catch { return []; }
  return Object.values(map.imports || {}).filter((v) => typeof v === 'string' && v.startsWith('./node_modules/'))
    .map((v) => v.slice(2));
}

/** The path relative to the page folder that a request names, or null when it names none. */
export function requestedFile(url) {
  let rel;
  try {
    rel = decodeURIComponent(new URL(url, 'http://x').pathname);
  } catch {
    return null;
  }
  if (rel.includes('\0') || rel.includes('\\')) return null;
  if (rel.endsWith('/')) rel += 'index.html';
  const parts = rel.split('/').slice(1);
  // The URL parser drops dots it can see; an encoded slash brings them back.
  if (parts.some((p) => p === '' || p === '.' || p === '..')) return null;
  return parts.join('/');
}

export function serve(dir, listenHost, listenPort) {
  const base = fs.realpathSync(dir);
  let index = '';
  try { index = fs.readFileSync(path.join(base, 'index.html'), 'utf8'); } catch { /* the page is not built */ }
  const allowed = [...PAGE_FILES, ...importMapTargets(index)];
  const isAllowed = (rel) => allowed.some((a) => (a.endsWith('/') ? rel.startsWith(a) : rel === a));
  const server = http.createServer((req, res) => {
    try {
      const rel = requestedFile(req.url);
      if (rel === null) { res.writeHead(400, { 'content-type': 'text/plain' }).end('bad request'); return; }
      if (req.method !== 'GET' && req.method !== 'HEAD') { res.writeHead(405, { allow: 'GET, HEAD' }).end(); return; }
      if (!isAllowed(rel)) { res.writeHead(404, { 'content-type': 'text/plain' }).end('not found'); return; }
      const file = path.join(base, rel);
      fs.readFile(file, (err, data) => {
        if (err) { res.writeHead(404, { 'content-type': 'text/plain' }).end('not found'); return; }
        fs.stat(file, (serr, stat) => {
          if (serr) { res.writeHead(404, { 'content-type': 'text/plain' }).end('not found'); return; }
          send(req, res, file, data, stat);
        });
      });
    } catch {
      // One request never takes the server down.
      if (!res.headersSent) res.writeHead(500);
      res.end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(listenPort, listenHost, () => resolve(server));
  });
}

/** Reads the command line; returns { host, port, root } or { error } (one line). */
export function readArgs(args, env = {}) {
  const o = { host: env.HOST || '127.0.0.1', port: env.PORT || '8080', root: 'build/web-page' };
  for (let i = 0; i < args.length; ++i) {
    const [flag, joined] = args[i].startsWith('--') && args[i].includes('=')
      ? [args[i].slice(0, args[i].indexOf('=')), args[i].slice(args[i].indexOf('=') + 1)] : [args[i], undefined];
    if (flag === '--host' || flag === '--port') {
      const v = joined !== undefined ? joined : args[++i];
      if (v === undefined || v === '' || v.startsWith('-')) return { error: `serve: ${flag} needs a value` };
      o[flag.slice(2)] = v;
    } else if (flag.startsWith('-')) {
      return { error: `serve: unknown flag '${args[i]}' (usage: node serve.mjs [--host ADDR] [--port N] [ROOT])` };
    } else {
      o.root = args[i];
    }
  }
  const port = Number(o.port);
  if (!/^\d+$/.test(o.port) || port > 65535) return { error: `serve: --port must be 0 to 65535, not '${o.port}'` };
  return { host: o.host, port, root: path.resolve(o.root) };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const o = readArgs(process.argv.slice(2), process.env);
  if (o.error) {
    console.error(o.error);
    process.exit(2);
  }
  const { host, port, root } = o;
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: no page in ${root} (run make play)`);
    process.exit(2);
  }
  serve(root, host, port).then((server) => {
    const p = server.address().port;
    console.log(`Trailbound: open http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${p}/ (Ctrl+C stops)`);
    if (host === '0.0.0.0') {
      for (const list of Object.values(os.networkInterfaces())) {
        for (const a of list || []) if (a.family === 'IPv4' && !a.internal) console.log(`  on a phone on this network: http://${a.address}:${p}/`);
      }
    }
  }, (e) => { console.error(`serve: cannot listen on ${host}:${port}: ${e.message}`); process.exit(2); });
}
