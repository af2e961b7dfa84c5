// What the page's server hands out: which request paths name a file of the page, where
// that file really lies (links resolved, kept inside the folders the page is made of),
// its bytes read once per change, gzipped once per change, and the validators a reload
// revalidates with.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const gzip = promisify(zlib.gzip);

export const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };
// Already compressed: sent as they are.
const PACKED = new Set(['.png']);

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
    // A path of its own, never resolved against a host: "//evil.example/" is a path
    // here, not another site (the URL parser alone would read it as one).
    let pathname;
    if (url.startsWith('/')) pathname = new URL(`http://x${url}`).pathname;
    else if (/^https?:\/\//i.test(url)) pathname = new URL(url).pathname;
    else return null;
    rel = decodeURIComponent(pathname);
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

/** Whether an Accept-Encoding header takes gzip: named (or matched by "*") with a q-value
 *  above 0. A q-value that does not read as a number takes nothing. */
export function takesGzip(header) {
  let gz = null, any = null;
  for (const item of String(header || '').split(',')) {
    const [name, ...params] = item.split(';').map((s) => s.trim());
    let q = 1;
    for (const p of params) {
      const m = /^q\s*=\s*(.*)$/i.exec(p);
      if (m) q = /^(0(\.\d{0,3})?|1(\.0{0,3})?)$/.test(m[1]) ? Number(m[1]) : 0;
    }
    const n = name.toLowerCase();
    if (n === 'gzip' || n === 'x-gzip') gz = Math.max(gz ?? 0, q);
    else if (n === '*') any = q;
  }
  return (gz ?? any ?? 0) > 0;
}

const here = path.dirname(fileURLToPath(import.meta.url));

/** The folders `make web-page` links the page together from: the page folder itself (its
 *  icons), web/ (index.html, src/, three.js under node_modules) and the module's build
 *  folder. Those that do not exist are left out. */
export function pageRoots(base) {
  const out = [];
  for (const d of [base, here, path.join(here, '..', 'build', 'web', 'app', 'web')]) {
    try { out.push(fs.realpathSync(d)); } catch { /* not built */ }
  }
  return out;
}

const inside = (file, folder) => file === folder || file.startsWith(folder.endsWith(path.sep) ? folder : folder + path.sep);

async function realpath(p) {
  try { return await fs.promises.realpath(p); } catch { return null; }
}

/** The page's files as the server sends them. */
export class PageFiles {
  /** base: the page folder (real path); allowed: PAGE_FILES and the import map's targets;
   *  roots: the real folders a file may lie in once its links are resolved. */
  constructor(base, allowed, roots) {
    this.base = base;
    this.allowed = allowed;
    this.roots = roots;
    this.cache = new Map();  // real path -> { stamp, body: Promise<Buffer>, gz: Promise<Buffer>|null, tag }
  }

  /** The real path of a request's file, or null when it is none of the page's: not
   *  listed, missing, or a link that leads out of the page's folders (a file under a
   *  listed folder must also stay under that folder's own real path). */
  async locate(rel) {
    const entry = this.allowed.find((a) => (a.endsWith('/') ? rel.startsWith(a) : rel === a));
    if (!entry) return null;
    const real = await realpath(path.join(this.base, rel));
    if (real === null || !this.roots.some((r) => inside(real, r))) return null;
    if (entry.endsWith('/')) {
      const folder = await realpath(path.join(this.base, entry));
      if (folder === null || !this.roots.some((r) => inside(folder, r)) || !inside(real, folder)) return null;
    }
    return real;
  }

  /** What to send for the file at real: { type, body, tag, modified, encoding } with the
   *  body gzipped when gzipOk and it is worth it, or null when it is not a plain file. */
  async load(real, gzipOk) {
    let stat;
    try { stat = await fs.promises.stat(real); } catch { return null; }
    if (!stat.isFile()) return null;
    const stamp = `${stat.dev}:${stat.ino}:${stat.size}:${stat.mtimeMs}`;
    let c = this.cache.get(real);
    if (!c || c.stamp !== stamp) {
      // One read however many ask at once; every answer shares these bytes.
      c = { stamp, body: fs.promises.readFile(real), gz: null, tag: null };
      this.cache.set(real, c);
      c.body.catch(() => { if (this.cache.get(real) === c) this.cache.delete(real); });
    }
    const body = await c.body;
    // Named by the bytes: a rebuild that changes nothing keeps every cached copy good.
    if (c.tag === null) c.tag = crypto.createHash('sha256').update(body).digest('base64url').slice(0, 27);
    const ext = path.extname(real);
    const out = { type: TYPES[ext] || 'application/octet-stream', modified: stat.mtime, tag: `"${c.tag}"`, body, encoding: null };
    if (gzipOk && !PACKED.has(ext)) {
      if (c.gz === null) c.gz = gzip(body, { level: 6 });
      out.body = await c.gz;
      out.tag = `"${c.tag}.gz"`;
      out.encoding = 'gzip';
    }
    return out;
  }
}

/** Whether a conditional request already holds what would be sent: If-None-Match names
 *  its tag (or "*"), or, without If-None-Match, If-Modified-Since is no older than it. */
export function stillFresh(headers, tag, modified) {
  const inm = headers['if-none-match'];
  if (inm !== undefined) {
    return inm.split(',').some((t) => { const v = t.trim().replace(/^W\//, ''); return v === '*' || v === tag; });
  }
  const ims = Date.parse(headers['if-modified-since'] || '');
  return Number.isFinite(ims) && Math.floor(modified.getTime() / 1000) * 1000 <= ims;
}
