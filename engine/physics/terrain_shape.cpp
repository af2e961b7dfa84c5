#include "engine/physics/terrain_shape.h"

#include <algorithm>
#include <cmath>  // std::sqrt only: correctly rounded in every build

namespace tb {

namespace {

constexpr float bank_width = 3.0f;       // m beside the track
constexpr float bank_height = 0.4f;      // m, the bank's crest above the track
constexpr float hills_rise = 40.0f;      // m from the bank over which the hills grow
constexpr float hills_scale = 90.0f;     // m, size of the largest hills
constexpr float profile_scale = 160.0f;  // m along the route between the profile's rises
constexpr float profile_share = 0.35f;   // of the relief, for the track's own rises
constexpr float zone_feather = 3.0f;     // m inside a zone's edge over which it blends in
constexpr float level_approach = 50.0f;  // m over which the track comes to a held height
constexpr float level_margin = 6.0f;     // m past a ford's ends still at the water
constexpr float story_margin = 30.0f;    // m past a story zone's ends still at the base height
// Out of the fords the track keeps this far above the water, m: a road, not a river bed.
constexpr float dry_clearance = 0.5f;
// Along a ford the road goes down into its channel over this length inside the zone, m:
// about 14 degrees at the steepest for the deepest channel, so nothing is launched off it.
constexpr float ford_ramp = 8.0f;
// Mud's dip comes in the same way along the route, m: a 3 m edge dropped the front wheels
// into the ruts so fast that a jeep arriving at speed flew off them for 0.4 s.
constexpr float mud_ramp = 8.0f;
constexpr float floor_approach = 15.0f;  // m over which the causeway rises over a mud's dip
// The square's edge rises as a rim, closing the world: it grows over this width from the
// border in, m, to this height, m, never on the track or near it. It steepens all the way
// up (50 degrees at the top), so no jeep climbs it or coasts over it.
constexpr float rim_width = 50.0f;
constexpr float rim_height = 30.0f;
constexpr float rim_clear = 12.0f;  // m beyond the track's edge before any rim

// Integer hashing: the same bits on every machine.
std::uint32_t mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// A value from -1 to 1 at an integer lattice point.
float lattice(std::int32_t x, std::int32_t z, std::uint32_t seed) {
  const std::uint32_t h = mix(static_cast<std::uint32_t>(x) * 0x9e3779b1u +
                              static_cast<std::uint32_t>(z) * 0x85ebca77u + seed * 0xc2b2ae3du);
  return static_cast<float>(h >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// floor without the C library (exact either way, but kept out of it all the same).
std::int32_t floor_int(float v) {
  const auto i = static_cast<std::int32_t>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

float absf(float v) { return v < 0.0f ? -v : v; }
float fade(float t) { return t * t * (3.0f - 2.0f * t); }
float clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }

float noise1(float s, std::uint32_t seed) {
  const std::int32_t i = floor_int(s);
  const float t = fade(s - static_cast<float>(i));
  return lerp(lattice(i, 0, seed), lattice(i + 1, 0, seed), t);
}

// 1 well inside [0, half], 0 outside, blending over the feather inside the edge.
float inside(float u, float half, float feather_length = zone_feather) {
  const float feather = std::min(feather_length, half);
  if (u >= half) return 0.0f;
  if (u <= half - feather) return 1.0f;
  return 1.0f - fade((u - (half - feather)) / feather);
}

Surface zone_surface_at(float weight, Surface zone, Surface before) { return weight >= 0.5f ? zone : before; }

}  // namespace

// Four octaves of value noise, -1 to 1, along one row of samples (one z): the lattice
// corners of each octave are hashed once per lattice cell the row crosses, not once per
// sample; the arithmetic of each sample is the same either way.
class HillsRow {
 public:
  HillsRow(float z, std::uint32_t seed, float gain) : seed_(seed) {
    float amplitude = 1.0f;
    float frequency = 1.0f / hills_scale;
    float norm = 0.0f;
    for (Octave& o : octaves_) {
      o.amplitude = amplitude;
      o.frequency = frequency;
      const float fz = z * frequency;
      o.iz = floor_int(fz);
      o.tz = fade(fz - static_cast<float>(o.iz));
      norm += amplitude;
      amplitude *= gain;
      frequency *= 2.0f;
    }
    norm_ = norm;
  }
  float at(float x) {
    float sum = 0.0f;
    std::uint32_t octave_seed = seed_;
    for (Octave& o : octaves_) {
      const float fx = x * o.frequency;
      const std::int32_t ix = floor_int(fx);
      if (!o.known || ix != o.ix) {
        o.ix = ix;
        o.known = true;
        o.a0 = lattice(ix, o.iz, octave_seed);
        o.a1 = lattice(ix + 1, o.iz, octave_seed);
        o.b0 = lattice(ix, o.iz + 1, octave_seed);
        o.b1 = lattice(ix + 1, o.iz + 1, octave_seed);
      }
      const float tx = fade(fx - static_cast<float>(ix));
      sum += o.amplitude * lerp(lerp(o.a0, o.a1, tx), lerp(o.b0, o.b1, tx), o.tz);
      octave_seed += 7919u;
    }
    return sum / norm_;
  }

 private:
  struct Octave {
    float amplitude = 0.0f;
    float frequency = 0.0f;
    std::int32_t iz = 0;
    float tz = 0.0f;
    bool known = false;
    std::int32_t ix = 0;
    float a0 = 0.0f, a1 = 0.0f, b0 = 0.0f, b1 = 0.0f;
  };
  std::uint32_t seed_;
  float norm_ = 1.0f;
  Octave octaves_[4];
};

int terrain_cells(float extent, float cell_size) {
  const float ratio = extent / cell_size;
  if (!(ratio < 1e9f)) return 1 << 30;
  auto k = static_cast<std::int64_t>(ratio);
  if (static_cast<float>(k) * cell_size < extent) ++k;
  return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(k, 1), 1 << 30));
}

TerrainShape::TerrainShape(const TerrainSettings& settings, std::span<const Vec2> route,
                           std::span<const TerrainZone> zones)
    : s_(settings),
      route_(route.begin(), route.end()),
      profile_start_(noise1(0.0f, static_cast<std::uint32_t>(settings.seed) ^ 0x51ed27u)) {
  cumulative_.push_back(0.0f);
  for (std::size_t i = 1; i < route_.size(); ++i) {
    const Vec2 d = route_[i] - route_[i - 1];
    cumulative_.push_back(cumulative_.back() + std::sqrt(d.x * d.x + d.y * d.y));
  }
  for (const TerrainZone& z : zones) {
    float along = 0.0f;
    float across = 0.0f;
    locate(z.centre.x, z.centre.y, along, across);
    if (z.story) {
      levels_.push_back({along, 0.5f * z.length + story_margin, s_.base_height});
      continue;
    }
    const SurfaceKind& kind = surface_kind(z.surface);
    const bool ford = kind.shaping == Shaping::channel && s_.has_water;
    const bool muddy = kind.shaping == Shaping::dip;
    const float ramp = ford ? ford_ramp : (muddy ? mud_ramp : zone_feather);
    zones_.push_back({z.surface, z.shallow, along, 0.5f * z.length, 0.5f * z.width, ramp});
    if (ford) levels_.push_back({along, 0.5f * z.length + level_margin, s_.water_level + dry_clearance});
    // Mud's dip stays out of the water too: the causeway rises over it.
    const float dip = muddy ? kind.depth : 0.0f;
    if (dip > 0.0f && s_.has_water) floors_.push_back({along, 0.5f * z.length, dip});
  }
  const auto marks = static_cast<std::size_t>(route_length()) + 2;
  profile_.reserve(marks);
  for (std::size_t i = 0; i < marks; ++i) profile_.push_back(profile_at(static_cast<float>(i)));
}

void TerrainShape::locate(float x, float z, float& along, float& across) const {
  float best = -1.0f;
  along = 0.0f;
  for (std::size_t i = 0; i + 1 < route_.size(); ++i) {
    const Vec2 a = route_[i];
    const Vec2 ab = route_[i + 1] - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = 0.0f;
    if (len2 > 0.0f) t = clamp01(((x - a.x) * ab.x + (z - a.y) * ab.y) / len2);
    const float px = a.x + ab.x * t - x;
    const float pz = a.y + ab.y * t - z;
    const float d2 = px * px + pz * pz;
    if (best < 0.0f || d2 < best) {
      best = d2;
      along = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * t;
    }
  }
  if (route_.size() == 1) {
    const float px = route_[0].x - x;
    const float pz = route_[0].y - z;
    best = px * px + pz * pz;
  }
  across = std::sqrt(std::max(best, 0.0f));
}

float TerrainShape::profile_at(float along) const {
  const auto seed = static_cast<std::uint32_t>(s_.seed);
  const float k = s_.relief * profile_share;
  float h = s_.base_height + k * (noise1(along / profile_scale, seed ^ 0x51ed27u) - profile_start_);
  // The road comes down to the river and climbs out again on the far side; it runs
  // level through the story's places.
  for (const Level& l : levels_) {
    const float off = absf(along - l.along) - l.half_length;
    h = lerp(h, l.height, 1.0f - fade(clamp01(off / level_approach)));
  }
  // Where the land lies under the water the road runs on a low causeway above it; the
  // fords take it down into their channels.
  if (s_.has_water) {
    float floor = s_.water_level + dry_clearance;
    for (const Level& f : floors_) {
      const float off = absf(along - f.along) - f.half_length;
      floor = std::max(floor, s_.water_level + dry_clearance + f.height * (1.0f - fade(clamp01(off / floor_approach))));
    }
    if (h < floor) h = floor;
  }
  return h;
}

float TerrainShape::track_height(float along) const {
  // Between the metre marks of the profile, a straight line: the same for every sample.
  float t = along < 0.0f ? 0.0f : along;
  const auto last = static_cast<float>(profile_.size() - 1);
  if (!(t < last)) t = last;
  auto i = static_cast<std::size_t>(t);
  if (i + 1 >= profile_.size()) i = profile_.size() - 2;
  return lerp(profile_[i], profile_[i + 1], t - static_cast<float>(i));
}

float TerrainShape::height(float x, float z, int c, int r, float border, HillsRow& hills, Surface& surface) const {
  const auto seed = static_cast<std::uint32_t>(s_.seed);
  float along = 0.0f;
  float across = 0.0f;
  locate(x, z, along, across);
  const float track = track_height(along);
  const float edge = across - 0.5f * s_.track_width;  // metres beyond the track's edge
  float h = track;
  surface = Surface::track;
  if (edge > 0.0f) {
    h += s_.relief * hills.at(x) * fade(clamp01(edge / hills_rise));
    if (edge < bank_width) {
      const float t = edge / bank_width;
      const float crest = 4.0f * t * (1.0f - t);
      h += bank_height * crest * crest;
      surface = Surface::bank;
    } else {
      surface = Surface::grass;
    }
    if (border < rim_width) {
      const float up = 1.0f - border / rim_width;
      h += rim_height * up * up * fade(clamp01((edge - rim_clear) / rim_clear));
    }
  }
  for (const Zone& zone : zones_) {
    const float w = inside(absf(along - zone.along), zone.half_length, zone.ramp) * inside(across, zone.half_width);
    if (w <= 0.0f) continue;
    // Per-sample jitter, one cell apart: ruts and lumps in mud, rocks in a stone field.
    const float jitter = 0.5f + 0.5f * lattice(c, r, seed ^ 0x2f6b1du);
    const SurfaceKind& kind = surface_kind(zone.surface);
    switch (kind.shaping) {
      case Shaping::dip:
        h -= w * (kind.depth - kind.spread + kind.spread * jitter);
        break;
      case Shaping::channel: {
        const float bottom = (s_.has_water ? s_.water_level : track) - (zone.shallow ? kind.shallow_depth : kind.depth);
        h = lerp(h, std::min(h, bottom), w);
        break;
      }
      case Shaping::bumps:
        h += w * kind.depth * jitter * jitter;
        break;
      case Shaping::none:
        break;
    }
    surface = zone_surface_at(w, zone.surface, surface);
  }
  return h;
}

void TerrainShape::generate(TerrainGrid& out) const {
  // The square around the route's bounds, laid so that the route's start is a sample.
  Vec2 lo = route_.front();
  Vec2 hi = route_.front();
  for (const Vec2& p : route_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const float cell = s_.cell_size;
  const int cells = terrain_cells(s_.extent, cell);
  const Vec2 corner = (lo + hi) * 0.5f - Vec2(0.5f * s_.extent);
  const Vec2 start = route_.front();
  const std::int32_t ic = floor_int((start.x - corner.x) / cell) + 1;
  const std::int32_t ir = floor_int((start.y - corner.y) / cell) + 1;
  out.cell = cell;
  out.columns = cells + 2;
  out.rows = cells + 2;
  out.origin = Vec2(start.x - static_cast<float>(ic) * cell, start.y - static_cast<float>(ir) * cell);
  const std::size_t n = static_cast<std::size_t>(out.columns) * static_cast<std::size_t>(out.rows);
  out.heights.assign(n, 0.0f);
  out.surfaces.assign(n, 0);
  const auto seed = static_cast<std::uint32_t>(s_.seed);
  const float gain = 0.3f + 0.4f * clamp01(s_.roughness);
  for (int r = 0; r < out.rows; ++r) {
    const float z = out.origin.y + static_cast<float>(r) * cell;
    HillsRow hills(z, seed, gain);
    for (int c = 0; c < out.columns; ++c) {
      const float x = out.origin.x + static_cast<float>(c) * cell;
      // Samples in from the nearest side of the square, times the cell.
      const int in = std::min(std::min(c, out.columns - 1 - c), std::min(r, out.rows - 1 - r));
      const float border = static_cast<float>(in) * cell;
      Surface surface = Surface::grass;
      const std::size_t i =
          static_cast<std::size_t>(r) * static_cast<std::size_t>(out.columns) + static_cast<std::size_t>(c);
      out.heights[i] = height(x, z, c, r, border, hills, surface);
      out.surfaces[i] = static_cast<std::uint8_t>(surface);
    }
  }
}

}  // namespace tb
