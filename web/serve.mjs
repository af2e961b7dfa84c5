// Serves the built page: node serve.mjs [--host ADDR] [--port N] [ROOT]
// Prints the address to open. HOST=0.0.0.0 makes it reachable from a phone on the
// same network; the addresses of this machine are printed for that.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
let host = process.env.HOST || '127.0.0.1';
let port = Number(process.env.PORT || 8080);
let root = path.resolve('build/web-page');
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--host') host = args[++i];
  else if (args[i] === '--port') port = Number(args[++i]);
  else root = path.resolve(args[i]);
}
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`serve: --port must be 0 to 65535, not '${port}'`);
  process.exit(2);
}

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
    res.end(z.body);
    return;
  }
  res.writeHead(200, headers);
  res.end(data);
}

export function serve(dir, listenHost, listenPort) {
  const base = fs.realpathSync(dir);
  const server = http.createServer((req, res) => {
    let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    // Normalise first so that no request climbs out of the page's folder.
    const file = path.join(base, path.normalize(rel).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(base)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404, { 'content-type': 'text/plain' }).end('not found'); return; }
      fs.stat(file, (serr, stat) => {
        if (serr) { res.writeHead(404, { 'content-type': 'text/plain' }).end('not found'); return; }
        send(req, res, file, data, stat);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(listenPort, listenHost, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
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
