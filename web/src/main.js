// The page: starts the game module, runs one game frame per display frame with the
// display's clock, draws the frame's view and feeds taps and driving input back.
// ?level=N (1 to 10) starts that level, ?scene=NAME that scene; otherwise the splash.
import { WorldView } from './world_view.js';
import { Widgets, AdsView } from './ui.js';
import { DriveControls } from './controls.js';
import { Sound } from './sound.js';
import { keepForOffline } from './offline.js';
import { checkView } from './view_keys.js';

const boot = document.getElementById('boot');

function fail(line) {
  boot.classList.remove('gone');
  boot.textContent = line;
  console.error(line);
}

async function start() {
  const Module = await window.createTrailbound({ locateFile: (file) => `game/${file}`, print: (l) => console.log(l), printErr: (l) => console.warn(l) });
  const game = new Module.WebGame('/content');
  if (game.error()) return fail(`Trailbound cannot start: ${game.error()}`);
  for (const w of game.warnings().split('\n').filter(Boolean)) console.warn(w);

  const params = new URLSearchParams(location.search);
  let ok;
  if (params.has('level')) {
    const n = Number(params.get('level'));
    if (!Number.isInteger(n) || n < 1 || n > 10) return fail(`?level must be 1 to 10, not '${params.get('level')}'`);
    ok = game.startLevel(n - 1);
  } else {
    ok = game.startScene(params.get('scene') || '');
  }
  if (!ok) return fail(`Trailbound cannot start: ${game.error()}`);

  const world = new WorldView(document.getElementById('stage'), game);
  const widgets = new Widgets(document.getElementById('widgets'), (path) => game.tap(path));
  const ads = new AdsView(document.getElementById('ads'));
  const controls = new DriveControls(document.getElementById('drive'), (t, s, b) => game.drive(t, s, b));
  const sound = new Sound();
  boot.classList.add('gone');

  // For tests and tools: the latest view, frame timings, a hook that may set the
  // driving input before each frame (it sees the view the last frame left), and one
  // that may stand in for each view as the page reads it (to watch what it reads).
  const hooks = {
    view: JSON.parse(game.view()),
    frames: 0,
    frameMs: [],     // time spent on each frame, ms
    intervals: [],   // time between display frames, ms
    inputHook: null,
    wrapView: null,
    game,
    sound,
    world,
    tap: (path) => game.tap(path),
    objectPosition: (path) => JSON.parse(game.objectPosition(path)),
    memory: () => ({ wasm: Module.HEAP8.buffer.byteLength, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }),
  };
  window.trailbound = hooks;

  const decoder = new TextDecoder();
  const obstacles = [];  // what the widgets keep clear of: the driving controls, the banners
  let seenControls = -1, seenAds = -1, checkedLoad = -1;
  let last = performance.now();
  const frame = (now) => {
    const dt = Math.min(Math.max((now - last) / 1000, 0), 0.1);
    hooks.intervals.push(now - last);
    if (hooks.intervals.length > 600) hooks.intervals.shift();
    last = now;
    if (hooks.inputHook) {
      const d = hooks.inputHook(hooks.view);
      if (d) game.drive(d[0], d[1], d[2]);
    }
    const text = decoder.decode(game.frame(dt));  // bytes in the module's memory: read at once
    const err = game.error();
    if (err) return fail(`Trailbound stopped: ${err}`);
    let view = JSON.parse(text);
    // Once a scene: the game and the page must agree on the view's keys (view_keys.js).
    if (view.load !== checkedLoad) {
      checkedLoad = view.load;
      const problems = checkView(view);
      if (problems.length) console.error(`Trailbound: the game's view and the page's table differ: ${problems.slice(0, 5).join('; ')}`);
    }
    if (hooks.wrapView) view = hooks.wrapView(view);
    hooks.view = view;
    world.draw(view, dt, hooks.frameMs.length ? hooks.frameMs[hooks.frameMs.length - 1] : 0);
    // The driving controls are the player's only while the player drives: not during an
    // opening (the engine is off), nor behind the pause or win panel.
    let modal = false;
    for (const p of view.panels) if (p.top) modal = true;
    controls.show(view.jeep && view.jeep.engine && !modal ? view.layout : null);
    if (view.jeep) controls.speed(view.jeep.speed);
    ads.draw(view.ads);
    if (controls.version !== seenControls || ads.version !== seenAds) {
      seenControls = controls.version; seenAds = ads.version;
      obstacles.length = 0;
      obstacles.push(...controls.boxes, ...ads.boxes);
    }
    widgets.draw(view, obstacles);
    sound.update(view);
    hooks.frames += 1;
    if (hooks.frames === 1) {
      hooks.firstFrameMs = performance.now();
      // Once the game runs, what it loaded is kept for playing offline.
      hooks.offline = keepForOffline();
    }
    hooks.frameMs.push(performance.now() - now);
    if (hooks.frameMs.length > 600) hooks.frameMs.shift();
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

start().catch((e) => fail(`Trailbound cannot start: ${e && e.message ? e.message : e}`));
