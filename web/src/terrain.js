// The level's ground as the game made it: one mesh from its height samples (at most 100 a
// side, so a level's square costs what a phone can draw), painted at every sample by what
// lies there (grass, the dirt track, dark mud, stone, gravel banks), and the water as a
// translucent sheet whose ripples drift. Built once per generation of the game's terrain;
// the ruts the wheels dig follow as they change: the touched vertices and their normals
// move, a few groups of samples a frame, and the dug mud turns darker.
import * as THREE from 'three';
import { SurfaceLooks } from './surface_looks.js';

// A sample whose surface the game's table lacks: loud, so that it shows (and the page
// says so once), never passed off as grass.
const UNKNOWN_PAINT = [0xff, 0x00, 0xff];
const MAX_SIDE = 100;  // vertices a side at most: a phone draws ~10k cells in a few ms
const RUT_BATCH = 8;  // groups of rut samples redrawn a frame at most
const RUT_DARK = 0.12;  // m of rut at which the mud is darkest (a light mud rut at its deepest)

function rand(i) {
  const s = Math.sin(i * 12.9898) * 43758.5453;
  return s - Math.floor(s);
}

export class TerrainView {
  constructor(parent) {
    this.parent = parent;
    this.gen = 0;
    this.mesh = null;
    this.water = null;
    this.ripples = null;
    this.ruts = 0;  // the ruts' version drawn
  }

  get present() { return !!this.mesh; }

  clear() {
    for (const m of [this.mesh, this.water]) {
      if (!m) continue;
      this.parent.remove(m);
      m.geometry.dispose();
      if (m.material.map) m.material.map.dispose();
      m.material.dispose();
    }
    this.mesh = this.water = null;
    this.grid = null;
    this.looks = null;
    this.gen = 0;
    this.ruts = 0;
    this.rut = null;
    this.pending = null;
  }

  /** What lies at the sample nearest world x, z; -1 without a terrain. */
  surfaceAt(x, z) {
    const g = this.grid;
    if (!g) return -1;
    const c = Math.min(Math.max(Math.round((x - g.ox) / g.cell), 0), g.C - 1), r = Math.min(Math.max(Math.round((z - g.oz) / g.cell), 0), g.R - 1);
    return g.surfaces[r * g.C + c];
  }

  /** The surface table's kind at the sample nearest world x, z; null without a terrain. */
  kindAt(x, z) {
    return this.looks ? this.looks.kind(this.surfaceAt(x, z)) : null;
  }

  /** The kind of the sample nearest world x, z within radius m that want(kind) takes;
   *  null when none does. */
  kindNear(x, z, radius, want) {
    const g = this.grid;
    if (!g || !this.looks) return null;
    const n = Math.ceil(radius / g.cell), reach = (radius / g.cell) ** 2;
    const c0 = Math.round((x - g.ox) / g.cell), r0 = Math.round((z - g.oz) / g.cell);
    let best = null, nearest = Infinity;
    for (let dr = -n; dr <= n; ++dr) {
      for (let dc = -n; dc <= n; ++dc) {
        const c = c0 + dc, r = r0 + dr, d = dc * dc + dr * dr;
        if (c < 0 || r < 0 || c >= g.C || r >= g.R || d > reach || d >= nearest) continue;
        const k = this.looks.kind(g.surfaces[r * g.C + c]);
        if (k && want(k)) { best = k; nearest = d; }
      }
    }
    return best;
  }

  paintOf(value) {
    const k = this.looks.kind(value);
    return k ? k.paint : UNKNOWN_PAINT;
  }

  /** Ground height under world x, z (bilinear between samples, clamped at the edges). */
  heightAt(x, z) {
    const g = this.grid;
    if (!g) return -Infinity;
    const fx = Math.min(Math.max((x - g.ox) / g.cell, 0), g.C - 1), fz = Math.min(Math.max((z - g.oz) / g.cell, 0), g.R - 1);
    const c = Math.min(Math.floor(fx), g.C - 2), r = Math.min(Math.floor(fz), g.R - 2);
    const u = fx - c, v = fz - r, h = g.heights, i = r * g.C + c;
    return (h[i] * (1 - u) + h[i + 1] * u) * (1 - v) + (h[i + g.C] * (1 - u) + h[i + g.C + 1] * u) * v;
  }

  /** Follows the game's terrain: gen is the view's generation (0: none), ruts the
   *  version of its ruts. */
  update(gen, game, dt, ruts = 0) {
    if (gen !== this.gen) {
      this.clear();
      if (gen) this.build(game);
      this.gen = gen;
    }
    if (this.mesh && this.rut) {
      if (ruts !== this.ruts) this.queueRuts(game);
      this.ruts = ruts;
      if (this.pending.length) this.drawRuts(game);
    }
    if (this.ripples) {
      this.ripples.offset.x = (this.ripples.offset.x + dt * 0.01) % 1;
      this.ripples.offset.y = (this.ripples.offset.y + dt * 0.006) % 1;
    }
  }

