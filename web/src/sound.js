// The game's sounds, synthesized with Web Audio: the page plays what the game says is
// sounding this frame (each voice once, loops until they stop) and holds everything
// while the game's audio is paused. The browser allows sound only after a tap, so the
// context starts on the first one; voices already sounding then join in.

import { EngineSound } from './engine_sound.js';

const NOTE = (n) => 440 * Math.pow(2, (n - 69) / 12);

export class Sound {
  constructor() {
    this.ctx = null;
    this.voices = new Map();  // key -> { stop() }
    this.paused = false;
    const start = () => {
      if (!this.ctx) {
        const AC = window.AudioContext || window.webkitAudioContext;
        if (!AC) return;
        this.ctx = new AC();
        this.master = this.ctx.createGain();
        this.master.gain.value = 0.5;
        this.master.connect(this.ctx.destination);
        this.noiseBuffer = this.makeNoise();
        this.engine = new EngineSound(this.ctx, this.master, this.noiseBuffer);
      }
      if (this.ctx.state === 'suspended' && !this.paused) this.ctx.resume();
    };
    window.addEventListener('pointerdown', start, { capture: true });
    window.addEventListener('keydown', start, { capture: true });
  }

  get started() { return !!this.ctx; }

  /** Once a frame; low: the player picked the 4x4 low range; ground: what the tyres
   *  sound like on the ground under the jeep (the surface table's word, '' plain). */
  update(view, low = false, ground = '') {
    if (!this.ctx) return;
    // The global pause holds every voice where it is.
    if (view.audioPaused !== this.paused) {
      this.paused = view.audioPaused;
      if (this.paused) this.ctx.suspend(); else this.ctx.resume();
    }
    if (this.paused) return;
    this.engine.update(view.jeep, ground === 'gravel', view.load, low);
    const now = this.now || (this.now = new Set());
    now.clear();
    for (const s of view.sounds) {
      now.add(s.key);
      if (!this.voices.has(s.key)) this.voices.set(s.key, this.play(s.clip, s.loop));
    }
    for (const [key, v] of this.voices) {
      if (!now.has(key)) { v.stop(); this.voices.delete(key); }
    }
  }

  makeNoise() {
    const b = this.ctx.createBuffer(1, this.ctx.sampleRate * 2, this.ctx.sampleRate);
    const d = b.getChannelData(0);
    for (let i = 0; i < d.length; ++i) d[i] = Math.random() * 2 - 1;
    return b;
  }

  // Small building blocks: a gain into master, a tone, filtered noise.
  out(level) {
    const g = this.ctx.createGain();
    g.gain.value = level;
    g.connect(this.master);
    return g;
  }
  tone(dest, type, freq, t0, dur, level = 0.3) {
    const o = this.ctx.createOscillator();
    const g = this.ctx.createGain();
    o.type = type;
    o.frequency.setValueAtTime(freq, t0);
    g.gain.setValueAtTime(0, t0);
    g.gain.linearRampToValueAtTime(level, t0 + 0.01);
    g.gain.exponentialRampToValueAtTime(0.001, t0 + dur);
    o.connect(g).connect(dest);
    o.start(t0);
    o.stop(t0 + dur + 0.05);
    return o;
  }
  noise(dest, type, freq, q = 1) {
    const src = this.ctx.createBufferSource();
    src.buffer = this.noiseBuffer;
    src.loop = true;
    const f = this.ctx.createBiquadFilter();
    f.type = type;
    f.frequency.value = freq;
    f.Q.value = q;
    src.connect(f).connect(dest);
    src.start();
    return { src, filter: f };
  }
  // A looping tune from a list of MIDI notes, one every step seconds.
  tune(dest, notes, step, type, level) {
    let i = 0, next = this.ctx.currentTime + 0.05, alive = true;
    const tick = () => {
      if (!alive) return;
      while (next < this.ctx.currentTime + 0.3) {
        const n = notes[i++ % notes.length];
        if (n) this.tone(dest, type, NOTE(n), next, step * 0.9, level);
        next += step;
      }
      setTimeout(tick, 100);
    };
    tick();
    return () => { alive = false; };
  }

