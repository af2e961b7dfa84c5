// Writes the page's service worker into the built page: node web/tools/make_sw.mjs PAGE_DIR
// (run by make web-page once the page's files are in place). The worker is web/sw.js with
// the build written before it: the files the page loads and an id made from their bytes,
// so a new build is a new worker, which the browser installs on its next visit.
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { importMapTargets } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dir = process.argv[2];
if (!dir) { console.error('usage: make_sw.mjs PAGE_DIR'); process.exit(2); }

const index = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
const src = fs.readdirSync(path.join(dir, 'src')).filter((f) => /\.(js|css)$/.test(f)).sort().map((f) => `src/${f}`);
const files = ['index.html', 'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png', ...src,
  ...importMapTargets(index), 'game/trailbound.js', 'game/trailbound.wasm', 'game/trailbound.data'];
const hash = crypto.createHash('sha256');
for (const f of files) {
  const body = fs.readFileSync(path.join(dir, f));  // a missing file is a broken build: it throws
  hash.update(`${f}\0${body.length}\0`);
  hash.update(body);
}
const id = hash.digest('hex').substring(0, 16);
// The page itself is asked for by its folder's address, not as index.html.
const build = { id, files: files.map((f) => (f === 'index.html' ? './' : f)) };
const out = path.join(dir, 'sw.js');
fs.rmSync(out, { force: true });  // an older build linked it to the source
fs.writeFileSync(out, `const BUILD = ${JSON.stringify(build)};\n${fs.readFileSync(path.join(here, '..', 'sw.js'), 'utf8')}`);