  build(game) {
    const info = JSON.parse(game.terrainInfo());
    if (!info) return;
    // Views into the module's memory: copied out at once.
    const heights = new Float32Array(game.terrainHeights());
    const surfaces = new Uint8Array(game.terrainSurfaces());
    this.looks = new SurfaceLooks(info.surfaces);
    const unknown = this.looks.missing(surfaces);
    if (unknown.length) console.error(`the ground holds surfaces ${unknown.join(', ')}, which the game's table lacks`);
    this.unknown = unknown;
    const { columns: C, rows: R, cell } = info;
    const [ox, oz] = info.origin;
    this.grid = { heights, surfaces, C, R, cell, ox, oz };
    this.made = heights.slice();
    const step = Math.max(1, Math.ceil(Math.max(C, R) / MAX_SIDE));
    const nc = Math.floor((C - 1) / step) + 1, nr = Math.floor((R - 1) / step) + 1;
    const pos = new Float32Array(nc * nr * 3), uv = new Float32Array(nc * nr * 2);
    for (let r = 0; r < nr; ++r) {
      for (let c = 0; c < nc; ++c) {
        const sc = Math.min(c * step, C - 1), sr = Math.min(r * step, R - 1);
        const v = r * nc + c;
        pos[v * 3] = ox + sc * cell;
        pos[v * 3 + 1] = heights[sr * C + sc];
        pos[v * 3 + 2] = oz + sr * cell;
        uv[v * 2] = (sc + 0.5) / C;
        uv[v * 2 + 1] = (sr + 0.5) / R;
      }
    }
    const index = new Uint32Array((nc - 1) * (nr - 1) * 6);
    let k = 0;
    for (let r = 0; r + 1 < nr; ++r) {
      for (let c = 0; c + 1 < nc; ++c) {
        const a = r * nc + c, b = a + 1, d = a + nc, e = d + 1;
        index[k++] = a; index[k++] = d; index[k++] = b;
        index[k++] = b; index[k++] = d; index[k++] = e;
      }
    }
    const g = new THREE.BufferGeometry();
    g.setAttribute('position', new THREE.BufferAttribute(pos, 3));
    g.setAttribute('uv', new THREE.BufferAttribute(uv, 2));
    g.setIndex(new THREE.BufferAttribute(index, 1));
    g.computeVertexNormals();
    // The paint at full sample resolution, with a little grain so no surface is flat.
    const px = new Uint8Array(C * R * 4);
    for (let i = 0; i < C * R; ++i) {
      const p = this.paintOf(surfaces[i]);
      const grain = 0.88 + rand(i) * 0.24;
      px[i * 4] = Math.min(255, p[0] * grain); px[i * 4 + 1] = Math.min(255, p[1] * grain);
      px[i * 4 + 2] = Math.min(255, p[2] * grain); px[i * 4 + 3] = 255;
    }
    const tex = new THREE.DataTexture(px, C, R, THREE.RGBAFormat);
    tex.magFilter = THREE.LinearFilter;
    tex.minFilter = THREE.LinearFilter;
    tex.colorSpace = THREE.SRGBColorSpace;
    tex.needsUpdate = true;
    this.rut = { px, tex, step, nc, nr, side: info.rutGroup || 16, columns: info.rutColumns || 0,
      queued: new Uint8Array(Math.max(1, (info.rutColumns || 0) * Math.ceil(R / (info.rutGroup || 16)))) };
    this.pending = [];
    // Drawn inside the mirrored world: both faces, so the mirror cannot hide it.
    // (Lambert: a shine map on Phong tripled the ground's drawing time in the budget test.)
    this.mesh = new THREE.Mesh(g, new THREE.MeshLambertMaterial({ map: tex, side: THREE.DoubleSide }));
    this.mesh.name = 'terrain';
    this.parent.add(this.mesh);

    if (info.water > -1e8) {
      const side = Math.max(C, R) * cell;
      this.ripples = rippleTexture();
      this.ripples.repeat.set(side / 24, side / 24);
      const water = new THREE.Mesh(new THREE.PlaneGeometry(side, side).rotateX(-Math.PI / 2),
        new THREE.MeshLambertMaterial({ color: 0x3f7fae, map: this.ripples, transparent: true, opacity: 0.72, side: THREE.DoubleSide, depthWrite: false }));
      water.position.set(ox + (C - 1) * cell / 2, info.water, oz + (R - 1) * cell / 2);
      water.name = 'water';
      this.water = water;
      this.parent.add(water);
    }
  }
}

