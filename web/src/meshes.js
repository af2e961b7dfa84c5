// Low-poly models built from primitives, one per mesh name of the scenes' renderers.
// Models face +z (the game's forward) with y up; the caller mirrors the world into
// three.js's handedness. Each model's painted parts take the renderer's colour, so the
// mud colouring of the bodywork shows as authored; models of one colour share one
// material (Paints), which the scene disposes with itself.
import * as THREE from 'three';

const geo = {
  box: new THREE.BoxGeometry(1, 1, 1),
  cyl: new THREE.CylinderGeometry(0.5, 0.5, 1, 12),
  sphere: new THREE.SphereGeometry(0.5, 12, 8),
  cone: new THREE.ConeGeometry(0.5, 1, 8),
  plane: new THREE.PlaneGeometry(1, 1).rotateX(-Math.PI / 2),
  ring: new THREE.RingGeometry(0.8, 1.1, 24).rotateX(-Math.PI / 2),
  rock: new THREE.DodecahedronGeometry(0.5, 0),
  link: new THREE.TorusGeometry(0.5, 0.22, 6, 12),
  roof: new THREE.ConeGeometry(0.72, 1, 4).rotateY(Math.PI / 4),
};
const fixed = {
  dark: new THREE.MeshLambertMaterial({ color: 0x222222 }),
  glass: new THREE.MeshLambertMaterial({ color: 0x9fc6e0 }),
  skin: new THREE.MeshLambertMaterial({ color: 0xe0ac69 }),
  white: new THREE.MeshLambertMaterial({ color: 0xf4f4f4 }),
  red: new THREE.MeshLambertMaterial({ color: 0xc62828 }),
  trunk: new THREE.MeshLambertMaterial({ color: 0x6b4226 }),
  trousers: new THREE.MeshLambertMaterial({ color: 0x34495e }),
  hair: new THREE.MeshLambertMaterial({ color: 0x2b1d12 }),
  thatch: new THREE.MeshLambertMaterial({ color: 0xc8a65a }),
  lamp: new THREE.MeshLambertMaterial({ color: 0xfff3c4, emissive: 0x886f2a }),
  rear: new THREE.MeshLambertMaterial({ color: 0xb71c1c, emissive: 0x400000 }),
  leaves: new THREE.MeshLambertMaterial({ color: 0x2e7d32 }),
  check: checkerMaterial(),
};

function checkerMaterial() {
  const c = document.createElement('canvas');
  c.width = c.height = 64;
  const g = c.getContext('2d');
  for (let y = 0; y < 8; ++y) for (let x = 0; x < 8; ++x) {
    g.fillStyle = (x + y) % 2 ? '#111' : '#fff';
    g.fillRect(x * 8, y * 8, 8, 8);
  }
  const t = new THREE.CanvasTexture(c);
  t.magFilter = THREE.NearestFilter;
  return new THREE.MeshLambertMaterial({ map: t });
}

function part(group, geometry, material, [x, y, z], [sx, sy, sz], rot) {
  const m = new THREE.Mesh(geometry, material);
  m.position.set(x, y, z);
  m.scale.set(sx, sy, sz);
  if (rot) m.rotation.set(rot[0], rot[1], rot[2]);
  group.add(m);
  return m;
}

// A person: legs, a body in the scene's colour, arms, a head with hair. The limbs hang from
// pivots (userData.limbs) so that a walk can swing them.
function person(g, paint, x = 0, z = 0) {
  const limbs = g.userData.limbs || (g.userData.limbs = []);
  const limb = (lx, ly, len, w, mat) => {
    const pivot = new THREE.Group();
    pivot.position.set(x + lx, ly, z);
    part(pivot, geo.box, mat, [0, -len / 2, 0], [w, len, w]);
    g.add(pivot);
    limbs.push(pivot);
  };
  limb(-0.11, 0.8, 0.8, 0.16, fixed.trousers);
  limb(0.11, 0.8, 0.8, 0.16, fixed.trousers);
  part(g, geo.box, paint, [x, 1.12, z], [0.46, 0.66, 0.28]);
  limb(-0.3, 1.42, 0.62, 0.12, paint);
  limb(0.3, 1.42, 0.62, 0.12, paint);
  part(g, geo.sphere, fixed.skin, [x, 1.62, z], [0.28, 0.3, 0.28]);
  part(g, geo.sphere, fixed.hair, [x, 1.7, z - 0.03], [0.29, 0.18, 0.29]);
}

