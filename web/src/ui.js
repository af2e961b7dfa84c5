// The scene's widgets as HTML: buttons, texts, images, sliders and the panels around
// them, placed by their positions on a reference screen and drawn generically, so any
// scene's menus appear without code of their own. Taps go back to the game by the
// button's object path.

// Positions are reference-screen units from the centre; this many units reach from the
// centre to the top and bottom edges, and across as far as the screen's short side
// allows: in landscape the driving controls get the free strips beside the layout, in
// portrait the layout spreads over the height so that stacked buttons do not overlap.
import { declutter, nearestFree } from './declutter.js';
import { ICONS, LABELS, SKIP, ENGINE, COUNT, MESSAGE_S, countLine, PANEL_TITLES, RANGE_BUTTONS } from './hud_words.js';

const HALF = 540;
const EDGE = 44;  // px kept free at the edges so that large buttons stay on screen
// On a tall screen a panel's rows spread at most this much more than its columns: a card
// stays one card between the banners.
const PANEL_SPREAD = 1.6;
const BANNER_AT = [0, 300];  // where a message without a place of its own shows
const CARD_PAD = 12;  // px a panel's backdrop reaches past its widgets
const CARD_EDGE = 4;  // px a card widened to the screen's middle keeps from its edges
// The checkpoint count: the objective's second line, at the objective's place and moved
// under it by as much as the two take (measured when the screen is arranged), with it
// wherever the objective has to give way.
const COUNT_AT = [0, 480], COUNT_GAP = 4;
const TITLE_PX = 40;  // room a card's own title takes above its widgets
// The least room (a share of the screen's side) beside a menu's card worth framing a shot in.
const SHOT_ROOM = 0.15;

/** A readable label from an object name: "EngineSatrtButton" -> "Engine Satrt",
 *  "Button4x4Low" -> "4x4 Low" (an x between digits stays with them). */
export function labelOf(name) {
  const n = name.replace(/Button|Btn/g, ' ').replace(/\d+$/, '').replace(/[_-]+/g, ' ').replace(/([a-z])([A-Z])/g, '$1 $2').replace(/([a-wyz])(\d)/g, '$1 $2').replace(/(\d)([A-Z])/g, '$1 $2').trim();
  return n ? n[0].toUpperCase() + n.substring(1) : name;
}

function css(c) {
  return `rgba(${Math.round(c[0] * 255)},${Math.round(c[1] * 255)},${Math.round(c[2] * 255)},${c[3]})`;
}

export class Widgets {
  constructor(root, onTap) {
    this.root = root;
    this.onTap = onTap;
    this.els = new Map();     // id -> element
    this.panels = new Map();  // id -> backdrop element
    this.load = -1;
    this.countBelow = 0;  // px the checkpoint count lies under the objective's place
    // Where a scene's shot behind the menus has its middle, px from the screen's (shared
    // with the world's view).
    this.shotShift = { x: 0, y: 0 };
    this.ads = root.querySelector('#ads');  // the banners' layer, stacked among the widgets
    this.messageAt = new Map();  // a world message's id -> game time it came up
    // Under a card that covers the game: dims what lies behind and takes its taps.
    this.shade = document.createElement('div');
    this.shade.className = 'w-shade';
    this.shade.hidden = true;
    root.appendChild(this.shade);
  }

  place(el, xy, inPanel, below = 0) {
    const w = this.root.clientWidth, h = this.root.clientHeight;
    const kx = Math.min(w, h) / 2 / HALF, ky = inPanel ? Math.min(h / 2 / HALF, kx * PANEL_SPREAD) : h / 2 / HALF;
    const x = Math.min(Math.max(w / 2 + xy[0] * kx, EDGE), w - EDGE);
    // below: px under the place, once that is kept on the screen (the count under its objective).
    const y = Math.min(Math.max(h / 2 - xy[1] * ky, EDGE), h - EDGE) + below;
    // Where the last layout pass moved it to keep it clear of its neighbours.
    el.bx = x; el.by = y;
    const ax = x + (el.dx || 0), ay = y + (el.dy || 0);
    const left = `${ax}px`, top = `${ay}px`;
    if (el.style.left !== left) el.style.left = left;
    if (el.style.top !== top) el.style.top = top;
    return [ax, ay];
  }

