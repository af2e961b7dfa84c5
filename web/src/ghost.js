// The ghost: the best run's jeep, drawn as a pale, see-through copy of the jeep where
// it drove at this moment of that run. The game sends it part by part (the jeep's
// shown models as they sit on it); it is drawn and never touched by anything.
import * as THREE from 'three';
import { makeModel } from './meshes.js';

export class GhostView {
  constructor(parent) {
    this.group = new THREE.Group();
    this.group.visible = false;
    parent.add(this.group);
    this.parts = [];  // { mesh, group }
    this.look = new THREE.MeshLambertMaterial({ color: 0xcfeaff, emissive: 0x22384a, transparent: true, opacity: 0.38,
      depthWrite: false });
  }

  draw(parts) {
    if (!parts || parts.length === 0) { this.group.visible = false; return; }
    this.group.visible = true;
    for (let i = 0; i < parts.length; ++i) {
      const p = parts[i];
      let slot = this.parts[i];
      if (!slot || slot.mesh !== p.mesh) {
        if (slot) this.group.remove(slot.group);
        const group = new THREE.Group();
        const model = makeModel(p.mesh);
        model.traverse((o) => { if (o.isMesh) { o.material = this.look; o.renderOrder = 2; } });
        group.add(model);
        this.group.add(group);
        slot = { mesh: p.mesh, group };
        this.parts[i] = slot;
      }
      slot.group.visible = true;
      slot.group.position.set(p.p[0], p.p[1], p.p[2]);
      slot.group.quaternion.set(p.q[0], p.q[1], p.q[2], p.q[3]);
      slot.group.scale.set(p.s[0], p.s[1], p.s[2]);
    }
    for (let i = parts.length; i < this.parts.length; ++i) this.parts[i].group.visible = false;
  }

  clear() {
    for (const s of this.parts) this.group.remove(s.group);
    this.parts = [];
    this.group.visible = false;
  }
}