// Each builder adds its parts to g, painting with paint; sized by the authored scale
// (and for ground shapes by the zone's size).
const builders = {
  // The jeep: body tub, bonnet, windscreen, the cabin's seats, a roll bar over them, head and
  // rear lamps, bumpers and the spare wheel on the tailgate.
  jeep(g, p) {
    part(g, geo.box, p, [0, 0, 0], [1.8, 0.7, 3.6]);
    part(g, geo.box, p, [0, 0.45, 1.2], [1.7, 0.25, 1.1]);
    part(g, geo.box, fixed.glass, [0, 0.7, 0.5], [1.6, 0.5, 0.08], [-0.3, 0, 0]);
    for (const x of [-0.45, 0.45]) part(g, geo.box, fixed.dark, [x, 0.5, -0.1], [0.6, 0.35, 0.6]);
    for (const x of [-0.82, 0.82]) part(g, geo.box, fixed.dark, [x, 0.85, -0.7], [0.08, 0.9, 0.08]);
    part(g, geo.box, fixed.dark, [0, 1.28, -0.7], [1.72, 0.08, 0.08]);
    for (const x of [-0.6, 0.6]) part(g, geo.cyl, fixed.lamp, [x, 0.2, 1.81], [0.26, 0.06, 0.26], [Math.PI / 2, 0, 0]);
    for (const x of [-0.75, 0.75]) part(g, geo.box, fixed.rear, [x, 0.15, -1.81], [0.18, 0.12, 0.04]);
    part(g, geo.box, fixed.dark, [0, -0.15, 1.85], [1.9, 0.25, 0.15]);
    part(g, geo.box, fixed.dark, [0, -0.2, -1.85], [1.9, 0.2, 0.12]);
    part(g, geo.cyl, fixed.dark, [0, 0.25, -1.95], [0.75, 0.28, 0.75], [Math.PI / 2, 0, 0]);
    part(g, geo.cyl, fixed.white, [0, 0.25, -2.1], [0.3, 0.02, 0.3], [Math.PI / 2, 0, 0]);
  },
  jeep_roof(g, p) { part(g, geo.box, p, [0, 0, 0], [1.7, 0.12, 2.0]); },
  wheel(g, p) { part(g, geo.cyl, p, [0, 0, 0], [0.8, 0.35, 0.8], [0, 0, Math.PI / 2]);
    part(g, geo.box, fixed.white, [0, 0, 0], [0.37, 0.12, 0.5]); },
  door(g, p) { part(g, geo.box, p, [0, 0, -0.4], [0.08, 0.8, 0.8]); },
  person(g, p) { person(g, p); },
  // Seated: thighs forward, forearms resting.
  passengers(g, p) { person(g, p, -0.45, 0); person(g, p, 0.45, 0); g.userData.seated = true;
    g.userData.limbs.forEach((l, i) => { l.rotation.x = i % 4 < 2 ? -1.45 : -0.5; }); },
  boxes(g, p) { part(g, geo.box, p, [0, 0.3, 0], [0.6, 0.6, 0.6]); part(g, geo.box, p, [0.65, 0.3, 0.1], [0.6, 0.6, 0.6]);
    part(g, geo.box, p, [0.3, 0.9, 0], [0.6, 0.6, 0.6]); },
  crates(g, p) { for (let i = 0; i < 4; ++i) part(g, geo.box, p, [(i % 2) * 0.9, 0.4 + Math.floor(i / 2) * 0.8, 0], [0.8, 0.8, 0.8]); },
  gate(g, p) { part(g, geo.box, p, [-4, 2, 0], [0.3, 4, 0.3]); part(g, geo.box, p, [4, 2, 0], [0.3, 4, 0.3]);
    part(g, geo.box, p, [0, 4, 0], [8.3, 0.5, 0.3]); },
  finish(g, p, size) { const w = size ? size[0] : 8, l = size ? size[2] : 4;
    part(g, geo.plane, fixed.check, [0, 0.03, 0], [w, 1, l]);
    part(g, geo.box, p, [-w / 2, 2.5, 0], [0.3, 5, 0.3]); part(g, geo.box, p, [w / 2, 2.5, 0], [0.3, 5, 0.3]);
    part(g, geo.box, fixed.red, [0, 5, 0], [w + 0.3, 0.8, 0.3]); },
  marker(g, p) { part(g, geo.ring, p, [0, 0.04, 0], [1, 1, 1]); },
  tow_hint(g, p) { part(g, geo.ring, p, [0, 0.05, 0], [1.5, 1, 1.5]); },
  signpost(g, p) { part(g, geo.box, fixed.trunk, [0, 1, 0], [0.15, 2, 0.15]); part(g, geo.box, p, [0, 1.8, 0], [1.4, 0.5, 0.08]); },
  shop(g, p) { part(g, geo.box, p, [0, 1.5, 0], [6, 3, 5]); part(g, geo.cone, fixed.red, [0, 3.8, 0], [8, 1.6, 7], [0, Math.PI / 4, 0]); },
  ambulance(g, p) { part(g, geo.box, p, [0, 1.4, -0.4], [2.2, 2.2, 4.2]); part(g, geo.box, p, [0, 1.0, 2.3], [2.1, 1.4, 1.3]);
    part(g, geo.box, fixed.red, [0, 1.6, -0.4], [2.25, 0.3, 4.25]);
    for (const [x, z] of [[-1, 1.9], [1, 1.9], [-1, -1.6], [1, -1.6]]) part(g, geo.cyl, fixed.dark, [x, 0.45, z], [0.9, 0.3, 0.9], [0, 0, Math.PI / 2]); },
  bus(g, p) { part(g, geo.box, p, [0, 1.7, 0], [2.5, 2.8, 9]); part(g, geo.box, fixed.glass, [0, 2.3, 0], [2.55, 0.8, 8]);
    for (const [x, z] of [[-1.2, 3], [1.2, 3], [-1.2, -3], [1.2, -3]]) part(g, geo.cyl, fixed.dark, [x, 0.5, z], [1, 0.35, 1], [0, 0, Math.PI / 2]); },
  tree(g, p) { part(g, geo.cyl, fixed.trunk, [0, 2, 0], [0.5, 4, 0.5]); part(g, geo.cone, p, [0, 5, 0], [3, 4, 3]);
    part(g, geo.cone, p, [0, 7, 0], [2.2, 3, 2.2]); },
  // Scenery beside the track, sized by what the jeep bumps into.
  rock(g, p, size) { const [x, y, z] = size || [2.2, 1.4, 1.8];
    part(g, geo.rock, p, [0, y * 0.4, 0], [x, y * 1.1, z], [0.3, 0.7, 0.1]); },
  fence(g, p, size) { const w = size ? size[0] : 6, h = size ? size[1] : 1.2, n = Math.max(2, Math.round(w / 1.5) + 1);
    for (let i = 0; i < n; ++i) part(g, geo.box, p, [-w / 2 + (i * w) / (n - 1), h / 2, 0], [0.14, h, 0.14]);
    for (const y of [h * 0.45, h * 0.85]) part(g, geo.box, p, [0, y, 0], [w, 0.1, 0.06]); },
  hut(g, p, size) { const [w, h, d] = size || [5, 3.5, 4];
    part(g, geo.box, p, [0, h * 0.3, 0], [w, h * 0.6, d]);
    part(g, geo.roof, fixed.thatch, [0, h * 0.6 + h * 0.2, 0], [w * 1.05, h * 0.4, d * 1.05]);
    part(g, geo.box, fixed.dark, [0, h * 0.22, d / 2 + 0.01], [w * 0.2, h * 0.44, 0.02]); },
  plane(g, p) { part(g, geo.cyl, p, [0, 1.5, 0], [1.6, 8, 1.6], [Math.PI / 2, 0, 0]); part(g, geo.box, p, [0, 1.6, 0.5], [12, 0.2, 1.8]); },
  // A flat sheet of the authored size: the menu's field and its track.
  field(g, p) { part(g, geo.plane, p, [0, 0, 0], [1, 1, 1]); },
  plane_part(g, p) { part(g, geo.box, p, [0, 0.3, 0], [2, 0.4, 1]); },
  // The tow chain from the jeep's rear hitch back to the towed jeep's front one: thick links,
  // each turned a quarter from the last; hangChain lays them between the hitches.
  chain(g, p) {
    for (let i = 0; i < CHAIN_LINKS; ++i) part(g, geo.link, p, [0, 0, 0], [0.26, 0.36, 0.26]);
    hangChain(g, new THREE.Vector3(0, 0, -CHAIN_LENGTH), new THREE.Vector3(0, -1, 0));
  },
  // The shackle on the towed jeep's front hitch, where the chain's far end hangs.
  chain_end(g, p) { part(g, geo.link, p, [0, 0, 0], [0.3, 0.3, 0.3], [0, Math.PI / 2, 0]); },
  character(g, p) { person(g, p); },
  // A carried box and a load of logs; the box sits at its carrier's hands.
  box(g, p) { part(g, geo.box, p, [0, 0, 0], [0.5, 0.4, 0.4]); },
  logs(g, p) { for (const [x, y] of [[-0.22, 0.15], [0.22, 0.15], [0, 0.42]]) part(g, geo.cyl, p, [x, y, 0], [0.3, 1.6, 0.3], [Math.PI / 2, 0, 0]); },
  // The sixth level's bus in three parts, each centred where the scene places it, so the
  // mud shows on each part separately.
  bus_body(g, p) { part(g, geo.box, p, [0, 0, 0], [2.5, 2.4, 9.6]);
    part(g, geo.box, fixed.glass, [0, 0.45, 0], [2.55, 0.8, 8.4]);
    part(g, geo.box, fixed.glass, [0, 0.35, 4.81], [2.2, 1.0, 0.05]); },
  bus_roof(g, p) { part(g, geo.box, p, [0, 0, 0], [2.45, 0.4, 9.4]); },
  bus_skirt(g, p) { part(g, geo.box, p, [0, 0, 0], [2.55, 0.6, 9.7]);
    for (const [x, z] of [[-1.2, 3], [1.2, 3], [-1.2, -3], [1.2, -3]]) part(g, geo.cyl, fixed.dark, [x, 0, z], [1, 0.35, 1], [0, 0, Math.PI / 2]); },
  train_car(g, p) { part(g, geo.box, p, [0, 2.0, 0], [2.8, 2.8, 6.6]); part(g, geo.box, fixed.dark, [0, 0.4, 0], [2.2, 0.6, 6.0]);
    part(g, geo.box, fixed.glass, [0, 2.5, 0], [2.85, 0.7, 5.6]);
    for (const z of [-2.2, 2.2]) part(g, geo.cyl, fixed.dark, [0, 0.45, z], [0.9, 2.4, 0.9], [0, 0, Math.PI / 2]); },
  // The eighth level's plane, part by part, each centred on its own place.
  plane_fuselage(g, p) { part(g, geo.cyl, p, [0, 0, 0], [2.4, 10, 2.4], [Math.PI / 2, 0, 0]); },
  plane_cockpit(g, p) { part(g, geo.sphere, p, [0, -0.3, 0], [2.3, 2.1, 2.6]); part(g, geo.box, fixed.glass, [0, 0.4, 0.6], [1.6, 0.5, 0.9]); },
  plane_tail(g, p) { part(g, geo.box, p, [0, 0, 0], [0.25, 2.6, 1.8]); part(g, geo.box, p, [0, -1.0, 0], [4.0, 0.2, 1.4]); },
  plane_wingL(g, p) { part(g, geo.box, p, [0, 0, 0], [6.5, 0.25, 2.0]); },
  plane_wingR(g, p) { part(g, geo.box, p, [0, 0, 0], [6.5, 0.25, 2.0]); },
  plane_engineL(g, p) { part(g, geo.cyl, p, [0, 0, 0], [1.0, 2.2, 1.0], [Math.PI / 2, 0, 0]); part(g, geo.cyl, fixed.dark, [0, 0, 1.12], [0.7, 0.05, 0.7], [Math.PI / 2, 0, 0]); },
  plane_engineR(g, p) { part(g, geo.cyl, p, [0, 0, 0], [1.0, 2.2, 1.0], [Math.PI / 2, 0, 0]); part(g, geo.cyl, fixed.dark, [0, 0, 1.12], [0.7, 0.05, 0.7], [Math.PI / 2, 0, 0]); },
  // What the plane's crash leaves: smoke and a burning tree.
  smoke(g, p) { for (const [x, y, z, r] of [[0, 1.2, 0, 2.2], [0.6, 2.8, 0.3, 2.6], [-0.4, 4.6, -0.2, 3.0]]) part(g, geo.sphere, p, [x, y, z], [r, r * 0.8, r]); },
  tree_fire(g, p) { part(g, geo.cyl, fixed.dark, [0, 2, 0], [0.5, 4, 0.5]); part(g, geo.cone, p, [0, 4.6, 0], [2.6, 3.2, 2.6]);
    part(g, geo.cone, fixed.red, [0, 5.2, 0], [1.6, 2.2, 1.6]); },
};

