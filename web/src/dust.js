// Dust thrown up behind the jeep on dry ground (the surface table's dusty kinds: the
// track, grass, gravel banks): soft puffs that rise, spread and fade. Drawn only; nothing
// of it reaches the game.
import * as THREE from 'three';

const N = 96;

export class Dust {
  constructor(parent, map) {
    this.pos = new Float32Array(N * 3);
    this.vel = new Float32Array(N * 3);
    this.age = new Float32Array(N).fill(Infinity);
    this.next = 0;
    this.carry = 0;
    const g = new THREE.BufferGeometry();
    g.setAttribute('position', new THREE.BufferAttribute(this.pos, 3));
    this.points = new THREE.Points(g, new THREE.PointsMaterial({ color: 0xc9b28a, size: 1.4, map, transparent: true,
      opacity: 0.45, depthWrite: false }));
    this.points.frustumCulled = false;
    parent.add(this.points);
  }

  /** jeep: the view's jeep or null; ground: the surface table's kind under it, or null. */
  update(jeep, ground, dt) {
    const kmh = jeep ? Math.abs(jeep.speed) : 0;
    if (jeep && kmh > 12 && ground && ground.dust) {
      this.carry += dt * Math.min(kmh, 60) * 0.8;  // puffs a second grow with speed
      while (this.carry >= 1) {
        this.carry -= 1;
        const i = this.next;
        this.next = (this.next + 1) % N;
        const side = (i % 2 ? 1 : -1) * 0.8;
        // Behind the rear wheels, across the heading.
        this.pos[i * 3] = jeep.p[0] - jeep.fwd[0] * 1.8 + jeep.fwd[2] * side;
        this.pos[i * 3 + 1] = jeep.p[1] + 0.3;
        this.pos[i * 3 + 2] = jeep.p[2] - jeep.fwd[2] * 1.8 - jeep.fwd[0] * side;
        this.vel[i * 3] = -jeep.fwd[0] * 1.5 + (Math.random() - 0.5);
        this.vel[i * 3 + 1] = 0.8 + Math.random() * 0.6;
        this.vel[i * 3 + 2] = -jeep.fwd[2] * 1.5 + (Math.random() - 0.5);
        this.age[i] = 0;
      }
    }
    for (let i = 0; i < N; ++i) {
      this.age[i] += dt;
      if (this.age[i] > 1.6) { this.pos[i * 3 + 1] = -1e4; continue; }  // out of sight
      for (let k = 0; k < 3; ++k) this.pos[i * 3 + k] += this.vel[i * 3 + k] * dt;
      this.vel[i * 3 + 1] *= 0.96;
    }
    this.points.geometry.attributes.position.needsUpdate = true;
  }
}
