// What a finger meets on the screen as it is now: every control a player can reach, and the
// faults of their layout (overlapping controls, targets under 44 px, text running out of its
// box or off the screen, a control lying under an advertisement, a control without a name,
// a control answering beside a card that covers the game or half under another card, any
// control but the skip while an opening runs, messages piling up, and with opts.jeep a
// widget over the jeep).

/** Runs in the page; returns { controls: [{name, box}], faults: [text] }. */
export function auditInPage(opts = {}) {
  const W = window.innerWidth, H = window.innerHeight;
  const shown = (el) => {
    if (el.closest('[hidden]')) return false;
    const cs = getComputedStyle(el);
    if (cs.visibility === 'hidden' || cs.display === 'none' || Number(cs.opacity) === 0) return false;
    const r = el.getBoundingClientRect();
    return r.width > 0 && r.height > 0;
  };
  const name = (el) => el.getAttribute('aria-label') || el.dataset.name || el.dataset.control || el.dataset.ad || el.textContent.trim();
  const faults = [];
  // A control is live when a tap at its centre lands on it: a level button under its lock is not.
  const live = [];
  for (const el of document.querySelectorAll('button, [role="button"]')) {
    if (!shown(el)) continue;
    const r = el.getBoundingClientRect();
    const cx = Math.min(Math.max(r.left + r.width / 2, 0), W - 1), cy = Math.min(Math.max(r.top + r.height / 2, 0), H - 1);
    const hit = document.elementFromPoint(cx, cy);
    if (getComputedStyle(el).pointerEvents === 'none') continue;
    if (!hit || !(hit === el || el.contains(hit))) {
      // Under a lock, a screen-filling shade or a card on top: out of reach by design. Under
      // another control: a fault.
      const over = hit && hit.closest('button, [role="button"]');
      if (over && !over.classList.contains('lock')) faults.push(`${name(el)} lies under ${name(over)}`);
      // A lock hides all of what it covers.
      if (over && over.classList.contains('lock')) {
        const o = over.getBoundingClientRect();
        if (r.left < o.left - 0.5 || r.top < o.top - 0.5 || r.right > o.right + 0.5 || r.bottom > o.bottom + 0.5) faults.push(`${name(el)} shows past its lock`);
      }
      continue;
    }
    live.push({ el, r, name: name(el) });
  }
  const ads = [...document.querySelectorAll('.ad:not(.ad-interstitial)')].filter(shown).map((el) => ({ name: el.dataset.ad, r: el.getBoundingClientRect() }));
  const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
  for (const c of live) {
    const { r, el } = c;
    if (r.width < 44 - 0.5 || r.height < 44 - 0.5) faults.push(`${c.name} is ${r.width.toFixed(0)}x${r.height.toFixed(0)} px`);
    if (r.left < -0.5 || r.top < -0.5 || r.right > W + 0.5 || r.bottom > H + 0.5) faults.push(`${c.name} lies past the screen's edge`);
    if (el.tagName !== 'BUTTON' && !el.getAttribute('aria-label')) faults.push(`${c.name} has no aria-label`);
    if (!name(el)) faults.push('a control has no name');
    for (const a of ads) if (overlap(r, a.r)) faults.push(`${c.name} lies under the ${a.name} banner`);
  }
  for (let i = 0; i < live.length; ++i) {
    for (let j = i + 1; j < live.length; ++j) {
      if (overlap(live[i].r, live[j].r)) faults.push(`${live[i].name} overlaps ${live[j].name}`);
    }
  }
  // A card that covers the game (pause, win) is the only thing that answers; any other
  // card takes the taps over it, so no control of another lies half under it.
  const cards = [...document.querySelectorAll('.w-panel')].filter(shown).map((el) => ({ el, r: el.getBoundingClientRect() }));
  const top = cards.find((c) => c.el.classList.contains('top'));
  for (const c of live) {
    const own = c.el.dataset.panel;
    if (top && own !== top.el.dataset.name && !c.el.closest('.ad-interstitial')) faults.push(`${c.name} answers beside the ${top.el.dataset.name} card`);
    for (const k of cards) {
      if (k.el.dataset.name === own || !overlap(c.r, k.r)) continue;
      if (Number(getComputedStyle(k.el).zIndex) > Number(getComputedStyle(c.el).zIndex || 0)) continue;  // under the card: out of reach
      faults.push(`${c.name} lies over the ${k.el.dataset.name} card`);
    }
  }
  for (const k of cards) if (k.el.dataset.clipped === '1') faults.push(`the ${k.el.dataset.name} card runs off the screen`);
  // A card that takes the screen sits in its middle side to side, unless a banner stands
  // where it would sit then.
  for (const k of cards) {
    const off = (k.r.left + k.r.right) / 2 - W / 2;
    if (!k.el.classList.contains('whole')) continue;
    if (Math.abs(off) <= Math.max(4, 0.01 * W)) continue;
    const centred = { left: k.r.left - off, right: k.r.right - off, top: k.r.top, bottom: k.r.bottom };
    if (!ads.some((a) => overlap(centred, a.r))) faults.push(`the ${k.el.dataset.name} card is ${off.toFixed(0)} px off the middle`);
  }
  // A dot (a switch's knob, a lamp: a small shape, about as wide as high) sits on a
  // larger control or shape of its own, never floating beside one.
  const shapes = [...document.querySelectorAll('.w-image')].filter((el) => shown(el) && !el.textContent.trim());
  for (const el of shapes) {
    const r = el.getBoundingClientRect();
    if (r.width > 44 || r.height > 44 || r.width > 1.5 * r.height || r.height > 1.5 * r.width) continue;
    const on = [...shapes.map((o) => o.getBoundingClientRect()), ...live.map((c) => c.r)].some((o) => o.width * o.height > 1.2 * r.width * r.height
      && r.left >= o.left - 0.5 && r.right <= o.right + 0.5 && r.top >= o.top - 0.5 && r.bottom <= o.bottom + 0.5);
    if (!on) faults.push(`the dot ${name(el) || 'shape'} floats on its own`);
  }
  // While an opening runs its skip is the only control.
  if (live.some((c) => /^Skip/.test(c.el.dataset.name || ''))) {
    for (const c of live) if (!/^Skip/.test(c.el.dataset.name || '')) faults.push(`${c.name} answers during the opening`);
  }
  // Messages without a place of their own never pile up: one of a kind at a time.
  const lines = [...document.querySelectorAll('.w-banner-text')].filter(shown).map((el) => el.textContent.trim());
  for (const [k, line] of lines.entries()) if (lines.indexOf(line) !== k) faults.push(`the message ${line} shows twice`);
  // Nothing of the screen lies over the jeep (opts.jeep: the screen shows one).
  if (opts.jeep) {
    const j = window.trailbound.jeepOnScreen();
    if (!j || !j.inPicture) faults.push('the jeep is not in the picture');
    else {
      const jr = { left: j.box.l, top: j.box.t, right: j.box.r, bottom: j.box.b };
      const over = [...document.querySelectorAll('.w-button, .w-image, .w-text, .w-panel, .pedal, .tbtn, .wheel, .speedo')].filter(shown);
      for (const el of over) if (overlap(el.getBoundingClientRect(), jr)) faults.push(`${name(el) || el.className} lies over the jeep`);
    }
  }
  // A text (and a captioned lamp) lies clear of every other text and control.
  const texts = [...document.querySelectorAll('.w-text, .w-image')].filter((el) => shown(el) && el.textContent.trim()).map((el) => ({ el, r: el.getBoundingClientRect(), name: name(el) }));
  for (let i = 0; i < texts.length; ++i) {
    for (const o of [...texts.slice(i + 1).filter((t) => !(t.el.classList.contains('w-image') && texts[i].el.classList.contains('w-image'))), ...live]) {
      if (overlap(texts[i].r, o.r)) faults.push(`the text ${texts[i].name} overlaps ${o.name}`);
    }
  }
  // The checkpoint count reads as the objective's second line: just under it.
  const objective = document.querySelector('[data-name="changeTxt"]'), count = document.querySelector('[data-name="countText"]');
  if (objective && count && shown(objective) && shown(count) && objective.textContent.trim()) {
    const o = objective.getBoundingClientRect(), c = count.getBoundingClientRect();
    if (c.top < o.bottom - 0.5 || c.top - o.bottom > c.height) faults.push(`the checkpoint count lies ${(c.top - o.bottom).toFixed(0)} px under the objective`);
  }
  // A symbol button's symbol (the touch buttons' arrows) is drawn large enough to read at
  // a glance: a quarter of its button's short side at least.
  for (const el of document.querySelectorAll('.tbtn')) {
    if (!shown(el)) continue;
    const r = el.getBoundingClientRect(), size = parseFloat(getComputedStyle(el).fontSize);
    if (size < 0.25 * Math.min(r.width, r.height)) faults.push(`the symbol of ${name(el)} is ${size.toFixed(0)} px on a ${Math.min(r.width, r.height).toFixed(0)} px button`);
  }
  // Text: every shown text fits its own box and the screen.
  for (const el of document.querySelectorAll('.w-text, .w-button, .pedal, .tbtn, .hud-text')) {
    if (!shown(el) || !el.textContent.trim()) continue;
    const r = el.getBoundingClientRect();
    if (el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1) faults.push(`the text of ${name(el)} runs out of its box`);
    if (r.left < -0.5 || r.top < -0.5 || r.right > W + 0.5 || r.bottom > H + 0.5) faults.push(`the text of ${name(el)} runs off the screen`);
  }
  return { controls: live.map((c) => ({ name: c.name, box: [c.r.left, c.r.top, c.r.width, c.r.height].map(Math.round) })), faults };
}

export const audit = (page, opts = {}) => page.evaluate(auditInPage, opts);