  make(u) {
    let el;
    if (u.button !== undefined) {
      el = document.createElement('button');
      el.className = 'w w-button';
      const icon = ICONS[u.name];
      el.textContent = icon ? '' : LABELS[u.name] || labelOf(u.name);
      el.setAttribute('aria-label', icon ? icon.label : el.textContent);
      if (icon) el.classList.add('icon', `icon-${icon.icon}`);
      el.addEventListener('click', (e) => {
        e.stopPropagation();
        if (RANGE_BUTTONS[u.name]) this.range = RANGE_BUTTONS[u.name];
        this.onTap(el.dataset.path);
      });
    } else if (u.value !== undefined) {
      el = document.createElement('div');
      el.className = 'w w-slider';
      el.appendChild(document.createElement('div'));
    } else if (u.color !== undefined) {
      el = document.createElement('div');
      // An image with no place of its own covers the screen: a backdrop or the fade.
      // A placed image is a shape (a knob, an indicator, a lock) captioned only by its
      // own text, if it has one.
      el.className = u.hasRect ? 'w w-image' : 'w w-overlay';
    } else {
      el = document.createElement('div');
      el.className = u.hasRect ? 'w w-text' : 'w w-text w-banner-text';
    }
    el.dataset.name = u.name;
    el.dataset.path = u.path;
    this.root.appendChild(el);
    return el;
  }

  /** Writes a button's caption: "1\nRiver" shows the number large over the name. */
  caption(el, text) {
    if (el.dataset.text === text) return;
    el.dataset.text = text;
    if (el.tagName === 'BUTTON' && !el.classList.contains('lock')) el.setAttribute('aria-label', text.replace('\n', ' '));
    if (el.classList.contains('w-image')) el.classList.toggle('captioned', !!text);
    const nl = text.indexOf('\n');
    if (nl < 0 || el.tagName !== 'BUTTON') { el.textContent = text; return; }
    el.textContent = '';
    const big = document.createElement('b'), small = document.createElement('small');
    big.textContent = text.substring(0, nl);
    small.textContent = text.substring(nl + 1);
    el.append(big, small);
    el.classList.add('two-line');
  }

