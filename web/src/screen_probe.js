// For tests and tools: where the jeep lies on the screen and whether the world hides it,
// read from what was last drawn. Nothing here runs unless asked.
import * as THREE from 'three';

const JEEP_PARTS = new Set(['jeep', 'jeep_roof', 'wheel', 'door']);
const REACH = 3.5;  // m from the body: what belongs to one jeep

/** The drawn jeep's body: the player's, else (the menu) the first one drawn. */
function body(world, view) {
  let best = null, bestD = Infinity;
  for (const m of world.models.values()) {
    if (m.mesh !== 'jeep' || !m.group.visible) continue;
    if (!view.jeep) return m.group;
    const p = m.group.position, j = view.jeep.p;
    const d = Math.hypot(p.x - j[0], p.y - j[1], p.z - j[2]);
    if (d < bestD) { bestD = d; best = m.group; }
  }
  return best;
}

/** The jeep's box on the screen in CSS px ({l, t, r, b}), whether its middle lies in the
 *  picture, and the mesh the line of sight to its middle meets first; null without one. */
export function jeepOnScreen(world, view) {
  const b = body(world, view);
  if (!b) return null;
  const box = new THREE.Box3(), part = new THREE.Box3();
  const centre = new THREE.Vector3();
  b.getWorldPosition(centre);
  for (const m of world.models.values()) {
    if (!JEEP_PARTS.has(m.mesh) || !m.group.visible) continue;
    const p = new THREE.Vector3();
    m.group.getWorldPosition(p);
    if (p.distanceTo(centre) > REACH) continue;
    box.union(part.setFromObject(m.group));
  }
  const cam = world.camera;
  cam.updateMatrixWorld();
  const W = window.innerWidth, H = window.innerHeight;
  let l = Infinity, t = Infinity, r = -Infinity, btm = -Infinity;
  const v = new THREE.Vector3();
  for (let k = 0; k < 8; ++k) {
    v.set(k & 1 ? box.max.x : box.min.x, k & 2 ? box.max.y : box.min.y, k & 4 ? box.max.z : box.min.z).project(cam);
    const x = (v.x + 1) / 2 * W, y = (1 - v.y) / 2 * H;
    l = Math.min(l, x); r = Math.max(r, x); t = Math.min(t, y); btm = Math.max(btm, y);
  }
  const mid = box.getCenter(new THREE.Vector3());
  const ndc = mid.clone().project(cam);
  const inPicture = Math.abs(ndc.x) <= 1 && Math.abs(ndc.y) <= 1 && ndc.z < 1;
  // What the eye meets first on its way to the jeep's middle.
  const ray = new THREE.Raycaster(cam.position, mid.clone().sub(cam.position).normalize(), 0.1, cam.position.distanceTo(mid) + 2);
  let first = null;
  for (const h of ray.intersectObjects(world.world.children, true)) {
    if (!h.object.isMesh || !h.object.visible) continue;
    const o = h.object;
    let hidden = false;
    for (let q = o; q; q = q.parent) if (!q.visible) hidden = true;
    if (hidden || (h.object.material && h.object.material.transparent && h.object.material.opacity < 0.9)) continue;
    for (const m of world.models.values()) if (m.group === o || isUnder(o, m.group)) { first = m.mesh; break; }
    if (!first) first = 'ground';
    break;
  }
  return { box: { l, t, r, b: btm }, inPicture, first };
}

function isUnder(o, g) {
  for (let q = o; q; q = q.parent) if (q === g) return true;
  return false;
}
