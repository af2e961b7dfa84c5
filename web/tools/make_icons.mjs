// Draws the page's home-screen icons: node tools/make_icons.mjs OUTDIR
// A jeep's-eye view of the game: a dirt track running up between green hills to a low sun,
// on the game's dark green. Drawn pixel by pixel (no image library) and written as PNG.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const SIZES = [192, 512];

function crc32(buf) {
  let c = ~0;
  for (const b of buf) {
    c ^= b;
    for (let k = 0; k < 8; ++k) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}

function png(size, rgba) {
  const head = Buffer.alloc(13);
  head.writeUInt32BE(size, 0);
  head.writeUInt32BE(size, 4);
  head[8] = 8; head[9] = 6;  // 8 bits, RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; ++y) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', head),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// The colour at (u, v), both 0 to 1 from the top left.
function colour(u, v) {
  const sky = [142, 201, 240], sun = [255, 210, 63], hill = [63, 107, 72], far = [111, 143, 78];
  const track = [122, 92, 62], rut = [90, 62, 43], edge = [29, 43, 31];
  // A rounded square with a dark rim, as launchers crop anyway.
  const dx = Math.abs(u - 0.5), dy = Math.abs(v - 0.5);
  if (Math.max(dx, dy) > 0.47) return edge;
  const horizon = 0.5 + 0.06 * Math.sin(u * 7);
  if (v < horizon) {
    if (Math.hypot(u - 0.68, v - 0.33) < 0.11) return sun;
    return sky;
  }
  // The track narrows from the bottom edge to a point on the horizon.
  const depth = (v - horizon) / (1 - horizon);
  const half = 0.03 + 0.3 * depth, centre = 0.5 + 0.08 * Math.sin(depth * 3.5);
  const off = Math.abs(u - centre);
  if (off < half) return Math.abs(off - half * 0.5) < half * 0.08 ? rut : track;
  return depth < 0.25 ? far : hill;
}

const out = process.argv[2];
if (!out) { console.error('make_icons: give the folder to write to'); process.exit(2); }
fs.mkdirSync(out, { recursive: true });
for (const size of SIZES) {
  const rgba = Buffer.alloc(size * size * 4);
  // Four samples a pixel keep the edges smooth.
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const c = [0, 0, 0];
      for (const [sx, sy] of [[0.25, 0.25], [0.75, 0.25], [0.25, 0.75], [0.75, 0.75]]) {
        const s = colour((x + sx) / size, (y + sy) / size);
        c[0] += s[0] / 4; c[1] += s[1] / 4; c[2] += s[2] / 4;
      }
      const i = (y * size + x) * 4;
      rgba[i] = Math.round(c[0]); rgba[i + 1] = Math.round(c[1]); rgba[i + 2] = Math.round(c[2]); rgba[i + 3] = 255;
    }
  }
  fs.writeFileSync(path.join(out, `icon-${size}.png`), png(size, rgba));
}