  draw(view, obstacles) {
    // Buttons grow with the reference screen's height, so stacked ones keep apart.
    const unit = `${(this.root.clientHeight / 2 / HALF).toFixed(3)}px`;
    if (unit !== this.unit) {
      this.unit = unit;
      this.root.style.setProperty('--unit', unit);
      // Across, a reference unit reaches as far as the short side allows.
      this.root.style.setProperty('--ux', `${(Math.min(this.root.clientWidth, this.root.clientHeight) / 2 / HALF).toFixed(3)}px`);
    }
    if (view.load !== this.load) {
      for (const el of this.els.values()) el.remove();
      for (const el of this.panels.values()) el.remove();
      this.els.clear(); this.panels.clear();
      this.load = view.load;
      this.sig = 0;
      this.range = null;  // a level starts in the high range
    }
    const seen = this.seen || (this.seen = new Set());
    seen.clear();
    // A panel over a level (pause, win) is what the player looks at: the level's own
    // messages wait under it, and nothing else of the screen shows or answers beside it.
    // (A level is a scene with ground of its own; the menus' panels take turns on theirs.)
    const tops = this.tops || (this.tops = new Set());
    tops.clear();
    if (view.terrain) for (const p of view.panels) if (p.top) tops.add(p.id);
    const modal = tops.size > 0;
    // While an opening runs its skip button is the only control; once the engine runs its
    // button has done its work.
    let cutscene = false, gates = 0;
    for (const u of view.ui) if (u.button && SKIP.test(u.name)) cutscene = true;
    for (const o of view.objs) if (o.mesh === 'gate') ++gates;
    const engineOn = !!(view.jeep && view.jeep.engine);
    // A message of the world ("Checkpoint!") shows as a banner for a moment, the newest only.
    let newest = null, newestAt = -Infinity;
    for (const u of view.ui) {
      if (u.hasRect || u.color !== undefined || u.path.startsWith('Canvas/')) continue;
      let at = this.messageAt.get(u.id);
      if (at === undefined) { at = view.t; this.messageAt.set(u.id, at); }
      if (at >= newestAt) { newestAt = at; newest = u.id; }
    }
    // Widgets stack in scene order, later ones on top, as the game's own canvas draws
    // them: the fade covers the screen, a lock covers its level's button.
    let k = 0;
    // Banners go over the screen-filling backdrops the scene opens with, under the
    // driving controls (z 2) and every other widget.
    let adsZ = 1, leading = true;
    // What the layout depends on; the crowded screen is sorted out again when it changes.
    let sig = (this.root.clientWidth * 7919 + this.root.clientHeight) | 0;
    for (const o of obstacles) sig = (sig * 31 + Math.round(o.l + o.t * 3 + o.r * 5 + o.b * 7)) | 0;
    for (const u of view.ui) {
      seen.add(u.id);
      const z = String(2 * ++k + 1);
      const overlay = u.color !== undefined && !u.hasRect;
      if (leading && overlay) adsZ = 2 * k + 2; else leading = false;
      let el = this.els.get(u.id);
      if (!el) {
        el = this.make(u);
        this.els.set(u.id, el);
        // Which card it belongs to, by the panel's name (for a test to tell).
        for (const p of view.panels) if (p.id === u.panel) el.dataset.panel = p.name;
      }
      const banner = !u.hasRect && u.color === undefined;
      let hide = false;
      if (overlay) hide = false;
      else if (modal) hide = banner || !tops.has(u.panel);
      else if (cutscene && !SKIP.test(u.name) && (u.button !== undefined || u.color !== undefined || u.name === COUNT)) hide = true;
      if (u.name === ENGINE && engineOn) hide = true;
      const message = banner && !u.path.startsWith('Canvas/');
      if (message) {
        const at = this.messageAt.get(u.id);
        if (u.id !== newest || view.t - at > MESSAGE_S) hide = true;
        else if (el.shownAt !== at) {
          // Each time it comes up it fades in and out again.
          el.shownAt = at;
          el.classList.remove('message');
          void el.offsetWidth;
          el.classList.add('message');
        }
      }
      el.hidden = hide;
      if (el.style.zIndex !== z) el.style.zIndex = z;
      if (overlay) {
        const bg = css(u.color);
        if (el.dataset.bg !== bg) {
          el.dataset.bg = bg;
          el.style.background = bg;
          el.style.pointerEvents = u.color[3] > 0.05 ? 'auto' : 'none';
        }
        continue;
      }
      // Messages without a place of their own show high on the screen, clear of the jeep.
      this.place(el, u.name === COUNT ? COUNT_AT : u.hasRect ? u.xy : BANNER_AT, !!u.panel, u.name === COUNT ? this.countBelow : 0);
      const sx = (u.s ? u.s[0] : 1).toFixed(3), sy = (u.s ? u.s[1] : 1).toFixed(3);
      if (el.dataset.sx !== sx || el.dataset.sy !== sy) {
        el.dataset.sx = sx; el.dataset.sy = sy;
        el.style.setProperty('--sx', sx); el.style.setProperty('--sy', sy);
      }
      if (u.button !== undefined) el.disabled = !u.button;
      if (RANGE_BUTTONS[u.name]) {
        const chosen = this.range === RANGE_BUTTONS[u.name];
        if (el.classList.contains('chosen') !== chosen) {
          el.classList.toggle('chosen', chosen);
          el.setAttribute('aria-pressed', String(chosen));
        }
      }
      if (u.text !== undefined) this.caption(el, u.name === COUNT ? countLine(u.text, gates) : u.text);
      if (u.color !== undefined) {
        const bg = css(u.color);
        if (el.dataset.bg !== bg) {
          el.dataset.bg = bg;
          el.style.backgroundColor = bg;
          // Dark writing on a light colour, light on a dark one.
          const lum = 0.3 * u.color[0] + 0.59 * u.color[1] + 0.11 * u.color[2];
          el.style.color = lum > 0.55 ? '#1b1b1b' : '#fff';
          el.classList.add('painted');
        }
      }
      // A painted card that answers nothing is a lock: it shows as one.
      const lock = u.button === false && u.color !== undefined;
      if (lock !== el.classList.contains('lock')) {
        el.classList.toggle('lock', lock);
        el.setAttribute('aria-label', lock ? 'Locked' : el.textContent.replace('\n', ' '));
      }
      if (u.value !== undefined) el.firstChild.style.width = `${Math.round(u.value * 100)}%`;
      sig = (sig * 31 + k) | 0;
      sig = (sig * 31 + Math.round(Number(sx) * 100 + Number(sy) * 1000)) | 0;
      sig = (sig * 31 + (el.hidden ? 1 : 2) + (u.text ? u.text.length * 3 : 0)) | 0;
    }
    for (const [id, el] of this.els) if (!seen.has(id)) el.hidden = true;
    for (const id of this.messageAt.keys()) if (!seen.has(id)) this.messageAt.delete(id);
    if (this.ads && this.ads.style.zIndex !== String(adsZ)) this.ads.style.zIndex = String(adsZ);
    if (sig !== this.sig) { this.sig = sig; this.arrange(view, obstacles); }
    this.drawPanels(view, tops);
  }