// The chain between its hitches, in metres: taut when the jeeps are the tow's full 7.5 m
// apart, middle to middle (each hitch is 2 m from its jeep's middle).
export const CHAIN_LENGTH = 3.5;
const CHAIN_LINKS = 10;

// A point f (0 to 1) along a chain from the origin to `end` whose middle hangs `sag` below
// the straight line, along `down`: a parabola.
function chainPoint(out, end, down, sag, f) {
  return out.copy(end).multiplyScalar(f).addScaledVector(down, 4 * sag * f * (1 - f));
}

const arcA = new THREE.Vector3(), arcB = new THREE.Vector3();
function arcLength(end, down, sag) {
  let total = 0;
  chainPoint(arcA, end, down, sag, 0);
  for (let k = 1; k <= 16; ++k) {
    chainPoint(arcB, end, down, sag, k / 16);
    total += arcA.distanceTo(arcB);
    arcA.copy(arcB);
  }
  return total;
}

/** How far the middle of the chain hangs below the line between hitches at `end` (from the
 *  first): none when they are its length apart or more, else as far as makes its arc its length. */
export function chainSag(end, down, length = CHAIN_LENGTH) {
  if (end.length() >= length) return 0;
  let lo = 0, hi = length / 2;
  for (let k = 0; k < 24; ++k) {
    const mid = (lo + hi) / 2;
    if (arcLength(end, down, mid) < length) lo = mid; else hi = mid;
  }
  return lo;
}

