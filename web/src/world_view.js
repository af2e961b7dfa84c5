// Draws the frame view of the game with three.js: models at their world transforms,
// the ground, particles, skid trails, the sky and rain, from the active camera. The
// game's world has +z forward and +x to the right (left-handed); it is drawn inside a
// group mirrored in z, and the camera is mirrored the same way.
import * as THREE from 'three';
import { makeModel, hangChain } from './meshes.js';
import { TerrainView } from './terrain.js';
import { RenderQuality } from './quality.js';
import { Dust } from './dust.js';
import { GhostView } from './ghost.js';

// Drawn only within the quality's scenery range of the camera.
const SCENERY = new Set(['tree', 'rock', 'fence', 'hut']);

const SKIES = {
  default: { sky: 0x8ec9f0, fog: 0xb9dcef, light: 1.0 },
  dust: { sky: 0xd9b98c, fog: 0xcfae80, light: 0.85 },
  rain: { sky: 0x5d6b78, fog: 0x6c7a86, light: 0.6 },
};
const PARTICLE_LOOK = [
  [/water|Wat/i, 0x9fd3ff, 0.25],
  [/mud/i, 0x5a3e2b, 0.22],
  [/stone/i, 0x9a9a9a, 0.15],
  [/LevelUp/i, 0xffd23f, 0.3],
];
const MAX_PARTICLES = 256;
const chainTurn = new THREE.Quaternion(), chainEnd = new THREE.Vector3(), chainDown = new THREE.Vector3();
const MAX_TRAIL = 512;
// The view: the vertical field of view (degrees) on a landscape screen, and how much wider
// it gets on a phone held upright; how far the follow camera steps back and up (m) there.
const FOV = 60, FOV_TALL = 16;
const PULL_BACK = 5, PULL_UP = 3;
// Where the follow camera looks: this far past the jeep (m), more with speed up to a
// limit, a little above.
const LOOK_AHEAD = 2.5, LOOK_PER_KMH = 0.06, LOOK_MORE = 3, LOOK_UP = 0.6;

export class WorldView {
  constructor(container, game) {
    this.game = game;
    this.renderer = new THREE.WebGLRenderer({ antialias: false, powerPreference: 'high-performance' });
    container.appendChild(this.renderer.domElement);
    this.scene = new THREE.Scene();
    this.camera = new THREE.PerspectiveCamera(FOV, 1, 0.1, 900);
    this.aim = { live: false, point: new THREE.Vector3(), offset: new THREE.Vector3(), goal: new THREE.Vector3(), target: new THREE.Vector3(),
      back: new THREE.Vector3(), fwd: new THREE.Vector3() };
    this.world = new THREE.Group();
    this.world.scale.z = -1;
    this.scene.add(this.world);

    this.hemi = new THREE.HemisphereLight(0xffffff, 0x445522, 1.2);
    this.sun = new THREE.DirectionalLight(0xffffff, 1.4);
    this.sun.position.set(-30, 60, 20);
    this.scene.add(this.hemi, this.sun);
    this.scene.fog = new THREE.Fog(0xb9dcef, 120, 600);

    const groundMat = new THREE.MeshLambertMaterial({ color: 0x6f8f4e });
    this.ground = new THREE.Mesh(new THREE.PlaneGeometry(1, 1).rotateX(-Math.PI / 2), groundMat);
    this.ground.scale.set(1200, 1, 1200);
    this.world.add(this.ground);

    this.terrain = new TerrainView(this.world);
    this.quality = new RenderQuality(this.renderer);
    this.dust = new Dust(this.world, puff());
    this.ghost = new GhostView(this.world);
    this.models = new Map();     // id -> { group, mesh, size }
    this.particles = new Map();  // id -> Points
    this.trails = new Map();     // id -> LineSegments
    this.rain = this.makeRain();
    this.scene.add(this.rain);
    this.load = -1;
    this.measure = null;  // {draw: [], reference: []} while a test measures drawing
    this.skyName = '';
    this.clock = 0;
    this.shotShift = { x: 0, y: 0 };  // set by the widgets (Widgets.shotShift)
    this.shifted = { x: 0, y: 0 };
    this.resize();
    window.addEventListener('resize', () => this.resize());
  }

  resize() {
    const w = window.innerWidth, h = window.innerHeight;
    this.renderer.setSize(w, h, false);
    this.camera.aspect = w / Math.max(h, 1);
    if (this.shifted) { this.shifted.x = NaN; this.shifted.y = NaN; }  // the offset is set again for the new size
    this.camera.updateProjectionMatrix();
  }

  clear() {
    for (const m of this.models.values()) this.world.remove(m.group);
    for (const p of this.particles.values()) { this.world.remove(p); p.geometry.dispose(); p.material.dispose(); }
    for (const t of this.trails.values()) { this.world.remove(t); t.geometry.dispose(); }
    this.models.clear(); this.particles.clear(); this.trails.clear();
    this.ghost.clear();
  }

