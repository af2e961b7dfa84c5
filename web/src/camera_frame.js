// Frames the game's active camera for the phone's screen: the game's cameras are framed
// for a landscape screen; held upright the view widens and the follow camera steps back
// and up so that the track ahead shows above the jeep. The follow camera looks a little
// past the jeep, and no camera goes inside the ground.
import * as THREE from 'three';

// The vertical field of view (degrees) on a landscape screen, and how much wider it gets
// on a phone held upright; how far the follow camera steps back and up (m) there.
export const FOV = 60;
const FOV_TALL = 16;
const PULL_BACK = 5, PULL_UP = 3;
// Where the follow camera looks: this far past the jeep (m), more with speed up to a
// limit, a little above.
const LOOK_AHEAD = 2.5, LOOK_PER_KMH = 0.06, LOOK_MORE = 3, LOOK_UP = 0.6;

export class CameraFrame {
  /** camera: three's camera, in the unmirrored scene; terrain: the TerrainView. */
  constructor(camera, terrain) {
    this.camera = camera;
    this.terrain = terrain;
    this.aim = { live: false, point: new THREE.Vector3(), offset: new THREE.Vector3(), goal: new THREE.Vector3(),
      target: new THREE.Vector3(), back: new THREE.Vector3(), fwd: new THREE.Vector3() };
    this.shotShift = { x: 0, y: 0 };  // px: where a menu's card leaves the open country
    this.shifted = { x: 0, y: 0 };
  }

  /** The view offset is set again for a new screen size. */
  sizeChanged() { this.shifted.x = NaN; this.shifted.y = NaN; }

  /** cam: the view's camera (or null); jeep: the view's jeep (or null). */
  frame(cam, jeep, dt) {
    const c = this.camera;
    const tall = Math.min(Math.max(1 / c.aspect - 1, 0), 1.2);
    const fov = FOV + FOV_TALL * Math.min(tall, 1);
    if (fov !== c.fov) { c.fov = fov; c.updateProjectionMatrix(); }
    // A scene's own shot behind a menu (its subject at the picture's middle) is drawn with
    // its middle moved into the open country beside the menu's card (shotShift, px).
    const sx = cam && !cam.follow ? this.shotShift.x : 0, sy = cam && !cam.follow ? this.shotShift.y : 0;
    if (sx !== this.shifted.x || sy !== this.shifted.y) {
      this.shifted.x = sx; this.shifted.y = sy;
      const w = window.innerWidth, h = window.innerHeight;
      if (sx || sy) c.setViewOffset(w, h, -sx, -sy, w, h);
      else c.clearViewOffset();
    }
    if (!cam) return;
    c.position.set(cam.p[0], cam.p[1], -cam.p[2]);
    c.quaternion.set(-cam.q[0], -cam.q[1], cam.q[2], cam.q[3]);
    // Only the camera that follows the jeep is framed for the road; an opening's or a
    // closing's own camera shows what it was aimed at.
    const follow = jeep && cam.follow;
    if (follow) {
      const j = this.aim.target.set(jeep.p[0], jeep.p[1], -jeep.p[2]);
      const back = this.aim.back.set(c.position.x - j.x, 0, c.position.z - j.z);
      if (back.lengthSq() > 1e-6) back.normalize();
      c.position.addScaledVector(back, PULL_BACK * tall);
      c.position.y += PULL_UP * tall;
    }
    // Never inside the ground, whatever the camera's path.
    const floor = this.terrain.heightAt(c.position.x, -c.position.z) + 0.8;
    if (c.position.y < floor) c.position.y = floor;
    if (follow) this.lookAhead(jeep, dt);
    else this.aim.live = false;
  }

  // Looks a little past the jeep along its heading, further the faster it goes. What eases
  // is the look point's offset from the jeep, so that bumps and the camera's own turning do
  // not shake the view and the point does not lag behind a fast jeep.
  lookAhead(jeep, dt) {
    const a = this.aim;
    const fwd = a.fwd.set(jeep.fwd[0], 0, -jeep.fwd[2]);
    if (fwd.lengthSq() > 1e-6) fwd.normalize();
    const far = LOOK_AHEAD + Math.min(Math.abs(jeep.speed) * LOOK_PER_KMH, LOOK_MORE);
    const goal = a.goal.copy(fwd).multiplyScalar(far);
    goal.y = LOOK_UP;
    if (!a.live) a.offset.copy(goal);
    else a.offset.lerp(goal, 1 - Math.exp(-dt * 4));
    a.live = true;
    this.camera.lookAt(a.point.set(jeep.p[0], jeep.p[1], -jeep.p[2]).add(a.offset));
  }
}
