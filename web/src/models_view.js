// The scene's models at their world transforms: made once per object and mesh, painted
// in the renderer's colour from the scene's shared paints, scenery hidden beyond the
// quality's range, the ground's flat zone patches hidden over the level's own ground,
// wheels turned, people walking, the tow chain hung between its hitches.
import * as THREE from 'three';
import { makeModel, hangChain, Paints } from './meshes.js';
import { stride } from './walk.js';

// Drawn only within the quality's scenery range of the camera.
const SCENERY = new Set(['tree', 'rock', 'fence', 'hut']);
const chainTurn = new THREE.Quaternion(), chainEnd = new THREE.Vector3(), chainDown = new THREE.Vector3();

export class ModelsView {
  constructor(parent, terrain, quality) {
    this.parent = parent;
    this.terrain = terrain;
    this.quality = quality;
    this.models = new Map();  // id -> { group, model, mesh }
    this.paints = new Paints();
  }

  draw(objs, cam, dt) {
    const seen = new Set();
    for (const o of objs) {
      seen.add(o.id);
      let m = this.models.get(o.id);
      if (!m || m.mesh !== o.mesh) {
        if (m) this.drop(m);
        const group = new THREE.Group();
        const model = makeModel(o.mesh, o.size);
        group.add(model);
        m = { group, model, mesh: o.mesh };
        this.models.set(o.id, m);
        this.parent.add(group);
      }
      m.group.visible = !(this.terrain.present && o.mesh.startsWith('ground_'));
      if (SCENERY.has(o.mesh) && cam) {
        const dx = o.p[0] - cam.p[0], dz = o.p[2] - cam.p[2];
        if (dx * dx + dz * dz > this.quality.sceneryRange * this.quality.sceneryRange) m.group.visible = false;
      }
      stride(m, o, dt, this.terrain);
      m.group.position.set(o.p[0], o.p[1], o.p[2]);
      m.group.quaternion.set(o.q[0], o.q[1], o.q[2], o.q[3]);
      // Ground shapes take their size from the zone; the rest from the authored scale.
      if (o.size && (o.mesh.startsWith('ground_') || o.mesh === 'finish')) m.group.scale.set(1, 1, 1);
      else m.group.scale.set(o.s[0], o.s[1], o.s[2]);
      // A wheel turns about its axle with its spin and about the upright with its steer.
      if (o.spin !== undefined) {
        m.model.rotation.order = 'YXZ';
        m.model.rotation.set(THREE.MathUtils.degToRad(o.spin), THREE.MathUtils.degToRad(o.steer || 0), 0);
      }
      this.paints.wear(m.model, o.c, o.e);
    }
    for (const [id, m] of this.models) if (!seen.has(id)) m.group.visible = false;
    this.drawChain(objs);
  }

  // The tow chain hangs from its own hitch to the shackle on the towed jeep, slack by how
  // much nearer the two hitches are than the chain is long.
  drawChain(objs) {
    let chain = null, end = null;
    for (const o of objs) {
      if (o.mesh === 'chain') chain = this.models.get(o.id);
      else if (o.mesh === 'chain_end') end = this.models.get(o.id);
    }
    if (!chain || !end) return;
    const inverse = chainTurn.copy(chain.group.quaternion).invert();
    chainEnd.copy(end.group.position).sub(chain.group.position).applyQuaternion(inverse);
    chainDown.set(0, -1, 0).applyQuaternion(inverse);
    hangChain(chain.model, chainEnd, chainDown);
  }

  drop(m) {
    this.parent.remove(m.group);
    this.paints.release(m.model);
  }

  /** The scene is left: every model goes, and the paints with them. */
  clear() {
    for (const m of this.models.values()) this.parent.remove(m.group);
    this.models.clear();
    this.paints.dispose();
  }
}
