// The page: starts the game module, runs one game frame per display frame with the
// display's clock, draws the frame's view and feeds taps and driving input back.
// ?level=N (1 to the module's levelCount, in decimal digits) starts that level, ?scene=NAME that scene;
// otherwise the splash. ?replay=ADDRESS plays the replay file at that address (a file of
// this site, or another site's that allows it) instead; #replay=ADDRESS the same, never
// sent to a server, so a link may carry the replay itself as a data: address.
import { WorldView } from './world_view.js';
import { Widgets } from './ui.js';
import { AdsView } from './ads_view.js';
import { DriveControls } from './controls.js';
import { Sound } from './sound.js';
import { keepForOffline } from './offline.js';
import { checkView } from './view_keys.js';
import { PICKED, pickedFileProblem, replayFrom } from './replay_source.js';
import { jeepOnScreen } from './screen_probe.js';

const boot = document.getElementById('boot');
const note = document.getElementById('note');

/** A line at the top of the screen: what went wrong with a replay, or how one plays. */
function say(text, link) {
  note.hidden = !text;
  note.textContent = text || '';
  if (link) {
    const a = document.createElement('a');
    a.href = link.href;
    a.textContent = link.text;
    note.append(' ', a);
  }
}

/** What an exception says, whatever was thrown. */
const whatWentWrong = (e) => (e && e.message ? e.message : String(e));

/** This page's own address, for a link back to the game: always on this site, whatever
 *  its path looks like ("//evil.example/" is a path here, not another host). */
const thisPage = () => location.origin + location.pathname;

function saveReplay(game, level) {
  const text = game.replayText();
  if (!text) { say('Nothing to save yet: a replay starts with a level.'); return; }
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  a.download = `trailbound-level${level + 1}.replay`;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  say(`Replay saved as ${a.download}.`);
}

function pickReplay() {
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = '.replay,text/plain';
  input.addEventListener('change', async () => {
    const file = input.files && input.files[0];
    if (!file) return;
    const problem = pickedFileProblem(file);
    if (problem) { say(`This replay cannot be opened: ${problem}`); return; }
    try {
      sessionStorage.setItem(PICKED, await file.text());
      location.search = '?replay=picked';
    } catch (e) {
      say(`This replay cannot be opened: ${whatWentWrong(e)}`);
    }
  });
  input.click();
}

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
  // Later warnings (a stored ghost that cannot be drawn) show on the page as well.
  let warned = game.warnings().length;

  const params = new URLSearchParams(location.search);
  const fragment = new URLSearchParams(location.hash.substring(1));
  const replaySource = fragment.get('replay') || params.get('replay');
  let ok;
  let replaying = false;
  if (replaySource) {
    let why;
    try {
      why = game.startReplay(await replayFrom(replaySource));
    } catch (e) {
      why = `this replay cannot be loaded: ${whatWentWrong(e)}`;
    }
    // A replay that cannot be played leaves the game as it was: it starts as usual.
    if (why) say(`Trailbound: ${why}`);
    replaying = !why;
  }
  if (replaying) {
    ok = true;
  } else if (params.has('level')) {
    const given = params.get('level');
    // Decimal digits only: Number() would also read "0x4", "1e1" and " 4".
    const n = /^[0-9]+$/.test(given) ? Number(given) : NaN;
    const levels = Module.levelCount;
    if (!(n >= 1 && n <= levels)) return fail(`?level must be 1 to ${levels}, not '${given}'`);
    ok = game.startLevel(n - 1);
  } else {
    ok = game.startScene(params.get('scene') || '');
  }
  if (!ok) return fail(`Trailbound cannot start: ${game.error()}`);

  const world = new WorldView(document.getElementById('stage'), game);
  // Two of the scene's buttons are the page's: the win panel's save replay and the menu's
  // replay picker. The game gets the tap all the same (it does nothing with it).
  const onTap = (path) => {
    if (/(^|\/)saveReplay$/.test(path)) saveReplay(game, hooks.view.level);
    else if (/(^|\/)ReplayButton$/.test(path) && !replaying) pickReplay();
    game.tap(path);
  };
  const widgets = new Widgets(document.getElementById('widgets'), onTap);
  widgets.shotShift = world.shotShift;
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
    // Game frames played for each frame drawn: tests that must drive a whole level to
    // reach its end get there sooner (each game frame still sees the input hook).
    fastForward: 1,
    wrapView: null,
    game,
    sound,
    world,
    tap: (path) => game.tap(path),
    replayText: () => game.replayText(),
    objectPosition: (path) => JSON.parse(game.objectPosition(path)),
    jeepOnScreen: () => jeepOnScreen(world, hooks.view),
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
    const steps = Math.max(1, Math.floor(hooks.fastForward) || 1);
    let view;
    for (let k = 0; k < steps; ++k) {
      if (hooks.inputHook) {
        const d = hooks.inputHook(hooks.view);
        if (d) game.drive(d[0], d[1], d[2]);
      }
      const text = decoder.decode(game.frame(dt));  // bytes in the module's memory: read at once
      const err = game.error();
      if (err) return fail(`Trailbound stopped: ${err}`);
      view = JSON.parse(text);
      // Once a scene: the game and the page must agree on the view's keys (view_keys.js).
      if (view.load !== checkedLoad) {
        checkedLoad = view.load;
        const problems = checkView(view);
        if (problems.length) console.error(`Trailbound: the game's view and the page's table differ: ${problems.slice(0, 5).join('; ')}`);
      }
      if (hooks.wrapView) view = hooks.wrapView(view);
      hooks.view = view;
    }
    world.draw(view, dt * steps, hooks.frameMs.length ? hooks.frameMs[hooks.frameMs.length - 1] : 0);
    // The driving controls are the player's only while the player drives: not during an
    // opening (the engine is off), nor behind the pause or win panel.
    let modal = false;
    for (const p of view.panels) if (p.top) modal = true;
    // A replay drives on its own: no controls to hold.
    controls.show(view.jeep && view.jeep.engine && !modal && !view.replay ? view.layout : null);
    if (view.replay) {
      const done = view.replay.frame >= view.replay.frames;
      const line = done ? 'Replay ended.' : `Replay: frame ${view.replay.frame} of ${view.replay.frames}`;
      if (line !== hooks.replayLine) {
        hooks.replayLine = line;
        say(line, done ? { href: thisPage(), text: 'Play the game' } : null);
      }
    }
    if (view.jeep) controls.speed(view.jeep.speed);
    ads.draw(view.ads);
    if (controls.version !== seenControls || ads.version !== seenAds) {
      seenControls = controls.version; seenAds = ads.version;
      obstacles.length = 0;
      obstacles.push(...controls.boxes, ...ads.boxes);
    }
    widgets.draw(view, obstacles);
    sound.update(view, widgets.range === 'low', world.groundSound(view.jeep));
    if (hooks.frames % 30 === 0) {
      const w = game.warnings();
      if (w.length > warned) {
        const lines = w.substring(warned).split('\n').filter(Boolean);
        warned = w.length;
        for (const l of lines) console.warn(l);
        if (lines.length) say(`Trailbound: ${lines[lines.length - 1]}`);
      }
    }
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

start().catch((e) => fail(`Trailbound cannot start: ${whatWentWrong(e)}`));