const linkAt = new THREE.Vector3(), linkNext = new THREE.Vector3(), linkAxis = new THREE.Vector3(0, 1, 0);
const twist = new THREE.Quaternion();
/** Lays the chain model's links from its own origin (the first hitch) to `end` (the second,
 *  in the model's frame), sagging along `down` (a unit vector in that frame) by its slack. */
export function hangChain(model, end, down) {
  const sag = chainSag(end, down);
  const links = model.children;
  for (let i = 0; i < links.length; ++i) {
    const f = (i + 0.5) / links.length;
    chainPoint(linkAt, end, down, sag, f);
    chainPoint(linkNext, end, down, sag, Math.min(1, f + 0.01)).sub(chainPoint(arcA, end, down, sag, f - 0.01));
    links[i].position.copy(linkAt);
    links[i].quaternion.setFromUnitVectors(linkAxis, linkNext.normalize());
    if (i % 2) links[i].quaternion.premultiply(twist.setFromAxisAngle(linkNext, Math.PI / 2));
  }
  return sag;
}

function ground(g, p, size, y) {
  const w = size ? size[0] : 8, l = size ? size[2] : 8;
  part(g, geo.plane, p, [0, y, 0], [w, 1, l]);
}

/** What a model's painted parts wear until the scene's Paints colour it. */
export const unpainted = new THREE.MeshLambertMaterial({ color: 0xffffff });

