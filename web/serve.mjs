// Serves the built page: node serve.mjs [--host ADDR] [--port N] [ROOT]
// Prints the address to open. HOST=0.0.0.0 makes it reachable from a phone on the
// same network; the addresses of this machine are printed for that.
//
// Only what the page loads is served: index.html, the page's own src/, the game module
// in game/, and the node_modules files index.html's import map names (three.js's build
// module), each only where its links lead inside the folders the page is made of.
// Anything else in the folder, the test driver under node_modules included, is not
// found. A request that cannot name a file (bad percent escapes, a NUL byte, a "..")
// gets 400, and the server serves on. Many connections at once (idle, slow, never
// reading) cannot starve it: see serve() for the limits. What is sent and how is in
// serve_files.mjs.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PAGE_FILES, PageFiles, importMapTargets, pageRoots, requestedFile, stillFresh, takesGzip } from './serve_files.mjs';

export { PAGE_FILES, importMapTargets, requestedFile, takesGzip } from './serve_files.mjs';

// A response goes out this much at a time, the next chunk only once the reader has taken
// the last: a reader that never reads holds one chunk, not a whole module.
const CHUNK = 64 * 1024;

/** How many connections the server keeps at once: below the process's file limit (read
 *  from limitsText, /proc/self/limits' form), so that a new one can always be taken. */
export function connectionCap(limitsText) {
  const m = /^Max open files\s+(\d+|unlimited)/m.exec(limitsText || '');
  const soft = !m ? 1024 : m[1] === 'unlimited' ? Infinity : Number(m[1]);
  return Math.max(8, Math.min(1024, soft - 64));
}

function processLimits() {
  try { return fs.readFileSync('/proc/self/limits', 'utf8'); } catch { return ''; }
}

/**
 * Serves the page folder dir. options: roots (the real folders a served file may lie in,
 * links resolved; by default those `make web-page` links the page from), maxConnections
 * (by default below the file limit), idleMs (a connection with no byte either way for so
 * long is closed, and a request's head must have come by then; 10 s).
 */
export function serve(dir, listenHost, listenPort, options = {}) {
  const base = fs.realpathSync(dir);
  let index = '';
  try { index = fs.readFileSync(path.join(base, 'index.html'), 'utf8'); } catch { /* the page is not built */ }
  const files = new PageFiles(base, [...PAGE_FILES, ...importMapTargets(index)], options.roots ?? pageRoots(base));
  const cap = options.maxConnections ?? connectionCap(processLimits());
  const idleMs = options.idleMs ?? 10000;

  // Open connections, the one heard from longest ago first. At the cap a new connection
  // closes that one: connections that sit idle or never read cannot lock out a player.
  const live = new Map();
  const heard = (socket) => { if (live.delete(socket)) live.set(socket, true); };

  const notFound = (res) => res.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
  const server = http.createServer({ headersTimeout: idleMs, requestTimeout: 2 * idleMs,
    connectionsCheckingInterval: Math.min(1000, idleMs / 2) }, async (req, res) => {
    try {
      heard(req.socket);
      const rel = requestedFile(req.url);
      if (rel === null) { res.writeHead(400, { 'content-type': 'text/plain' }).end('bad request'); return; }
      if (req.method !== 'GET' && req.method !== 'HEAD') { res.writeHead(405, { allow: 'GET, HEAD' }).end(); return; }
      const real = await files.locate(rel);
      let file = null;
      if (real !== null) {
        try { file = await files.load(real, takesGzip(req.headers['accept-encoding'])); } catch { file = null; }
      }
      if (res.destroyed) return;
      if (file === null) { notFound(res); return; }
      // Kept, but asked after on every use: a reload costs a 304 per file while nothing changed.
      const headers = { 'content-type': file.type, 'cache-control': 'no-cache', vary: 'accept-encoding',
        etag: file.tag, 'last-modified': file.modified.toUTCString() };
      if (file.encoding) headers['content-encoding'] = file.encoding;
      if (stillFresh(req.headers, file.tag, file.modified)) { res.writeHead(304, headers).end(); return; }
      headers['content-length'] = file.body.length;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') { res.end(); return; }
      let at = 0;
      const more = () => {
        while (at < file.body.length) {
          const chunk = file.body.subarray(at, at + CHUNK);
          at += chunk.length;
          heard(req.socket);
          if (!res.write(chunk)) { res.once('drain', more); return; }
        }
        res.end();
      };
      more();
    } catch {
      // One request never takes the server down.
      if (!res.headersSent) res.writeHead(500);
      res.end();
    }
  });
  server.keepAliveTimeout = Math.min(5000, idleMs);
  // No byte either way for idleMs: a reader that stopped reading, a client that went away.
  server.setTimeout(idleMs, (socket) => socket.destroy());
  server.on('connection', (socket) => {
    if (live.size >= cap) {
      const [oldest] = live.keys();
      live.delete(oldest);
      oldest.destroy();
    }
    live.set(socket, true);
    socket.once('close', () => live.delete(socket));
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
