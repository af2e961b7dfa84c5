// The house advertisements the page draws in the banner places the game shows, and its
// interstitial; where the shown banners lie, for the widgets and controls to keep clear of.

const KEYS = ['topRight', 'topLeft', 'rect'];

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
    let changed = this.boxes === undefined || this.w !== window.innerWidth || this.h !== window.innerHeight;
    for (const key of KEYS) {
      if (this.banners[key].hidden === !ads[key]) continue;
      this.banners[key].hidden = !ads[key];
      changed = true;
    }
    // Where the shown banners lie, for the widgets to keep clear of: read only on a change.
    if (changed) {
      this.w = window.innerWidth; this.h = window.innerHeight;
      this.boxes = [];
      const R = this.root.getBoundingClientRect();
      for (const key of KEYS) {
        if (this.banners[key].hidden) continue;
        const r = this.banners[key].getBoundingClientRect();
        this.boxes.push({ l: r.left - R.left, t: r.top - R.top, r: r.right - R.left, b: r.bottom - R.top });
      }
      this.version = (this.version || 0) + 1;
    }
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
