// The keys of the game's frame view, record by record: what the game writes and the page
// reads. The writer has the same table (app/web/view_keys.h, where each key's meaning is
// written); a test keeps the two equal, key for key and in order. A record is named by
// the key that holds it ("camera" under the view's "camera", "objs" each entry of the
// view's "objs"); a key ending in '?' may be left out.
export const VIEW_KEYS = Object.freeze({
  "view": ["frame", "t", "scene", "load", "level", "sky", "quality", "terrain", "ruts", "layout", "camera",
    "jeep", "ghost", "recording", "replay", "audioPaused", "sounds", "ads", "objs", "particles", "trails",
    "ui", "panels"],
  "camera": ["p", "q", "name", "follow"],
  "jeep": ["p", "fwd", "speed", "engine", "throttle", "steer", "brake", "gear", "revs"],
  "ghost": ["mesh", "p", "q", "s"],
  "replay": ["frame", "frames"],
  "sounds": ["src", "clip", "time", "loop", "key"],
  "ads": ["topRight", "topLeft", "rect", "interstitials"],
  "objs": ["id", "mesh", "p", "q", "s", "c", "e", "size?", "spin?", "steer?"],
  "particles": ["id", "name", "p", "n", "size", "life", "speed"],
  "trails": ["id", "pts"],
  "ui": ["id", "name", "path", "panel", "hasRect", "xy", "s", "button?", "text?", "color?", "value?"],
  "panels": ["id", "name", "top"]
});

const bare = (key) => (key.endsWith('?') ? key.slice(0, -1) : key);

/** The record's keys without the marks: name -> may be left out. */
export function recordKeys(record) {
  return new Map(VIEW_KEYS[record].map((k) => [bare(k), k.endsWith('?')]));
}

/** What in view (or a record of it) the table does not list, or lacks of what it lists:
 *  one line each, with where ("objs[3]: no key 'mesh'"). Empty when the two agree. */
export function checkView(value, record = 'view', where = record) {
  const problems = [];
  if (value === null) return problems;
  if (Array.isArray(value)) {
    value.forEach((v, i) => problems.push(...checkView(v, record, `${where}[${i}]`)));
    return problems;
  }
  const keys = recordKeys(record);
  for (const [key, optional] of keys) {
    if (!optional && !(key in value)) problems.push(`${where}: no key '${key}'`);
  }
  for (const key of Object.keys(value)) {
    if (!keys.has(key)) problems.push(`${where}: key '${key}' is not in the table`);
    else if (VIEW_KEYS[key]) problems.push(...checkView(value[key], key, `${where}.${key}`));
  }
  return problems;
}
