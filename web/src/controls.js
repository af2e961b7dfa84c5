// The player's fingers and keys turned into driving input: the steering wheel with gas
// and brake pedals, or touch buttons (left, right, gas, brake), whichever layout the
// game shows; the keyboard always (arrows or WASD, space brakes). What the input does
// to the jeep is the game's business; this only reports throttle, steer and brake.

const MAX_WHEEL_DEG = 135;  // the wheel's turn for full steer

export class DriveControls {
  constructor(root, onInput) {
    this.root = root;
    this.onInput = onInput;
    this.layout = undefined;  // none chosen yet: the first show() sets every control
    this.touch = { gas: false, brake: false, left: false, right: false, wheel: 0 };
    this.keys = new Set();
    this.last = '';
    this.build();
    window.addEventListener('keydown', (e) => this.key(e, true));
    window.addEventListener('keyup', (e) => this.key(e, false));
    window.addEventListener('blur', () => { this.keys.clear(); this.release(); });
  }

  build() {
    const wheel = this.wheel = document.createElement('div');
    wheel.className = 'wheel';
    wheel.dataset.control = 'wheel';
    wheel.setAttribute('role', 'button');
    wheel.setAttribute('aria-label', 'Steering wheel');
    this.root.appendChild(wheel);
    let dragging = null;
    wheel.addEventListener('pointerdown', (e) => {
      wheel.setPointerCapture(e.pointerId);
      dragging = { id: e.pointerId, start: this.angleAt(e), base: this.touch.wheel };
      e.preventDefault();
    });
    wheel.addEventListener('pointermove', (e) => {
      if (!dragging || dragging.id !== e.pointerId) return;
      let d = this.angleAt(e) - dragging.start;
      if (d > 180) d -= 360;
      if (d < -180) d += 360;
      this.touch.wheel = Math.max(-1, Math.min(1, dragging.base + d / MAX_WHEEL_DEG));
      this.update();
    });
    const letGo = (e) => {
      if (!dragging || dragging.id !== e.pointerId) return;
      dragging = null;
      this.touch.wheel = 0;  // the wheel springs back when let go
      this.update();
    };
    wheel.addEventListener('pointerup', letGo);
    wheel.addEventListener('pointercancel', letGo);

    this.pads = {};
    const pad = (name, cls, text, label) => {
      const el = document.createElement('div');
      el.className = cls;
      el.dataset.control = name;
      el.textContent = text;
      el.setAttribute('role', 'button');
      el.setAttribute('aria-label', label);
      const on = (v) => (e) => { e.preventDefault(); this.touch[el.dataset.role] = v; this.update(); };
      el.addEventListener('pointerdown', (e) => { el.setPointerCapture(e.pointerId); on(true)(e); });
      el.addEventListener('pointerup', on(false));
      el.addEventListener('pointercancel', on(false));
      this.root.appendChild(el);
      this.pads[name] = el;
      return el;
    };
    pad('gas', 'pedal', 'GAS', 'Gas').dataset.role = 'gas';
    pad('brake', 'pedal', 'BRAKE', 'Brake').dataset.role = 'brake';
    pad('left', 'tbtn', '◀', 'Steer left').dataset.role = 'left';
    pad('right', 'tbtn', '▶', 'Steer right').dataset.role = 'right';
    pad('gas2', 'tbtn', '▲', 'Gas').dataset.role = 'gas';
    pad('brake2', 'tbtn', '▼', 'Brake').dataset.role = 'brake';
    this.speedo = document.createElement('div');
    this.speedo.className = 'speedo';
    this.speedo.dataset.hud = 'speed';
    this.root.appendChild(this.speedo);
    this.shownSpeed = -1;
    this.layoutElements();
    window.addEventListener('resize', () => this.layoutElements());
  }

