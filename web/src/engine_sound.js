// The jeep's running engine, synthesised: a low sawtooth and its sub-octave through a
// low-pass filter, with a little filtered noise for the rumble. Its note follows the
// jeep's own gearbox as the game reports it (the gear, and the engine's revs through it):
// it climbs through each gear and drops at each change up; the throttle opens the filter
// and adds loudness. Silent while the engine is off.
// Also the tyres: a crunch on stone and a thud when the jeep is stopped hard.

const IDLE_HZ = 34;                        // the note at idle
const GEAR_SPAN_HZ = 44;                   // how far the note climbs through one gear
// A gear starts this much above the one before: the change up drops the note by the
// difference (14 Hz), and the note still climbs with the jeep's speed overall.
const GEAR_STEP_HZ = 30;
const LOW_RANGE = 0.82;                    // the low range's deeper, labouring note
const RAMP = 0.06;                         // s: how quickly the note follows a change

export class EngineSound {
  constructor(ctx, dest, noise) {
    this.ctx = ctx;
    this.dest = dest;
    // The engine's own stage, measured by the tests: what the engine alone puts out.
    this.out = ctx.createGain();
    this.out.gain.value = 0;
    this.out.connect(dest);
    this.analyser = ctx.createAnalyser();
    this.analyser.fftSize = 8192;
    this.out.connect(this.analyser);

    this.filter = ctx.createBiquadFilter();
    this.filter.type = 'lowpass';
    this.filter.frequency.value = 300;
    this.filter.Q.value = 2;
    this.filter.connect(this.out);
    this.saw = ctx.createOscillator();
    this.saw.type = 'sawtooth';
    this.sub = ctx.createOscillator();
    this.sub.type = 'square';
    const subGain = ctx.createGain();
    subGain.gain.value = 0.35;
    this.saw.connect(this.filter);
    this.sub.connect(subGain).connect(this.filter);
    this.saw.frequency.value = IDLE_HZ;
    this.sub.frequency.value = IDLE_HZ / 2;
    this.saw.start();
    this.sub.start();

    // The rumble: noise through a band around the engine's note.
    this.rumble = ctx.createBufferSource();
    this.rumble.buffer = noise;
    this.rumble.loop = true;
    this.rumbleBand = ctx.createBiquadFilter();
    this.rumbleBand.type = 'bandpass';
    this.rumbleBand.frequency.value = 120;
    this.rumbleBand.Q.value = 1.2;
    const rumbleGain = ctx.createGain();
    rumbleGain.gain.value = 0.5;
    this.rumble.connect(this.rumbleBand).connect(rumbleGain).connect(this.filter);
    this.rumble.start();

    // Gravel under the tyres: high noise, loud with speed while the jeep is on stone.
    this.gravel = ctx.createGain();
    this.gravel.gain.value = 0;
    this.gravel.connect(dest);
    const crunch = ctx.createBufferSource();
    crunch.buffer = noise;
    crunch.loop = true;
    crunch.playbackRate.value = 0.6;
    const crunchBand = ctx.createBiquadFilter();
    crunchBand.type = 'bandpass';
    crunchBand.frequency.value = 2200;
    crunchBand.Q.value = 0.7;
    crunch.connect(crunchBand).connect(this.gravel);
    crunch.start();

    this.gear = 0;
    this.lastSpeed = 0;
    this.hz = IDLE_HZ;
  }

  /** The note (Hz) for a gear (1 to 4; backing as first; 0: no jeep, idle), the engine's
   *  revs through it (0 to 1), the throttle (0 to 1) and the range (low: the 4x4 low
   *  range). */
  static note(gear, revs, throttle, low = false) {
    const g = gear === 0 ? 0 : Math.max(Math.abs(gear), 1) - 1;
    const r = gear === 0 ? 0 : Math.min(Math.max(revs, 0), 1);
    // A higher gear starts a little higher: the note climbs overall as the jeep goes faster.
    const hz = IDLE_HZ + g * GEAR_STEP_HZ + r * GEAR_SPAN_HZ + throttle * 10;
    return low ? hz * LOW_RANGE : hz;
  }

  /** Once a frame: jeep is the view's jeep (or null); onStone whether the tyres crunch. */
  update(jeep, onStone, load, low = false) {
    // A new scene starts from rest: no thud for the jeep that was.
    if (load !== this.load) { this.load = load; this.lastSpeed = 0; }
    const t = this.ctx.currentTime;
    const running = !!(jeep && jeep.engine);
    const kmh = jeep ? Math.abs(jeep.speed) : 0;
    const throttle = jeep ? Math.min(Math.abs(jeep.throttle || 0), 1) : 0;
    this.gear = jeep ? jeep.gear : 0;
    const hz = EngineSound.note(this.gear, jeep ? jeep.revs : 0, throttle, low);
    this.hz = hz;
    this.saw.frequency.setTargetAtTime(hz, t, RAMP);
    this.sub.frequency.setTargetAtTime(hz / 2, t, RAMP);
    this.rumbleBand.frequency.setTargetAtTime(hz * 3, t, RAMP);
    this.filter.frequency.setTargetAtTime(220 + throttle * 500 + kmh * 4, t, RAMP);
    const level = running ? 0.16 + throttle * 0.12 + Math.min(kmh / 120, 1) * 0.08 : 0;
    this.out.gain.setTargetAtTime(level, t, running ? 0.08 : 0.03);
    this.gravel.gain.setTargetAtTime(onStone && kmh > 3 ? Math.min(kmh / 40, 1) * 0.12 : 0, t, 0.1);
    // Stopped hard from speed (a wall, a tree, a deep bank): a thud.
    if (jeep && this.lastSpeed - kmh > 12) this.thud(Math.min((this.lastSpeed - kmh) / 40, 1));
    this.lastSpeed = kmh;
  }

  thud(strength) {
    const t = this.ctx.currentTime;
    const o = this.ctx.createOscillator();
    const g = this.ctx.createGain();
    o.type = 'sine';
    o.frequency.setValueAtTime(90, t);
    o.frequency.exponentialRampToValueAtTime(35, t + 0.25);
    g.gain.setValueAtTime(0.5 * strength, t);
    g.gain.exponentialRampToValueAtTime(0.001, t + 0.35);
    o.connect(g).connect(this.dest);
    o.start(t);
    o.stop(t + 0.4);
  }
}
