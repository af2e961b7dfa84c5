// The game's particle systems as soft puffs: each particle flies out on its own arc, its
// age from the playback clock. A system's look is the spray of the ground under it, from
// the game's surface table (mud throws brown, water pale blue, stones grey); one that has
// never been near a spraying ground (the level-up sparkle) keeps the plain bright look.
import * as THREE from 'three';
import { rand, hash } from './view_random.js';

const MAX_PARTICLES = 256;
const PLAIN = { color: 0xffd23f };
// A zone's ground blends in over its first metres: a wheel's spray there is still the
// zone's, found within this reach (m).
const SPRAY_REACH = 5;
const sprays = (k) => !!k.spray;

let puffTexture = null;
/** A radial fade, white: particles and dust are soft round puffs, not squares. */
export function puff() {
  if (puffTexture) return puffTexture;
  const c = document.createElement('canvas');
  c.width = c.height = 32;
  const g = c.getContext('2d');
  const grad = g.createRadialGradient(16, 16, 0, 16, 16, 16);
  grad.addColorStop(0, 'rgba(255,255,255,1)');
  grad.addColorStop(0.5, 'rgba(255,255,255,0.55)');
  grad.addColorStop(1, 'rgba(255,255,255,0)');
  g.fillStyle = grad;
  g.fillRect(0, 0, 32, 32);
  puffTexture = new THREE.CanvasTexture(c);
  return puffTexture;
}

export class ParticlesView {
  /** terrain: the TerrainView, asked for the ground's kind under each system. */
  constructor(parent, terrain) {
    this.parent = parent;
    this.terrain = terrain;
    this.points = new Map();  // id -> Points
  }

  draw(list, clock) {
    const seen = new Set();
    for (const ps of list) {
      seen.add(ps.id);
      if (/^rain$/i.test(ps.name)) continue;  // the rain is drawn with the sky
      let pts = this.points.get(ps.id);
      if (!pts) {
        const g = new THREE.BufferGeometry();
        g.setAttribute('position', new THREE.BufferAttribute(new Float32Array(MAX_PARTICLES * 3), 3));
        // Drawn without hiding what is behind.
        pts = new THREE.Points(g, new THREE.PointsMaterial({ color: PLAIN.color, map: puff(), transparent: true,
          depthWrite: false, alphaTest: 0.02 }));
        pts.frustumCulled = false;
        pts.userData.seed = hash(ps.id);
        pts.userData.look = PLAIN;
        this.points.set(ps.id, pts);
        this.parent.add(pts);
      }
      pts.visible = true;
      const n = Math.min(ps.n, MAX_PARTICLES);
      if (n > 0) this.lookAt(pts, ps.p);
      const pos = pts.geometry.attributes.position.array;
      const life = Math.max(ps.life, 0.05);
      for (let i = 0; i < n; ++i) {
        const r = rand(pts.userData.seed + i * 7.13);
        const age = ((clock * Math.max(ps.speed, 0.01) + r * life) % life);
        const a = r * Math.PI * 2, out = 1.5 + rand(r * 91) * 2;
        pos[i * 3] = ps.p[0] + Math.cos(a) * out * age;
        pos[i * 3 + 1] = ps.p[1] + (3 * age - 4.9 * age * age) + 0.1;
        pos[i * 3 + 2] = ps.p[2] + Math.sin(a) * out * age;
      }
      pts.geometry.setDrawRange(0, n);
      pts.geometry.attributes.position.needsUpdate = true;
      pts.material.size = Math.max(0.08, ps.size * 0.3);
    }
    for (const [id, p] of this.points) if (!seen.has(id)) p.visible = false;
  }

  // The spray of the ground under the system, kept once found: a splash carried on past
  // the water's edge stays water.
  lookAt(pts, p) {
    const kind = this.terrain.kindNear(p[0], p[2], SPRAY_REACH, sprays);
    const spray = kind && kind.spray;
    if (!spray || spray === pts.userData.look) return;
    pts.userData.look = spray;
    pts.material.color.setHex(spray.color);
  }

  clear() {
    for (const p of this.points.values()) { this.parent.remove(p); p.geometry.dispose(); p.material.dispose(); }
    this.points.clear();
  }
}