  // Thumb zones: steering bottom left, pedals bottom right, sized to the short side and
  // never under a finger's 44 px.
  layoutElements() {
    const w = this.root.clientWidth || window.innerWidth, h = this.root.clientHeight || window.innerHeight;
    const u = Math.min(w, h);
    const boxes = this.boxes = [];
    const set = (el, x, y, sw, sh) => {
      Object.assign(el.style, { left: `${x}px`, top: `${y}px`, width: `${sw}px`, height: `${sh}px` });
      if (!el.hidden) boxes.push({ l: x, t: y, r: x + sw, b: y + sh });
    };
    const m = Math.max(8, Math.round(u * 0.03));
    const ws = Math.max(110, Math.round(u * 0.34));
    set(this.wheel, m, h - ws - m, ws, ws);
    const pw = Math.max(60, Math.round(u * 0.13)), ph = Math.max(88, Math.round(u * 0.24));
    set(this.pads.gas, w - pw - m, h - ph - m, pw, ph);
    const bh = Math.round(ph * 0.7);
    set(this.pads.brake, w - 2 * pw - 2 * m, h - bh - m, pw, bh);
    // The touch buttons: a fifth of the short side, four in a row with room between them.
    const b = Math.max(60, Math.round(Math.min(u * 0.2, (w - 5 * m) / 4)));
    set(this.pads.left, m, h - b - m, b, b);
    set(this.pads.right, 2 * m + b, h - b - m, b, b);
    set(this.pads.gas2, w - b - m, h - b - m, b, b);
    set(this.pads.brake2, w - 2 * b - 2 * m, h - b - m, b, b);
    // The speedometer sits above the pedals, where the eye already is.
    const sw = Math.max(76, Math.round(u * 0.2));
    set(this.speedo, w - sw - m, h - (this.layout === 'wheel' ? ph : b) - 2 * m - 40, sw, 40);
    if (this.root.hidden) boxes.length = 0;
    this.version = (this.version || 0) + 1;
  }

  /** The jeep's speed on the dial, in whole km/h; written only when it changes. */
  speed(kmh) {
    const v = Math.round(Math.abs(kmh));
    if (v === this.shownSpeed) return;
    this.shownSpeed = v;
    this.speedo.textContent = `${v} km/h`;
  }

  angleAt(e) {
    const r = this.wheel.getBoundingClientRect();
    return Math.atan2(e.clientY - (r.top + r.height / 2), e.clientX - (r.left + r.width / 2)) * 180 / Math.PI;
  }

  key(e, down) {
    const k = { ArrowUp: 'up', KeyW: 'up', ArrowDown: 'down', KeyS: 'down', ArrowLeft: 'left', KeyA: 'left',
      ArrowRight: 'right', KeyD: 'right', Space: 'brake' }[e.code];
    if (!k) return;
    e.preventDefault();
    if (down) this.keys.add(k); else this.keys.delete(k);
    this.update();
  }

  release() {
    Object.assign(this.touch, { gas: false, brake: false, left: false, right: false, wheel: 0 });
    this.update();
  }

  /** Shows the controls of layout ("wheel", "buttons") or none (null) for this frame. */
  show(layout) {
    if (layout === this.layout) return;
    this.layout = layout;
    this.root.hidden = !layout;
    const wheel = layout === 'wheel';
    this.wheel.hidden = !wheel;
    this.pads.gas.hidden = !wheel; this.pads.brake.hidden = !wheel;
    for (const n of ['left', 'right', 'gas2', 'brake2']) this.pads[n].hidden = layout !== 'buttons';
    if (!layout) this.release();
    this.layoutElements();
  }

  update() {
    const t = this.touch, k = this.keys;
    let steer = this.layout === 'wheel' ? t.wheel : (t.right ? 1 : 0) - (t.left ? 1 : 0);
    steer += (k.has('right') ? 1 : 0) - (k.has('left') ? 1 : 0);
    steer = Math.max(-1, Math.min(1, steer));
    const throttle = (t.gas || k.has('up') ? 1 : 0) - (k.has('down') ? 1 : 0);
    const brake = t.brake || k.has('brake') ? 1 : 0;
    this.wheel.style.transform = `rotate(${t.wheel * MAX_WHEEL_DEG}deg)`;
    for (const el of Object.values(this.pads)) el.classList.toggle('on', !!t[el.dataset.role]);
    const key = `${throttle},${steer},${brake}`;
    if (key === this.last) return;
    this.last = key;
    this.onInput(throttle, steer, brake);
  }
}
