// Steady pseudo-random numbers for what the view scatters (particles' arcs, raindrops):
// the same value for the same input every frame.

/** 0 to 1 from any number. */
export function rand(x) {
  const s = Math.sin(x * 12.9898 + 78.233) * 43758.5453;
  return s - Math.floor(s);
}

/** 0 to 999 from a text (an object's id). */
export function hash(text) {
  let h = 0;
  for (let i = 0; i < text.length; ++i) h = (h * 31 + text.charCodeAt(i)) | 0;
  return Math.abs(h) % 1000;
}