  // The crowded places sorted out: widgets at one place (a lock over its level) move
  // together, buttons and texts give way, plain shapes stay and are given way to. A panel's
  // shapes (a switch's track, a lamp) belong to its card and move with it.
  arrange(view, obstacles) {
    const R = this.root.getBoundingClientRect();
    this.measureCount(view);
    const groups = new Map();  // place -> {l, t, r, b, els}
    const fixed = obstacles.slice();
    const shapes = [];         // a panel's plain shapes: {l, t, r, b, el, panel}
    for (const u of view.ui) {
      const el = this.els.get(u.id);
      if (!el || el.hidden || (u.color !== undefined && !u.hasRect)) continue;
      const movable = u.button !== undefined || (u.text && u.color === undefined);
      if (!movable && u.color === undefined) continue;  // an empty text
      const r = el.getBoundingClientRect();
      const dx = el.dx || 0, dy = el.dy || 0;
      const box = { l: r.left - R.left - dx, t: r.top - R.top - dy, r: r.right - R.left - dx, b: r.bottom - R.top - dy };
      if (!movable) {
        if (r.width <= 0) continue;
        if (u.panel) shapes.push({ ...box, el, panel: u.panel });
        else fixed.push({ l: box.l + dx, t: box.t + dy, r: box.r + dx, b: box.b + dy });
        continue;
      }
      // The checkpoint count moves with the objective it is the second line of.
      const at = u.name === COUNT ? COUNT_AT : u.xy;
      const key = u.hasRect || u.name === COUNT ? `${u.panel}:${Math.round(at[0])}:${Math.round(at[1])}` : u.id;
      const g = groups.get(key);
      // A panel's widgets keep its card's edge on the screen.
      if (!g) { groups.set(key, { ...box, els: [el], panel: u.panel, m: u.panel ? CARD_PAD + 2 : undefined }); continue; }
      g.l = Math.min(g.l, box.l); g.t = Math.min(g.t, box.t); g.r = Math.max(g.r, box.r); g.b = Math.max(g.b, box.b);
      g.els.push(el);
    }
    const boxes = [...groups.values()];
    const W = this.root.clientWidth, H = this.root.clientHeight;
    // A panel first moves as one card (its backdrop's edge included) out from under the
    // banners, then its widgets sort themselves out.
    const cards = new Map();
    const cardOf = (panel) => {
      let c = cards.get(panel);
      if (!c) cards.set(panel, c = { l: Infinity, t: Infinity, r: -Infinity, b: -Infinity, of: [], shapes: [] });
      return c;
    };
    const grow = (c, g) => { c.l = Math.min(c.l, g.l); c.t = Math.min(c.t, g.t); c.r = Math.max(c.r, g.r); c.b = Math.max(c.b, g.b); };
    for (const g of boxes) if (g.panel) { const c = cardOf(g.panel); grow(c, g); c.of.push(g); }
    for (const s of shapes) { const c = cardOf(s.panel); grow(c, s); c.shapes.push(s); }
    const cardList = [...cards.values()];
    const widen = this.cardWiden || (this.cardWiden = new Map());
    widen.clear();
    for (const [panel, c] of cards) {
      c.l -= CARD_PAD; c.t -= CARD_PAD; c.r += CARD_PAD; c.b += CARD_PAD;
      c.l0 = c.l; c.t0 = c.t;
      // A card that takes the screen (a menu, the settings, pause) reaches as far to each
      // side of the screen's middle, whatever its columns lean to: it sits in the middle
      // with its widgets where the scene put them, or as near as the screen's edge lets
      // them stay; then it moves out from under the banners.
      if (c.r - c.l <= W - 2 * CARD_EDGE && view.panels.some((p) => p.id === panel && p.top)) {
        const h = Math.min(Math.max(W / 2 - c.l, c.r - W / 2), W / 2 - CARD_EDGE);
        const d = Math.max(0, W / 2 - h - c.l) - Math.max(0, c.r - (W / 2 + h));
        c.l += d; c.r += d;
        widen.set(panel, [c.l - (W / 2 - h), W / 2 + h - c.r]);
        // The widening is no move of the widgets; the step d is.
        c.l0 = W / 2 - h - d;
        c.l = W / 2 - h; c.r = W / 2 + h;
      }
      c.dx = 0; c.dy = 0;
      nearestFree(c, fixed, W, H);
      c.dx = c.l - c.l0; c.dy = c.t - c.t0;
      for (const g of c.of) { g.l += c.dx; g.r += c.dx; g.t += c.dy; g.b += c.dy; }
      for (const s of c.shapes) {
        s.el.dx = c.dx; s.el.dy = c.dy;
        s.el.style.left = `${s.el.bx + c.dx}px`;
        s.el.style.top = `${s.el.by + c.dy}px`;
        fixed.push({ l: s.l + c.dx, t: s.t + c.dy, r: s.r + c.dx, b: s.b + c.dy });
      }
    }
    declutter(boxes, fixed, W, H);
    for (const c of cardList) for (const g of c.of) { g.dx += c.dx; g.dy += c.dy; }
    for (const g of boxes) {
      for (const el of g.els) {
        el.dx = g.dx; el.dy = g.dy;
        el.style.left = `${el.bx + g.dx}px`;
        el.style.top = `${el.by + g.dy}px`;
      }
    }
  }

