// The scene's widgets as HTML: buttons, texts, images, sliders and the panels around
// them, placed by their positions on a reference screen and drawn generically, so any
// scene's menus appear without code of their own. Taps go back to the game by the
// button's object path.

// Positions are reference-screen units from the centre; this many units reach from the
// centre to the top and bottom edges, and across as far as the screen's short side
// allows: in landscape the driving controls get the free strips beside the layout, in
// portrait the layout spreads over the height so that stacked buttons do not overlap.
const HALF = 540;
const EDGE = 44;  // px kept free at the edges so that large buttons stay on screen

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
    this.ads = root.querySelector('#ads');  // the banners' layer, stacked among the widgets
  }

  place(el, xy) {
    const w = this.root.clientWidth, h = this.root.clientHeight;
    const kx = Math.min(w, h) / 2 / HALF, ky = h / 2 / HALF;
    const x = Math.min(Math.max(w / 2 + xy[0] * kx, EDGE), w - EDGE);
    const y = Math.min(Math.max(h / 2 - xy[1] * ky, EDGE), h - EDGE);
    el.style.left = `${x}px`;
    el.style.top = `${y}px`;
    return [x, y];
  }

  make(u) {
    let el;
    if (u.button !== undefined) {
      el = document.createElement('button');
      el.className = 'w w-button';
      el.textContent = labelOf(u.name);
      el.addEventListener('click', (e) => { e.stopPropagation(); this.onTap(el.dataset.path); });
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

  draw(view) {
    // Buttons grow with the reference screen's height, so stacked ones keep apart.
    const unit = `${(this.root.clientHeight / 2 / HALF).toFixed(3)}px`;
    if (unit !== this.unit) { this.unit = unit; this.root.style.setProperty('--unit', unit); }
    if (view.load !== this.load) {
      for (const el of this.els.values()) el.remove();
      for (const el of this.panels.values()) el.remove();
      this.els.clear(); this.panels.clear();
      this.load = view.load;
    }
    const seen = new Set();
    const bounds = new Map();  // panel id -> [x0, y0, x1, y1]
    const order = new Map();   // panel id -> stacking order of its first widget
    // Widgets stack in scene order, later ones on top, as the game's own canvas draws
    // them: the fade covers the screen, a lock covers its level's button.
    const R = this.root.getBoundingClientRect();
    let k = 0;
    // Banners go over the screen-filling backdrops the scene opens with, under the
    // driving controls (z 2) and every other widget.
    let adsZ = 1, leading = true;
    for (const u of view.ui) {
      seen.add(u.id);
      const z = String(2 * ++k + 1);
      const overlay = u.color !== undefined && !u.hasRect;
      if (leading && overlay) adsZ = 2 * k + 2; else leading = false;
      let el = this.els.get(u.id);
      if (!el) { el = this.make(u); this.els.set(u.id, el); }
      el.hidden = false;
      if (el.style.zIndex !== z) el.style.zIndex = z;
      if (u.color !== undefined && !u.hasRect) {
        el.style.background = css(u.color);
        el.style.pointerEvents = u.color[3] > 0.05 ? 'auto' : 'none';
        continue;
      }
      const [x, y] = this.place(el, u.hasRect ? u.xy : [0, 120]);
      const sx = (u.s ? u.s[0] : 1).toFixed(3), sy = (u.s ? u.s[1] : 1).toFixed(3);
      if (el.dataset.sx !== sx || el.dataset.sy !== sy) {
        el.dataset.sx = sx; el.dataset.sy = sy;
        el.style.setProperty('--sx', sx); el.style.setProperty('--sy', sy);
      }
      if (u.button !== undefined) el.disabled = !u.button;
      if (u.text !== undefined && el.textContent !== u.text) el.textContent = u.text;
      if (u.color !== undefined) {
        const bg = css(u.color);
        if (el.dataset.bg !== bg) {
          el.dataset.bg = bg;
          el.style.background = bg;
          // Dark writing on a light colour, light on a dark one.
          const lum = 0.3 * u.color[0] + 0.59 * u.color[1] + 0.11 * u.color[2];
          el.style.color = lum > 0.55 ? '#1b1b1b' : '#fff';
          el.classList.add('painted');
        }
      }
      if (u.value !== undefined) el.firstChild.style.width = `${Math.round(u.value * 100)}%`;
      if (u.panel) {
        if (!order.has(u.panel)) order.set(u.panel, 2 * k);
        const r = el.getBoundingClientRect();
        const b = bounds.get(u.panel) || [Infinity, Infinity, -Infinity, -Infinity];
        bounds.set(u.panel, [Math.min(b[0], r.left - R.left), Math.min(b[1], r.top - R.top),
          Math.max(b[2], r.right - R.left), Math.max(b[3], r.bottom - R.top)]);
      }
    }
    for (const [id, el] of this.els) if (!seen.has(id)) el.hidden = true;
    if (this.ads && this.ads.style.zIndex !== String(adsZ)) this.ads.style.zIndex = String(adsZ);

    // A backdrop behind each shown panel's widgets, so a menu reads as one card.
    const shownPanels = new Set();
    for (const p of view.panels) {
      const b = bounds.get(p.id);
      if (!b) continue;
      shownPanels.add(p.id);
      let el = this.panels.get(p.id);
      if (!el) {
        el = document.createElement('div');
        el.className = 'w-panel';
        el.dataset.name = p.name;
        this.root.prepend(el);
        this.panels.set(p.id, el);
      }
      el.hidden = false;
      const z = String(order.get(p.id));
      if (el.style.zIndex !== z) el.style.zIndex = z;
      const pad = 18;
      el.style.left = `${b[0] - pad}px`; el.style.top = `${b[1] - pad}px`;
      el.style.width = `${b[2] - b[0] + 2 * pad}px`; el.style.height = `${b[3] - b[1] + 2 * pad}px`;
    }
    for (const [id, el] of this.panels) if (!shownPanels.has(id)) el.hidden = true;
  }
}

/** House-ad placeholders for the three banner places and the interstitial. */
export class AdsView {
  constructor(root) {
    this.root = root;
    this.banners = {};
    for (const [key, text] of [['topRight', 'Trailbound Tours — house ad'], ['topLeft', 'Mud season sale — house ad'],
      ['rect', 'Ten levels of mud, water and stone. Tell a friend! — house ad']]) {
      const el = document.createElement('div');
      el.className = `ad ad-${key}`;
      el.dataset.ad = key;
      el.textContent = text;
      el.hidden = true;
      root.appendChild(el);
      this.banners[key] = el;
    }
    this.seen = null;
    this.inter = null;
  }

  draw(ads) {
    for (const key of ['topRight', 'topLeft', 'rect']) this.banners[key].hidden = !ads[key];
    if (this.seen === null) this.seen = ads.interstitials;
    if (ads.interstitials > this.seen) {
      this.seen = ads.interstitials;
      this.showInterstitial();
    }
  }

  showInterstitial() {
    if (this.inter) return;
    const el = document.createElement('div');
    el.className = 'ad ad-interstitial';
    el.dataset.ad = 'interstitial';
    el.textContent = 'Trailbound — house advertisement';
    const close = document.createElement('button');
    close.textContent = '✕';
    close.setAttribute('aria-label', 'Close');
    const done = () => { el.remove(); this.inter = null; clearTimeout(timer); };
    close.addEventListener('click', (e) => { e.stopPropagation(); done(); });
    el.appendChild(close);
    // The game keeps its own timings: the advertisement closes itself after a while.
    const timer = setTimeout(done, 4000);
    document.body.appendChild(el);
    this.inter = el;
  }
}