  draw(view, dt, workMs = 0) {
    this.clock += dt;
    this.quality.update(view.quality === undefined ? 2 : view.quality, workMs);
    if (view.load !== this.load) { this.clear(); this.load = view.load; }
    this.drawSky(view.sky);
    this.terrain.update(view.terrain || 0, this.game, dt, view.ruts || 0);
    // The level's own ground replaces the plain one and the flat zone patches on it.
    this.ground.visible = !this.terrain.present;
    this.dt = dt;
    this.drawModels(view.objs, view.camera);
    this.ghost.draw(view.ghost);
    this.drawParticles(view.particles);
    this.dust.update(view.jeep, view.jeep ? this.terrain.surfaceAt(view.jeep.p[0], view.jeep.p[2]) : -1, dt);
    this.drawTrails(view.trails);
    this.drawCamera(view.camera, view.jeep);
    if (this.measure) this.measured();
    else this.renderer.render(this.scene, this.camera);
  }

  // For the budget test only: the cost of drawing a frame until its pixels are done (a
  // one-pixel read back waits for them), beside that of the same ground drawn alone.
  measured() {
    const m = this.measure, gl = this.renderer.getContext(), px = m.px || (m.px = new Uint8Array(4));
    if (this.terrain.mesh && m.gen !== this.terrain.gen) {
      m.gen = this.terrain.gen;
      m.scene = new THREE.Scene();
      m.scene.background = this.scene.background;
      m.scene.fog = this.scene.fog;
      m.scene.add(this.hemi.clone(), this.sun.clone());
      const mirrored = new THREE.Group();
      mirrored.scale.z = -1;
      mirrored.add(new THREE.Mesh(this.terrain.mesh.geometry, this.terrain.mesh.material));
      m.scene.add(mirrored);
    }
    if (m.scene) {
      const t0 = performance.now();
      this.renderer.render(m.scene, this.camera);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
      m.reference.push(performance.now() - t0);
    }
    const t0 = performance.now();
    this.renderer.render(this.scene, this.camera);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
    m.draw.push(performance.now() - t0);
  }

  drawSky(name) {
    if (name === this.skyName) return;
    this.skyName = name;
    const s = SKIES[name] || SKIES.default;
    this.scene.background = new THREE.Color(s.sky);
    this.scene.fog.color.set(s.fog);
    this.sun.intensity = 1.4 * s.light;
    this.rain.visible = name === 'rain';
  }

