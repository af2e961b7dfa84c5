// How finely the page draws: it starts from the game's quality level (0 cheapest to 5) and
// then follows the time its frames take, lowering the pixel ratio and the distance scenery
// is drawn to when frames run long, raising them again when there is room. The game itself
// never changes with it.

const WINDOW = 90;        // frames measured before a change
const SLOW_MS = 14;       // the page's own work a frame above this: draw less
const FAST_MS = 6;        // below this: draw more, up to what the quality level allows

export class RenderQuality {
  constructor(renderer) {
    this.renderer = renderer;
    this.level = -1;
    this.samples = new Float32Array(WINDOW);
    this.n = 0;
    this.ratio = 1;
    this.sceneryRange = 400;
  }

  /** The most the level allows: pixel ratio and how far scenery is drawn (m). */
  static limits(level) {
    const dpr = window.devicePixelRatio || 1;
    if (level >= 4) return { ratio: Math.min(dpr, 2), range: 500 };
    if (level >= 2) return { ratio: Math.min(dpr, 1.5), range: 400 };
    return { ratio: 1, range: 250 };
  }

  /** Once a frame: the game's level and the page's work on the last frame (ms). */
  update(level, workMs) {
    if (level !== this.level) {
      this.level = level;
      const l = RenderQuality.limits(level);
      this.max = l;
      this.set(l.ratio, l.range);
      this.n = 0;
    }
    this.samples[this.n++] = workMs;
    if (this.n < WINDOW) return;
    this.n = 0;
    const sorted = this.samples.slice().sort();
    const median = sorted[WINDOW >> 1];
    if (median > SLOW_MS && (this.ratio > 0.75 || this.sceneryRange > 150)) {
      this.set(Math.max(0.75, this.ratio - 0.25), Math.max(150, this.sceneryRange - 50));
    } else if (median < FAST_MS && (this.ratio < this.max.ratio || this.sceneryRange < this.max.range)) {
      this.set(Math.min(this.max.ratio, this.ratio + 0.25), Math.min(this.max.range, this.sceneryRange + 50));
    }
  }

  set(ratio, range) {
    this.sceneryRange = range;
    if (ratio === this.ratio && this.renderer.getPixelRatio() === ratio) return;
    this.ratio = ratio;
    this.renderer.setPixelRatio(ratio);
    this.renderer.setSize(window.innerWidth, window.innerHeight, false);
  }
}