  // A backdrop behind each shown panel's widgets, so a menu reads as one card. A panel of
  // captioned shapes only (the 4x4 range's lamps) is an indicator: it gets no card.
  drawPanels(view, tops) {
    const R = this.root.getBoundingClientRect();
    const bounds = new Map();  // panel id -> [x0, y0, x1, y1]
    const order = new Map();   // panel id -> stacking order of its first widget
    const cardFor = this.cardFor || (this.cardFor = new Set());
    cardFor.clear();
    let k = 0;
    for (const u of view.ui) {
      ++k;
      if (!u.panel) continue;
      const el = this.els.get(u.id);
      if (!el || el.hidden) continue;
      if (!order.has(u.panel)) order.set(u.panel, 2 * k);
      if (u.button !== undefined || u.color === undefined) cardFor.add(u.panel);
      const r = el.getBoundingClientRect();
      const b = bounds.get(u.panel) || [Infinity, Infinity, -Infinity, -Infinity];
      bounds.set(u.panel, [Math.min(b[0], r.left - R.left), Math.min(b[1], r.top - R.top),
        Math.max(b[2], r.right - R.left), Math.max(b[3], r.bottom - R.top)]);
    }
    const shownPanels = new Set();
    let shadeZ = 0, shadeUnder = null;
    let mid = null;  // the menu's card over the screen's middle, where one is
    for (const p of view.panels) {
      const b = bounds.get(p.id);
      if (!b || !cardFor.has(p.id)) continue;
      shownPanels.add(p.id);
      let el = this.panels.get(p.id);
      if (!el) {
        el = document.createElement('div');
        el.className = 'w-panel';
        el.dataset.name = p.name;
        if (PANEL_TITLES[p.name]) {
          const title = document.createElement('div');
          title.className = 'w-panel-title';
          title.setAttribute('role', 'heading');
          title.setAttribute('aria-level', '2');
          title.textContent = PANEL_TITLES[p.name];
          el.appendChild(title);
        }
        this.root.prepend(el);
        this.panels.set(p.id, el);
      }
      el.hidden = false;
      if (el.classList.contains('top') !== tops.has(p.id)) el.classList.toggle('top', tops.has(p.id));
      if (el.classList.contains('whole') !== p.top) el.classList.toggle('whole', p.top);
      const z = order.get(p.id);
      if (el.style.zIndex !== String(z)) el.style.zIndex = String(z);
      if (tops.has(p.id) && z > shadeZ) { shadeZ = z; shadeUnder = el; }
      // The card reaches a little past its widgets (and over its own title), never past
      // the screen's edges.
      const pad = CARD_PAD, W = this.root.clientWidth, H = this.root.clientHeight;
      const top = PANEL_TITLES[p.name] ? TITLE_PX : 0;
      const wide = this.cardWiden && this.cardWiden.get(p.id);
      const b0 = b[0] - (wide ? wide[0] : 0), b2 = b[2] + (wide ? wide[1] : 0);
      const l = Math.max(b0 - pad, 0), t = Math.max(b[1] - pad - top, 0), r = Math.min(b2 + pad, W), btm = Math.min(b[3] + pad, H);
      // Cut by the screen's edge: its widgets crowd it (a test looks for this).
      const clipped = b[0] - pad < 0 || t !== b[1] - pad - top || b[2] + pad > W || btm !== b[3] + pad;
      if ((el.dataset.clipped === '1') !== clipped) el.dataset.clipped = clipped ? '1' : '';
      el.style.left = `${l}px`; el.style.top = `${t}px`;
      el.style.width = `${r - l}px`; el.style.height = `${btm - t}px`;
      if (!view.terrain && p.top && l <= W / 2 && r >= W / 2 && t <= H / 2 && btm >= H / 2) mid = mid || { l, t, r, b: btm };
    }
    this.frameShot(mid);
    for (const [id, el] of this.panels) if (!shownPanels.has(id)) el.hidden = true;
    // The shade lies just under the top card: at its stacking level, before it.
    this.shade.hidden = !shadeUnder;
    if (shadeUnder) {
      if (this.shade.style.zIndex !== String(shadeZ)) this.shade.style.zIndex = String(shadeZ);
      if (this.shade.nextSibling !== shadeUnder) this.root.insertBefore(this.shade, shadeUnder);
    }
  }