/** A model for mesh name, its painted parts in `paint` (listed in userData.painted);
 *  unknown names get a plain box so nothing authored goes unseen. */
export function makeModel(mesh, size, paint = unpainted) {
  const g = new THREE.Group();
  if (mesh.startsWith('ground_')) {
    // Water shows slightly glossy and lifted above mud, so overlapping zones stay readable.
    const kind = mesh.substring(7);
    const lift = { water: 0.025, WatEffectLow: 0.03, fountain: 0.035, slip: 0.02, stone: 0.015 }[kind] ?? 0.01;
    g.userData.seeThrough = kind === 'water' || kind === 'WatEffectLow' || kind === 'fountain' || kind === 'slip';
    ground(g, paint, size, lift);
    if (kind === 'fountain') part(g, geo.cyl, fixed.white, [0, 0.4, 0], [1.2, 0.8, 1.2]);
  } else if (builders[mesh]) {
    builders[mesh](g, paint, size);
  } else {
    part(g, geo.box, paint, [0, 0.5, 0], [1, 1, 1]);
  }
  const painted = [];
  g.traverse((o) => { if (o.isMesh && o.material === paint) painted.push(o); });
  g.userData.painted = painted;
  return g;
}

/** The paint materials of a scene's models, one per colour (and see-through or not),
 *  counted by the models wearing them: a model whose colour changes takes the material
 *  of its new colour, or repaints its own when no other model wears it, so a colour
 *  fading frame by frame makes nothing new. dispose() frees them all with the scene. */