  drawModels(objs, cam) {
    const seen = new Set();
    for (const o of objs) {
      seen.add(o.id);
      let m = this.models.get(o.id);
      if (!m || m.mesh !== o.mesh) {
        if (m) this.world.remove(m.group);
        const group = new THREE.Group();
        const model = makeModel(o.mesh, o.size);
        group.add(model);
        m = { group, model, mesh: o.mesh, color: '' };
        this.models.set(o.id, m);
        this.world.add(group);
      }
      m.group.visible = !(this.terrain.present && o.mesh.startsWith('ground_'));
      if (SCENERY.has(o.mesh) && cam) {
        const dx = o.p[0] - cam.p[0], dz = o.p[2] - cam.p[2];
        if (dx * dx + dz * dz > this.quality.sceneryRange * this.quality.sceneryRange) m.group.visible = false;
      }
      // People stride while they move and stand still when they stop; one held up off the
      // ground (riding in a seat) sits, thighs forward.
      const limbs = m.model.userData.limbs;
      if (limbs && !m.model.userData.seated && this.dt > 0) {
        const riding = this.terrain.present && o.p[1] - this.terrain.heightAt(o.p[0], o.p[2]) > 0.4;
        const moved = Math.hypot(o.p[0] - m.group.position.x, o.p[2] - m.group.position.z) / this.dt;
        const walking = !riding && moved > 0.3 && moved < 12;
        m.phase = (m.phase || 0) + (walking ? this.dt * Math.min(moved, 3) * 4 : 0);
        const swing = walking ? Math.sin(m.phase) * 0.6 : 0;
        for (let i = 0; i < limbs.length; ++i) {
          limbs[i].rotation.x = riding ? (i % 4 < 2 ? -1.45 : -0.5) : (i % 4 === 0 || i % 4 === 3 ? swing : -swing);
        }
      }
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
      const key = o.c.join() + o.e.join();
      if (key !== m.color) {
        m.color = key;
        const paint = m.model.userData.paint;
        paint.color.setRGB(o.c[0], o.c[1], o.c[2]);
        paint.emissive.setRGB(o.e[0], o.e[1], o.e[2]);
      }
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

  drawParticles(list) {
    const seen = new Set();
    for (const ps of list) {
      seen.add(ps.id);
      if (/^rain$/i.test(ps.name)) continue;  // the rain is drawn with the sky
      let pts = this.particles.get(ps.id);
      if (!pts) {
        const look = PARTICLE_LOOK.find(([re]) => re.test(ps.name)) || [null, 0xffffff, 0.2];
        const g = new THREE.BufferGeometry();
        g.setAttribute('position', new THREE.BufferAttribute(new Float32Array(MAX_PARTICLES * 3), 3));
        // Soft round puffs, not squares: a radial fade, drawn without hiding what is behind.
        pts = new THREE.Points(g, new THREE.PointsMaterial({ color: look[1], size: look[2], map: puff(), transparent: true,
          depthWrite: false, alphaTest: 0.02 }));
        pts.frustumCulled = false;
        pts.userData.seed = hash(ps.id);
        this.particles.set(ps.id, pts);
        this.world.add(pts);
      }
      pts.visible = true;
      const n = Math.min(ps.n, MAX_PARTICLES);
      const pos = pts.geometry.attributes.position.array;
      const life = Math.max(ps.life, 0.05);
      // Each particle flies out on its own arc; its age comes from the playback clock.
      for (let i = 0; i < n; ++i) {
        const r = rand(pts.userData.seed + i * 7.13);
        const age = ((this.clock * Math.max(ps.speed, 0.01) + r * life) % life);
        const a = r * Math.PI * 2, out = 1.5 + rand(r * 91) * 2;
        pos[i * 3] = ps.p[0] + Math.cos(a) * out * age;
        pos[i * 3 + 1] = ps.p[1] + (3 * age - 4.9 * age * age) + 0.1;
        pos[i * 3 + 2] = ps.p[2] + Math.sin(a) * out * age;
      }
      pts.geometry.setDrawRange(0, n);
      pts.geometry.attributes.position.needsUpdate = true;
      pts.material.size = Math.max(0.08, ps.size * 0.3);
    }
    for (const [id, p] of this.particles) if (!seen.has(id)) p.visible = false;
  }

  drawTrails(list) {
    const seen = new Set();
    for (const tr of list) {
      seen.add(tr.id);
      let line = this.trails.get(tr.id);
      if (!line) {
        const g = new THREE.BufferGeometry();
        g.setAttribute('position', new THREE.BufferAttribute(new Float32Array(MAX_TRAIL * 6), 3));
        line = new THREE.LineSegments(g, new THREE.LineBasicMaterial({ color: 0x2b1d12 }));
        line.frustumCulled = false;
        this.trails.set(tr.id, line);
        this.world.add(line);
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
    for (const [id, t] of this.trails) if (!seen.has(id)) t.visible = false;
  }

  drawCamera(cam, jeep) {
    const c = this.camera;
    // The game's cameras are framed for a landscape screen. Held upright the phone sees
    // a narrow slice of that: the view widens, and the follow camera steps back and up
    // so that the track ahead shows above the jeep.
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
    if (follow) this.lookAhead(jeep);
    else this.aim.live = false;
    // The plain ground reaches to the horizon wherever the level lies.
    this.ground.position.set(cam.p[0], 0, cam.p[2]);
    // The rain falls around the viewer, wherever the camera goes.
    this.rain.position.copy(c.position);
    if (this.rain.visible) {
      const pos = this.rain.geometry.attributes.position.array;
      for (let i = 0; i < pos.length; i += 6) {
        const y = 20 - ((this.clock * 18 + rand(i) * 40) % 40);
        pos[i + 1] = y; pos[i + 4] = y - 0.7;
      }
      this.rain.geometry.attributes.position.needsUpdate = true;
    }
  }

  // Looks a little past the jeep along its heading, further the faster it goes. What eases
  // is the look point's offset from the jeep, so that bumps and the camera's own turning do
  // not shake the view and the point does not lag behind a fast jeep.
  lookAhead(jeep) {
    const a = this.aim;
    const fwd = a.fwd.set(jeep.fwd[0], 0, -jeep.fwd[2]);
    if (fwd.lengthSq() > 1e-6) fwd.normalize();
    const far = LOOK_AHEAD + Math.min(Math.abs(jeep.speed) * LOOK_PER_KMH, LOOK_MORE);
    const goal = a.goal.copy(fwd).multiplyScalar(far);
    goal.y = LOOK_UP;
    if (!a.live) a.offset.copy(goal);
    else a.offset.lerp(goal, 1 - Math.exp(-this.dt * 4));
    a.live = true;
    this.camera.lookAt(a.point.set(jeep.p[0], jeep.p[1], -jeep.p[2]).add(a.offset));
  }

  makeRain() {
    const n = 600, pos = new Float32Array(n * 6);
    for (let i = 0; i < n; ++i) {
      const x = (rand(i * 3.1) - 0.5) * 60, z = (rand(i * 5.7) - 0.5) * 60;
      pos.set([x, 0, z, x, -0.7, z], i * 6);
    }
    const g = new THREE.BufferGeometry();
    g.setAttribute('position', new THREE.BufferAttribute(pos, 3));
    const l = new THREE.LineSegments(g, new THREE.LineBasicMaterial({ color: 0xc8d6e5, transparent: true, opacity: 0.6 }));
    l.frustumCulled = false;
    l.visible = false;
    return l;
  }
}

let puffTexture = null;
function puff() {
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

function rand(x) {
  const s = Math.sin(x * 12.9898 + 78.233) * 43758.5453;
  return s - Math.floor(s);
}

function hash(text) {
  let h = 0;
  for (let i = 0; i < text.length; ++i) h = (h * 31 + text.charCodeAt(i)) | 0;
  return Math.abs(h) % 1000;
}
