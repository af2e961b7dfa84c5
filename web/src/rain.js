// The rain: streaks falling around the viewer, wherever the camera goes; shown with
// the rainy sky.
import * as THREE from 'three';
import { rand } from './view_random.js';

const DROPS = 600;

export class Rain {
  constructor(scene) {
    const pos = new Float32Array(DROPS * 6);
    for (let i = 0; i < DROPS; ++i) {
      const x = (rand(i * 3.1) - 0.5) * 60, z = (rand(i * 5.7) - 0.5) * 60;
      pos.set([x, 0, z, x, -0.7, z], i * 6);
    }
    const g = new THREE.BufferGeometry();
    g.setAttribute('position', new THREE.BufferAttribute(pos, 3));
    this.lines = new THREE.LineSegments(g, new THREE.LineBasicMaterial({ color: 0xc8d6e5, transparent: true, opacity: 0.6 }));
    this.lines.frustumCulled = false;
    this.lines.visible = false;
    scene.add(this.lines);
  }

  get visible() { return this.lines.visible; }
  set visible(on) { this.lines.visible = on; }

  /** Around position (the camera's), each drop at its place in its fall at clock (s). */
  follow(position, clock) {
    this.lines.position.copy(position);
    if (!this.lines.visible) return;
    const pos = this.lines.geometry.attributes.position.array;
    for (let i = 0; i < pos.length; i += 6) {
      const y = 20 - ((clock * 18 + rand(i) * 40) % 40);
      pos[i + 1] = y; pos[i + 4] = y - 0.7;
    }
    this.lines.geometry.attributes.position.needsUpdate = true;
  }
}