  // How far under the objective's place the checkpoint count goes: half of each of the two
  // lines' heights and a gap (the objective may wrap onto two or three lines).
  measureCount(view) {
    let objective = null, count = null;
    for (const u of view.ui) {
      if (u.name === COUNT) count = this.els.get(u.id);
      else if (u.hasRect && u.text && u.xy[0] === COUNT_AT[0] && u.xy[1] === COUNT_AT[1]) objective = this.els.get(u.id);
    }
    if (!objective || !count || objective.hidden || count.hidden) return;
    const below = Math.round(objective.offsetHeight / 2 + count.offsetHeight / 2 + COUNT_GAP);
    if (below === this.countBelow) return;
    this.countBelow = below;
    // Where it lies now, for the arranging that follows.
    this.place(count, COUNT_AT, false, below);
  }

  // A menu's card over the middle of the screen would hide the subject of the scene's shot
  // behind it: the shot's middle moves into the open country beside the card, to the wider
  // side on a screen held sideways, below it on one held upright. card: {l, t, r, b} or null.
  frameShot(card) {
    const W = this.root.clientWidth, H = this.root.clientHeight;
    let x = 0, y = 0;
    if (card && W >= H) {
      const left = card.l, right = W - card.r;
      if (Math.max(left, right) >= SHOT_ROOM * W) x = left > right ? left / 2 - W / 2 : (card.r + W) / 2 - W / 2;
    } else if (card && H - card.b >= SHOT_ROOM * H) y = (card.b + H) / 2 - H / 2;
    this.shotShift.x = Math.round(x);
    this.shotShift.y = Math.round(y);
  }
}
