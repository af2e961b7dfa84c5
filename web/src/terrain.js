// The level's ground as the game made it: one mesh from its height samples (at most 100 a
// side, so a level's square costs what a phone can draw), painted at every sample by what
// lies there (grass, the dirt track, dark mud, stone, gravel banks), and the water as a
// translucent sheet whose ripples drift. Built once per generation of the game's terrain.
import * as THREE from 'three';

// Paint per surface (grass, track, mud, light mud, water bed, stone, slip, bank).
const PAINT = [[0x5f, 0x8a, 0x3e], [0x8a, 0x6a, 0x45], [0x3a, 0x28, 0x1a], [0x6b, 0x4e, 0x33],
  [0x4a, 0x5e, 0x60], [0x8c, 0x8c, 0x88], [0xbf, 0xd7, 0xea], [0xa3, 0x92, 0x72]];
const MAX_SIDE = 100;  // vertices a side at most: a phone draws ~10k cells in a few ms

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
    this.gen = 0;
  }

  /** What lies at the sample nearest world x, z; -1 without a terrain. */
  surfaceAt(x, z) {
    const g = this.grid;
    if (!g) return -1;
    const c = Math.min(Math.max(Math.round((x - g.ox) / g.cell), 0), g.C - 1), r = Math.min(Math.max(Math.round((z - g.oz) / g.cell), 0), g.R - 1);
    return g.surfaces[r * g.C + c];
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

  /** Follows the game's terrain: gen is the view's generation (0: none). */
  update(gen, game, dt) {
    if (gen !== this.gen) {
      this.clear();
      if (gen) this.build(game);
      this.gen = gen;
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
    const { columns: C, rows: R, cell } = info;
    const [ox, oz] = info.origin;
    this.grid = { heights, surfaces, C, R, cell, ox, oz };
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
      const p = PAINT[surfaces[i]] || PAINT[0];
      const grain = 0.88 + rand(i) * 0.24;
      px[i * 4] = Math.min(255, p[0] * grain); px[i * 4 + 1] = Math.min(255, p[1] * grain);
      px[i * 4 + 2] = Math.min(255, p[2] * grain); px[i * 4 + 3] = 255;
    }
    const tex = new THREE.DataTexture(px, C, R, THREE.RGBAFormat);
    tex.magFilter = THREE.LinearFilter;
    tex.minFilter = THREE.LinearFilter;
    tex.colorSpace = THREE.SRGBColorSpace;
    tex.needsUpdate = true;
    // Drawn inside the mirrored world: both faces, so the mirror cannot hide it.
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