export class Paints {
  constructor() {
    this.byKey = new Map();  // key -> { material, users }
  }

  get size() { return this.byKey.size; }

  /** Paints model (made by makeModel) in colour c and emission e, [r, g, b] 0 to 1 each. */
  wear(model, c, e) {
    const see = !!model.userData.seeThrough;
    const key = `${c[0]},${c[1]},${c[2]}/${e[0]},${e[1]},${e[2]}/${see ? 1 : 0}`;
    const had = model.userData.paintKey;
    if (had === key) return;
    const old = had === undefined ? null : this.byKey.get(had);
    let next = this.byKey.get(key);
    if (!next && old && old.users === 1) {
      // Worn by this model alone: repainted in place, under its new colour.
      this.byKey.delete(had);
      next = old;
      this.byKey.set(key, next);
      next.material.color.setRGB(c[0], c[1], c[2]);
      next.material.emissive.setRGB(e[0], e[1], e[2]);
    } else {
      if (old && --old.users === 0) { old.material.dispose(); this.byKey.delete(had); }
      if (!next) {
        const material = new THREE.MeshLambertMaterial();
        material.color.setRGB(c[0], c[1], c[2]);
        material.emissive.setRGB(e[0], e[1], e[2]);
        if (see) { material.transparent = true; material.opacity = 0.85; }
        next = { material, users: 0 };
        this.byKey.set(key, next);
      }
      ++next.users;
    }
    model.userData.paintKey = key;
    for (const m of model.userData.painted) m.material = next.material;
  }

  /** A model leaves the scene: its colour's material loses a wearer. */
  release(model) {
    const had = model.userData.paintKey;
    const old = had === undefined ? null : this.byKey.get(had);
    model.userData.paintKey = undefined;
    if (old && --old.users === 0) { old.material.dispose(); this.byKey.delete(had); }
  }

  dispose() {
    for (const { material } of this.byKey.values()) material.dispose();
    this.byKey.clear();
  }
}
