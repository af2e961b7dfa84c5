// Draws the frame view of the game with three.js, from the active camera: the sky and
// its light, the ground, and the jobs of the files beside this one (the models, the
// particles, the skid trails, the dust, the ghost, the rain, the camera's framing). The
// game's world has +z forward and +x to the right (left-handed); it is drawn inside a
// group mirrored in z, and the camera is mirrored the same way. A new load of a scene
// clears what the last one made, its materials and geometries with it.
import * as THREE from 'three';
import { TerrainView } from './terrain.js';
import { RenderQuality } from './quality.js';
import { Dust } from './dust.js';
import { GhostView } from './ghost.js';
import { ModelsView } from './models_view.js';
import { ParticlesView, puff } from './particles_view.js';
import { TrailsView } from './trails_view.js';
import { Rain } from './rain.js';
import { CameraFrame, FOV } from './camera_frame.js';
import { measureFrame } from './draw_budget.js';

const SKIES = {
  default: { sky: 0x8ec9f0, fog: 0xb9dcef, light: 1.0 },
  dust: { sky: 0xd9b98c, fog: 0xcfae80, light: 0.85 },
  rain: { sky: 0x5d6b78, fog: 0x6c7a86, light: 0.6 },
};

export class WorldView {
  constructor(container, game) {
    this.game = game;
    this.renderer = new THREE.WebGLRenderer({ antialias: false, powerPreference: 'high-performance' });
    container.appendChild(this.renderer.domElement);
    this.scene = new THREE.Scene();
    this.camera = new THREE.PerspectiveCamera(FOV, 1, 0.1, 900);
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
    this.modelsView = new ModelsView(this.world, this.terrain, this.quality);
    this.particlesView = new ParticlesView(this.world, this.terrain);
    this.trailsView = new TrailsView(this.world);
    this.rain = new Rain(this.scene);
    this.framing = new CameraFrame(this.camera, this.terrain);
    this.shotShift = this.framing.shotShift;  // set by the widgets (Widgets.shotShift)
    this.load = -1;
    this.measure = null;  // {draw: [], reference: []} while a test measures drawing
    this.skyName = '';
    this.clock = 0;
    this.resize();
    window.addEventListener('resize', () => this.resize());
  }

  /** id -> { group, model, mesh }: the models drawn now (for the page's probes). */
  get models() { return this.modelsView.models; }

  resize() {
    const w = window.innerWidth, h = window.innerHeight;
    this.renderer.setSize(w, h, false);
    this.camera.aspect = w / Math.max(h, 1);
    this.framing.sizeChanged();
    this.camera.updateProjectionMatrix();
  }

  clear() {
    this.modelsView.clear();
    this.particlesView.clear();
    this.trailsView.clear();
    this.ghost.clear();
  }

  /** What the tyres sound like on the ground under the jeep: the surface table's word. */
  groundSound(jeep) {
    const kind = jeep ? this.terrain.kindAt(jeep.p[0], jeep.p[2]) : null;
    return kind ? kind.sound : '';
  }

  draw(view, dt, workMs = 0) {
    this.clock += dt;
    this.quality.update(view.quality === undefined ? 2 : view.quality, workMs);
    if (view.load !== this.load) { this.clear(); this.load = view.load; }
    this.drawSky(view.sky);
    this.terrain.update(view.terrain || 0, this.game, dt, view.ruts || 0);
    // The level's own ground replaces the plain one and the flat zone patches on it.
    this.ground.visible = !this.terrain.present;
    this.modelsView.draw(view.objs, view.camera, dt);
    this.ghost.draw(view.ghost);
    this.particlesView.draw(view.particles, this.clock);
    this.dust.update(view.jeep, view.jeep ? this.terrain.kindAt(view.jeep.p[0], view.jeep.p[2]) : null, dt);
    this.trailsView.draw(view.trails);
    this.framing.frame(view.camera, view.jeep, dt);
    if (view.camera) {
      // The plain ground reaches to the horizon wherever the level lies; the rain falls
      // around the viewer.
      this.ground.position.set(view.camera.p[0], 0, view.camera.p[2]);
      this.rain.follow(this.camera.position, this.clock);
    }
    if (this.measure) measureFrame(this.measure, this);
    else this.renderer.render(this.scene, this.camera);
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
}
