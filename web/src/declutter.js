// Keeps the widgets of a screen clear of each other, of the banners and of the driving
// controls on whatever screen the phone has. The scenes place widgets on a reference
// screen; on a short or a narrow phone those places crowd together. Each crowded pair is
// pushed apart along the axis where they overlap least (stacked buttons apart in y, a row
// apart in x), fixed obstacles push alone, and everything stays on the screen.

const GAP = 6;     // px kept between two neighbours
const MARGIN = 4;  // px kept from the screen's edges
const ROUNDS = 80;

// Moves box a clear of the fixed box o: the shortest of the four ways out that keeps it on
// the screen (beside a banner across the top there is no room, below it there is).
function avoid(a, o) {
  if (Math.min(a.r, o.r) - Math.max(a.l, o.l) + GAP <= 0.5 || Math.min(a.b, o.b) - Math.max(a.t, o.t) + GAP <= 0.5) return false;
  let best = null, bestLen = Infinity;
  for (const [x, y] of [[o.l - GAP - a.r, 0], [o.r + GAP - a.l, 0], [0, o.t - GAP - a.b], [0, o.b + GAP - a.t]]) {
    const M = a.m ?? MARGIN;
    const fits = a.l + x >= M - 0.5 && a.r + x <= a.W - M + 0.5 && a.t + y >= M - 0.5 && a.b + y <= a.H - M + 0.5;
    const len = Math.abs(x) + Math.abs(y) + (fits ? 0 : 1e6);
    if (len < bestLen) { bestLen = len; best = [x, y]; }
  }
  shift(a, best[0], best[1]);
  return true;
}

// Moves box a (and b, by the other share) so that they no longer overlap. True if moved.
function separate(a, b, share) {
  const ox = Math.min(a.r, b.r) - Math.max(a.l, b.l) + GAP;
  const oy = Math.min(a.b, b.b) - Math.max(a.t, b.t) + GAP;
  if (ox <= 0.5 || oy <= 0.5) return false;
  const MA = a.m ?? MARGIN, MB = b.m ?? MARGIN;
  // A box pinned at an edge cannot give way: its neighbour takes the whole push.
  if (ox <= oy) {
    const d = a.l + a.r < b.l + b.r || (a.l + a.r === b.l + b.r && a.i < b.i) ? -1 : 1;
    let sa = share;
    if (share < 1 && ((d < 0 && a.l <= MA + 0.5) || (d > 0 && a.r >= a.W - MA - 0.5))) sa = 0;
    if (share < 1 && ((d > 0 && b.l <= MB + 0.5) || (d < 0 && b.r >= b.W - MB - 0.5))) sa = 1;
    shift(a, d * ox * sa, 0);
    if (share < 1) shift(b, -d * ox * (1 - sa), 0);
  } else {
    const d = a.t + a.b < b.t + b.b || (a.t + a.b === b.t + b.b && a.i < b.i) ? -1 : 1;
    let sa = share;
    if (share < 1 && ((d < 0 && a.t <= MA + 0.5) || (d > 0 && a.b >= a.H - MA - 0.5))) sa = 0;
    if (share < 1 && ((d > 0 && b.t <= MB + 0.5) || (d < 0 && b.b >= b.H - MB - 0.5))) sa = 1;
    shift(a, 0, d * oy * sa);
    if (share < 1) shift(b, 0, -d * oy * (1 - sa));
  }
  return true;
}

function shift(box, x, y) {
  box.l += x; box.r += x; box.t += y; box.b += y;
  box.dx += x; box.dy += y;
}

function keepOnScreen(box) {
  const w = box.r - box.l, h = box.b - box.t, M = box.m ?? MARGIN;
  const l = Math.min(Math.max(box.l, M), Math.max(box.W - M - w, M));
  const t = Math.min(Math.max(box.t, M), Math.max(box.H - M - h, M));
  shift(box, l - box.l, t - box.t);
}

function clear(l, t, w, h, obstacles) {
  for (const o of obstacles) {
    if (Math.min(l + w, o.r) - Math.max(l, o.l) + GAP > 0.5 && Math.min(t + h, o.b) - Math.max(t, o.t) + GAP > 0.5) return false;
  }
  return true;
}

/** Moves box to the nearest place on the screen where no obstacle lies; true if one was
 *  found (it stays where it is when none is). */
export function nearestFree(box, obstacles, w, h) {
  const bw = box.r - box.l, bh = box.b - box.t;
  if (clear(box.l, box.t, bw, bh, obstacles)) return true;
  const M = box.m ?? MARGIN;
  const xs = [box.l, M, w - M - bw], ys = [box.t, M, h - M - bh];
  for (const o of obstacles) { xs.push(o.r + GAP, o.l - GAP - bw); ys.push(o.b + GAP, o.t - GAP - bh); }
  let best = null, bestD = Infinity;
  for (const x of xs) {
    if (x < M - 0.5 || x + bw > w - M + 0.5) continue;
    for (const y of ys) {
      if (y < M - 0.5 || y + bh > h - M + 0.5) continue;
      const d = Math.abs(x - box.l) + Math.abs(y - box.t);
      if (d < bestD && clear(x, y, bw, bh, obstacles)) { bestD = d; best = [x, y]; }
    }
  }
  if (!best) return false;
  shift(box, best[0] - box.l, best[1] - box.t);
  return true;
}

/**
 * boxes: [{l, t, r, b, m}] movable (m: px kept from the screen's edges, else MARGIN);
 * obstacles: [{l, t, r, b}] fixed. Adds to each movable box
 * dx, dy: how far it moves. w, h: the screen.
 */
export function declutter(boxes, obstacles, w, h) {
  for (let i = 0; i < boxes.length; ++i) {
    const b = boxes[i];
    b.i = i; b.W = w; b.H = h; b.dx = 0; b.dy = 0;
    keepOnScreen(b);
    nearestFree(b, obstacles, w, h);
  }
  for (let round = 0; round < ROUNDS; ++round) {
    let moved = false;
    for (let i = 0; i < boxes.length; ++i) {
      for (let j = i + 1; j < boxes.length; ++j) moved = separate(boxes[i], boxes[j], 0.5) || moved;
    }
    // Obstacles last: what a round leaves is clear of them first of all.
    for (const a of boxes) {
      for (const o of obstacles) moved = avoid(a, o) || moved;
      keepOnScreen(a);
    }
    if (!moved) break;
  }
}