  play(clip, loop) {
    const t = this.ctx.currentTime;
    const dest = this.out(1);
    const stops = [];
    const done = () => { for (const s of stops) s(); setTimeout(() => dest.disconnect(), 200); };
    switch (clip) {
      case 'engine_start': {
        const o = this.ctx.createOscillator();
        o.type = 'sawtooth';
        o.frequency.setValueAtTime(30, t);
        o.frequency.linearRampToValueAtTime(90, t + 0.8);
        o.frequency.linearRampToValueAtTime(55, t + 2);
        const g = this.ctx.createGain();
        g.gain.setValueAtTime(0.001, t);
        g.gain.linearRampToValueAtTime(0.25, t + 0.3);
        g.gain.linearRampToValueAtTime(0.001, t + 2.1);
        o.connect(g).connect(dest);
        o.start(t); o.stop(t + 2.2);
        stops.push(() => o.stop());
        break;
      }
      // The running engine is one continuous voice of its own (engine_sound.js), following
      // the jeep's speed and throttle; these clips add nothing to it.
      case 'engine_idle': case 'engine_drive':
        break;
      case 'checkpoint':
        this.tone(dest, 'sine', NOTE(84), t, 0.5); this.tone(dest, 'sine', NOTE(88), t + 0.12, 0.8);
        break;
      case 'level_complete':
        [72, 76, 79, 84].forEach((n, i) => this.tone(dest, 'triangle', NOTE(n), t + i * 0.18, 0.9, 0.25));
        this.tone(dest, 'triangle', NOTE(88), t + 0.8, 2.2, 0.2);
        break;
      case 'door_open': case 'door_close': {
        this.tone(dest, 'square', clip === 'door_open' ? 180 : 90, t, 0.15, 0.2);
        const n = this.noise(dest, 'bandpass', clip === 'door_open' ? 900 : 500, 4);
        const g = this.ctx.createGain();
        n.filter.disconnect(); n.filter.connect(g).connect(dest);
        g.gain.setValueAtTime(0.3, t); g.gain.exponentialRampToValueAtTime(0.001, t + 0.4);
        n.src.stop(t + 0.5);
        break;
      }
      case 'deer_call': {
        const o = this.ctx.createOscillator();
        o.type = 'triangle';
        o.frequency.setValueAtTime(500, t); o.frequency.exponentialRampToValueAtTime(260, t + 1.2);
        const g = this.ctx.createGain();
        g.gain.setValueAtTime(0.15, t); g.gain.exponentialRampToValueAtTime(0.001, t + 1.4);
        o.connect(g).connect(dest); o.start(t); o.stop(t + 1.5);
        stops.push(() => o.stop());
        break;
      }
      case 'fountain': case 'water_loop': case 'mud_loop': case 'rain_loop': case 'wind_loop': {
        const look = { fountain: ['highpass', 1500, 0.5, 0.12], water_loop: ['bandpass', 700, 0.8, 0.2],
          mud_loop: ['lowpass', 250, 1, 0.35], rain_loop: ['highpass', 3000, 0.3, 0.1], wind_loop: ['bandpass', 400, 3, 0.25] }[clip];
        const n = this.noise(dest, look[0], look[1], look[2]);
        dest.gain.value = look[3];
        // Wind and water move: a slow wobble of the filter.
        const lfo = this.ctx.createOscillator();
        const depth = this.ctx.createGain();
        lfo.frequency.value = clip === 'wind_loop' ? 0.15 : 1.3;
        depth.gain.value = look[1] * 0.4;
        lfo.connect(depth).connect(n.filter.frequency);
        lfo.start();
        stops.push(() => { n.src.stop(); lfo.stop(); });
        break;
      }
      case 'menu_music':
        stops.push(this.tune(dest, [60, 64, 67, 72, 67, 64, 62, 0, 59, 62, 67, 71, 67, 62, 60, 0], 0.25, 'triangle', 0.08));
        break;
      case 'level_music':
        stops.push(this.tune(dest, [48, 0, 55, 0, 52, 55, 57, 0, 45, 0, 52, 0, 50, 52, 55, 0], 0.3, 'square', 0.04));
        break;
      case 'pause_menu_loop':
        stops.push(this.tune(dest, [69, 0, 0, 72, 0, 0, 76, 0], 0.4, 'sine', 0.05));
        break;
      default:
        this.tone(dest, 'sine', 660, t, 0.3, 0.15);
    }
    if (!loop && !stops.length) return { stop: () => dest.disconnect() };
    return { stop: done };
  }
}
