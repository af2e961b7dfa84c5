// For the budget test only: the cost of drawing a frame until its pixels are done (a
// one-pixel read back waits for them), beside that of the same ground drawn alone.
// m: the test's record, {draw: [], reference: []}, filled frame by frame.
import * as THREE from 'three';

export function measureFrame(m, view) {
  const { renderer, scene, camera, terrain } = view;
  const gl = renderer.getContext(), px = m.px || (m.px = new Uint8Array(4));
  if (terrain.mesh && m.gen !== terrain.gen) {
    m.gen = terrain.gen;
    m.scene = new THREE.Scene();
    m.scene.background = scene.background;
    m.scene.fog = scene.fog;
    m.scene.add(view.hemi.clone(), view.sun.clone());
    const mirrored = new THREE.Group();
    mirrored.scale.z = -1;
    mirrored.add(new THREE.Mesh(terrain.mesh.geometry, terrain.mesh.material));
    m.scene.add(mirrored);
  }
  if (m.scene) {
    const t0 = performance.now();
    renderer.render(m.scene, camera);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
    m.reference.push(performance.now() - t0);
  }
  const t0 = performance.now();
  renderer.render(scene, camera);
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
  m.draw.push(performance.now() - t0);
}
