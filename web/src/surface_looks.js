// The ground's looks by surface, from the game's surface table (received with the
// terrain: terrainInfo().surfaces, one record a surface value): its paint, whether a
// fast wheel raises dust on it, the spray the wheels throw up and the tyres' sound.
// A record lacking a look, or a sample whose value the table does not have, is an
// error here, never painted as some other ground.

const isColour = (v) => Number.isInteger(v) && v >= 0 && v <= 0xffffff;
const FIELDS = {
  name: (v) => typeof v === 'string' && v !== '',
  paint: isColour,
  dust: (v) => typeof v === 'boolean',
  spray: isColour,
  sound: (v) => typeof v === 'string',
};

export class SurfaceLooks {
  /** table: the records as received; throws naming the first record without a look. */
  constructor(table) {
    if (!Array.isArray(table) || table.length === 0) throw new Error('the terrain came without its surface table');
    this.kinds = table.map((k, i) => {
      for (const [field, ok] of Object.entries(FIELDS)) {
        if (!k || !ok(k[field])) throw new Error(`surface ${i} (${k && k.name}) has no ${field} the page can use`);
      }
      return { name: k.name, paint: [k.paint >> 16, (k.paint >> 8) & 0xff, k.paint & 0xff], dust: k.dust,
        spray: k.spray ? { color: k.spray } : null, sound: k.sound };
    });
  }

  /** The kind of a sample's value, or null when the table has none. */
  kind(value) { return this.kinds[value] || null; }

  /** The values among samples that the table has no record for, each once, in order. */
  missing(samples) {
    const seen = new Set();
    for (const v of samples) if (v >= this.kinds.length) seen.add(v);
    return [...seen].sort((a, b) => a - b);
  }
}
