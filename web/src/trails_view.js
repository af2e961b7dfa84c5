// Skid trails: each trail renderer's points as line segments just above the ground,
// a new segment wherever the game starts one.
import * as THREE from 'three';

const MAX_TRAIL = 512;

export class TrailsView {
  constructor(parent) {
    this.parent = parent;
    this.lines = new Map();  // id -> LineSegments
    this.material = new THREE.LineBasicMaterial({ color: 0x2b1d12 });
  }

  draw(list) {
    const seen = new Set();
    for (const tr of list) {
      seen.add(tr.id);
      let line = this.lines.get(tr.id);
      if (!line) {
        const g = new THREE.BufferGeometry();
        g.setAttribute('position', new THREE.BufferAttribute(new Float32Array(MAX_TRAIL * 6), 3));
        line = new THREE.LineSegments(g, this.material);
        line.frustumCulled = false;
        this.lines.set(tr.id, line);
        this.parent.add(line);
      }
      line.visible = true;
      const pos = line.geometry.attributes.position.array;
      let k = 0;
      for (let i = 1; i < tr.pts.length && k < MAX_TRAIL; ++i) {
        const a = tr.pts[i - 1], b = tr.pts[i];
        if (b[3]) continue;  // a new segment: not joined to the point before
        pos.set([a[0], 0.05, a[2], b[0], 0.05, b[2]], k * 6);
        ++k;
      }
      line.geometry.setDrawRange(0, k * 2);
      line.geometry.attributes.position.needsUpdate = true;
    }
    for (const [id, t] of this.lines) if (!seen.has(id)) t.visible = false;
  }

  clear() {
    for (const t of this.lines.values()) { this.parent.remove(t); t.geometry.dispose(); }
    this.lines.clear();
    this.material.dispose();  // made again on its next use
  }
}
