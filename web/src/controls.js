// The player's fingers and keys turned into driving input: the steering wheel with gas
// and brake pedals, or touch buttons (left, right, gas, brake), whichever layout the
// game shows; the keyboard always (arrows or WASD, space brakes). What the input does
// to the jeep is the game's business; this only reports throttle, steer and brake.

const MAX_WHEEL_DEG = 135;  // the wheel's turn for full steer

export class DriveControls {
  constructor(root, onInput) {
    this.root = root;
    this.onInput = onInput;
    this.layout = null;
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
    const pad = (name, cls, text) => {
      const el = document.createElement('div');
      el.className = cls;
      el.dataset.control = name;
      el.textContent = text;
      const on = (v) => (e) => { e.preventDefault(); this.touch[el.dataset.role] = v; this.update(); };
      el.addEventListener('pointerdown', (e) => { el.setPointerCapture(e.pointerId); on(true)(e); });
      el.addEventListener('pointerup', on(false));
      el.addEventListener('pointercancel', on(false));
      this.root.appendChild(el);
      this.pads[name] = el;
      return el;
    };
    pad('gas', 'pedal', 'GAS').dataset.role = 'gas';
    pad('brake', 'pedal', 'BRAKE').dataset.role = 'brake';
    pad('left', 'tbtn', '◀').dataset.role = 'left';
    pad('right', 'tbtn', '▶').dataset.role = 'right';
    pad('gas2', 'tbtn', '▲').dataset.role = 'gas';
    pad('brake2', 'tbtn', '▼').dataset.role = 'brake';
    this.layoutElements();
    window.addEventListener('resize', () => this.layoutElements());
  }

  // Thumb zones: steering bottom left, pedals bottom right, sized to the short side.
  layoutElements() {
    const w = this.root.clientWidth || window.innerWidth, h = this.root.clientHeight || window.innerHeight;
    const u = Math.min(w, h);
    const set = (el, x, y, sw, sh) => Object.assign(el.style, { left: `${x}px`, top: `${y}px`, width: `${sw}px`, height: `${sh}px` });
    const ws = Math.round(u * 0.34), m = Math.round(u * 0.04);
    set(this.wheel, m, h - ws - m, ws, ws);
    const pw = Math.round(u * 0.11), ph = Math.round(u * 0.2);
    set(this.pads.gas, w - pw - m, h - ph - m, pw, ph);
    set(this.pads.brake, w - 2 * pw - 2 * m, h - ph * 0.7 - m, pw, ph * 0.7);
    const b = Math.round(u * 0.16);
    set(this.pads.left, m, h - b - m, b, b);
    set(this.pads.right, 2 * m + b, h - b - m, b, b);
    set(this.pads.gas2, w - b - m, h - b - m, b, b);
    set(this.pads.brake2, w - 2 * b - 2 * m, h - b - m, b, b);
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