// The groups changed since the version drawn, queued once each.
TerrainView.prototype.queueRuts = function queueRuts(game) {
  const versions = game.terrainRutVersions();
  const q = this.rut.queued;
  for (let i = 0; i < versions.length && i < q.length; ++i) {
    if (versions[i] > this.ruts && !q[i]) { q[i] = 1; this.pending.push(i); }
  }
};

// A few queued groups a frame: their samples read again, their vertices moved, the
// normals around them made anew, their paint darkened where dug.
TerrainView.prototype.drawRuts = function drawRuts(game) {
  const g = this.grid, t = this.rut, { C, R } = g;
  const live = game.terrainHeights();  // a view into the module's memory, read at once
  const geo = this.mesh.geometry, pos = geo.attributes.position, normal = geo.attributes.normal;
  let lo = Infinity, hi = -Infinity;
  for (let n = 0; n < RUT_BATCH && this.pending.length; ++n) {
    const group = this.pending.shift();
    t.queued[group] = 0;
    const c0 = (group % t.columns) * t.side, r0 = Math.floor(group / t.columns) * t.side;
    const c1 = Math.min(c0 + t.side, C) - 1, r1 = Math.min(r0 + t.side, R) - 1;
    for (let r = r0; r <= r1; ++r) {
      for (let c = c0; c <= c1; ++c) {
        const i = r * C + c, h = live[i];
        g.heights[i] = h;
        const depth = Math.max(this.made[i] - h, 0);
        const p = this.paintOf(g.surfaces[i]);
        const dark = (0.88 + rand(i) * 0.24) * (1 - 0.45 * Math.min(depth / RUT_DARK, 1));
        t.px[i * 4] = Math.min(255, p[0] * dark); t.px[i * 4 + 1] = Math.min(255, p[1] * dark);
        t.px[i * 4 + 2] = Math.min(255, p[2] * dark);
      }
    }
    // The mesh's vertices on these samples, and the normals of theirs and their neighbours'.
    const vc0 = Math.ceil(c0 / t.step), vc1 = Math.min(Math.floor(c1 / t.step), t.nc - 1);
    const vr0 = Math.ceil(r0 / t.step), vr1 = Math.min(Math.floor(r1 / t.step), t.nr - 1);
    for (let r = vr0; r <= vr1; ++r) {
      for (let c = vc0; c <= vc1; ++c) {
        const sc = Math.min(c * t.step, C - 1), sr = Math.min(r * t.step, R - 1);
        pos.array[(r * t.nc + c) * 3 + 1] = g.heights[sr * C + sc];
      }
    }
    for (let r = Math.max(vr0 - 1, 0); r <= Math.min(vr1 + 1, t.nr - 1); ++r) {
      for (let c = Math.max(vc0 - 1, 0); c <= Math.min(vc1 + 1, t.nc - 1); ++c) {
        const v = r * t.nc + c, y = (cc, rr) => pos.array[(rr * t.nc + cc) * 3 + 1];
        const cl = Math.max(c - 1, 0), cr = Math.min(c + 1, t.nc - 1);
        const rl = Math.max(r - 1, 0), rr = Math.min(r + 1, t.nr - 1);
        const dx = (y(cr, r) - y(cl, r)) / ((cr - cl) * t.step * g.cell || 1);
        const dz = (y(c, rr) - y(c, rl)) / ((rr - rl) * t.step * g.cell || 1);
        const len = Math.hypot(dx, 1, dz);
        normal.array[v * 3] = -dx / len; normal.array[v * 3 + 1] = 1 / len; normal.array[v * 3 + 2] = -dz / len;
        lo = Math.min(lo, v); hi = Math.max(hi, v);
      }
    }
  }
  if (hi >= lo) {
    for (const a of [pos, normal]) {
      if (a.addUpdateRange) a.addUpdateRange(lo * 3, (hi - lo + 1) * 3);
      a.needsUpdate = true;
    }
  }
  t.tex.needsUpdate = true;
};

// Soft bright streaks on the water, tiled and drifting.
function rippleTexture() {
  const n = 64, px = new Uint8Array(n * n * 4);
  for (let y = 0; y < n; ++y) {
    for (let x = 0; x < n; ++x) {
      const w = 0.5 + 0.25 * Math.sin((x / n) * Math.PI * 6 + Math.sin((y / n) * Math.PI * 4) * 1.5)
        + 0.25 * Math.sin((y / n) * Math.PI * 8);
      const v = 200 + Math.round(w * 55);
      const i = (y * n + x) * 4;
      px[i] = v; px[i + 1] = v; px[i + 2] = 255; px[i + 3] = 255;
    }
  }
  const t = new THREE.DataTexture(px, n, n, THREE.RGBAFormat);
  t.wrapS = t.wrapT = THREE.RepeatWrapping;
  t.magFilter = THREE.LinearFilter;
  t.needsUpdate = true;
  return t;
}
