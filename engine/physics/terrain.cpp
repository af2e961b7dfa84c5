/*
 * Turns a level's authored settings, route and zones into a grid of heights and surfaces, and
 * answers queries about it. As the scene loads, describe binds the fields and check refuses
 * settings beyond the limits. The first time the object goes live, on_live_changed runs build,
 * which collects the zones, generates grid_, hands it to the ruts and stands the group's objects
 * on it. Height and surface queries read grid_, whose heights digging changes in place, while
 * track_height and locate ask shape_. live_terrain finds the current terrain through the world's
 * TerrainRegistry.
 */
#include "engine/physics/terrain.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/ground_placement.h"
#include "engine/physics/ground_tags.h"

namespace tb {

namespace {

// Far below -10000, the lowest waterLevel check accepts, yet finite, so arithmetic on it stays
// ordinary.
constexpr float no_water = -1e9f;

// The zones below o that shape the ground: a tag the game lists and a box trigger.
void collect_zones(const SceneObject& o, const GroundTags& tags, std::vector<TerrainZone>& out) {
  for (const SceneObject* c : o.children()) {
    const Collider* box = c->find<Collider>();
    const GroundTag* tag = tags.find(c->tag());
    if (box != nullptr && box->trigger() && box->shape() == ColliderShape::box && tag != nullptr) {
      const Vec3 p = c->world_position();
      const Vec3 scale = c->world_scale();
      // A story zone is laid as track, whatever surface its tag names. The scaled z length goes in
      // before the x length: a box 4 by 6 (x by z) at scale 2 gives 12, then 8.
      out.push_back({tag->story ? Surface::track : tag->surface, tag->story, tag->shallow, Vec2(p.x, p.z),
                     box->size().z * scale.z, box->size().x * scale.x});
    }
    // Goes below every child, zone or not, so a zone grouped under a plain object is still found.
    collect_zones(*c, tags, out);
  }
}

// The objects below o that may shape the ground: a zone's tag and a collider. Counted
// as the scene loads, before the colliders' own fields are read.
std::size_t zones_below(const SceneObject& o, const GroundTags& tags) {
  std::size_t n = 0;
  for (const SceneObject* c : o.children()) {
    // Leaves out the trigger and box tests of collect_zones, so this count may come out higher
    // than the zones later collected.
    if (c->find<Collider>() != nullptr && tags.find(c->tag()) != nullptr) ++n;
    n += zones_below(*c, tags);
  }
  return n;
}

std::uint64_t fnv1a(std::span<const float> values) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const float v : values) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    // Hashes bit patterns, not values: 0.0 and -0.0 compare equal but hash differently.
    std::memcpy(&bits, &v, sizeof bits);
    for (int b = 0; b < 4; ++b) {  // little-endian byte order, whatever the machine
      h ^= (bits >> (8 * b)) & 0xffu;
      h *= 0x100000001b3ull;
    }
  }
  return h;
}

}  // namespace

void Terrain::describe(Describe<Terrain>& d) {
  d.field("seed", &Terrain::seed_);
  // The true flag keeps the lower bound itself out: an extent of 0 is refused, while a relief of 0
  // is allowed.
  d.field("extent", &Terrain::extent_, FloatRange{0.0f, 65536.0f, true});
  d.field("cellSize", &Terrain::cell_size_, FloatRange{0.0f, 64.0f, true});
  d.field("relief", &Terrain::relief_, FloatRange{0.0f, 500.0f});
  d.field("trackWidth", &Terrain::track_width_, FloatRange{0.0f, 64.0f, true});
  d.field("roughness", &Terrain::roughness_, FloatRange{0.0f, 1.0f});
  d.field("route", &Terrain::route_);
  d.field("waterLevel", &Terrain::water_level_);
  d.field("rutDepthMud", &Terrain::rut_deep_mud_, FloatRange{0.0f, 5.0f});
  d.field("rutDepthLightMud", &Terrain::rut_light_mud_, FloatRange{0.0f, 5.0f});
  d.field("rutRate", &Terrain::rut_rate_, FloatRange{0.0f, 100.0f});
  d.field("rutPool", &Terrain::rut_pool_);
  d.check(&Terrain::check);
}

std::optional<FieldError> Terrain::check(const Terrain& t) {
  const int cells = terrain_cells(t.extent_, t.cell_size_);
  if (cells > max_terrain_cells) {
    return FieldError{"extent", number(t.extent_) + " m at cellSize " + number(t.cell_size_) + " gives " +
                                    std::to_string(cells) + " cells a side; at most " +
                                    std::to_string(max_terrain_cells) + " fit the memory a level may use"};
  }
  if (t.rut_pool_ < 0) return FieldError{"rutPool", "must be 0 or more, not " + std::to_string(t.rut_pool_)};
  if (t.rut_pool_ > max_rut_pool)
    return FieldError{"rutPool", std::to_string(t.rut_pool_) + " samples; at most " + std::to_string(max_rut_pool) +
                                     " fit the memory a level may use"};
  if (t.water_level_ && !(*t.water_level_ >= -10000.0f && *t.water_level_ <= 10000.0f))
    return FieldError{"waterLevel", "must be from -10000 to 10000, not " + number(*t.water_level_)};
  // The null and size refusals must come first: the code below dereferences the route and reads
  // points.front().
  const Route* route = t.route_.get();
  if (route == nullptr) return FieldError{"route", "a terrain needs the level's Route"};
  if (route->size() < 2)
    return FieldError{"route", "the Route '" + route->object().name() + "' has " + std::to_string(route->size()) +
                                   " waypoints; the track needs two or more"};
  // Every sample of the ground looks at every stretch of the route, and the track's
  // profile keeps a height a metre: both stay bounded.
  if (route->size() > max_route_waypoints)
    return FieldError{"route", "the Route '" + route->object().name() + "' has " + std::to_string(route->size()) +
                                   " waypoints; at most " + std::to_string(max_route_waypoints)};
  // The track and its banks must lie on the ground: the route fits the square with
  // a track's width to spare on every side.
  const std::vector<Vec3> points = route->points();
  // Plan view: the y of these Vec2s holds world z, and the waypoints' heights play no part in the
  // limits.
  Vec2 lo(points.front().x, points.front().z);
  Vec2 hi = lo;
  double length = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec2 q(points[i].x, points[i].z);
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
    if (i > 0) length += static_cast<double>(glm::length(q - Vec2(points[i - 1].x, points[i - 1].z)));
  }
  // A NaN coordinate makes the length NaN, which the negated comparison refuses too.
  if (!(length <= static_cast<double>(max_route_length)))
    return FieldError{"route", "the Route '" + route->object().name() + "' is " + number(static_cast<float>(length)) +
                                   " m long; at most " + number(max_route_length) + " m"};
  const GroundTags* tags = ground_tags(t.world());
  // Without a tag list no object counts as a zone. The field name is empty because the limit
  // concerns the objects below, not one setting.
  if (const std::size_t zones = tags != nullptr ? zones_below(t.object(), *tags) : 0; zones > max_terrain_zones)
    return FieldError{"", std::to_string(zones) + " zones below the object shape the ground; at most " +
                              std::to_string(max_terrain_zones)};
  // A route spanning 300 m by 180 m with a 6 m track needs 300 + 2 * 6 = 312 m.
  const float need = std::max(hi.x - lo.x, hi.y - lo.y) + 2.0f * t.track_width_;
  // Written so that a NaN fails it too.
  if (!(t.extent_ >= need))
    return FieldError{"extent", number(t.extent_) + " m is too small for the route '" + route->object().name() +
                                    "': it needs at least " + number(need) + " m"};
  return std::nullopt;
}

Terrain::~Terrain() {
  if (registered_) {
    if (auto* r = world().find_service<TerrainRegistry>(); r != nullptr && r->live == this) r->live = nullptr;
  }
}

void Terrain::on_live_changed(bool now_live) {
  // Built once: hiding the object and showing it again keeps the same heights and the ruts dug
  // into them.
  if (now_live && !built_) build();
  auto* registry = world().find_service<TerrainRegistry>();
  if (registry == nullptr) return;
  if (now_live) {
    // The last terrain to go live wins. If B goes live before A leaves, A finds that live is no
    // longer itself and lets B's entry stand.
    registry->live = this;
    registered_ = true;
  } else if (registered_) {
    if (registry->live == this) registry->live = nullptr;
    registered_ = false;
  }
}

void Terrain::build() {
  const Route* route = route_.get();
  if (route == nullptr || route->size() < 2) return;  // refused at load; a scene made in code may lack it
  // The group's height lifts the water with it: waterLevel 2 in a group at y 10 gives a surface at
  // world y 12.
  const float base = object().world_position().y;
  settings_ = TerrainSettings{seed_,
                              extent_,
                              cell_size_,
                              relief_,
                              track_width_,
                              roughness_,
                              base,
                              water_level_.has_value(),
                              water_level_.value_or(0.0f) + base};
  std::vector<Vec2> points;
  for (const Vec3& p : route->points()) points.emplace_back(p.x, p.z);
  std::vector<TerrainZone> zones;
  if (const GroundTags* tags = ground_tags(world()); tags != nullptr) collect_zones(object(), *tags, zones);
  shape_.emplace(settings_, points, zones);
  shape_->generate(grid_);
  // Must follow generate: the ruts keep a pointer to grid_ and size their tables from its columns
  // and rows.
  ruts_.prepare(grid_, RutSettings{rut_deep_mud_, rut_light_mud_, rut_rate_, rut_pool_});
  // Set before stand_on_ground receives this terrain, since height_at answers only the base height
  // until built_ is true.
  built_ = true;
  // Counts from 1, so generation 0 means no heights were made yet.
  generation_ = ++generations_;
  stand_on_ground(object(), *this);
}

float Terrain::water_level() const { return built_ && settings_.has_water ? settings_.water_level : no_water; }

float Terrain::height_at(float x, float z) const {
  if (!built_ || grid_.heights.empty()) return settings_.base_height;
  // Splits a coordinate into a sample i and a fraction t: with origin -10 and cell 2, v = -4.5
  // gives f = 2.75, so i = 2 and t = 0.75.
  const auto axis = [this](float v, float o, int n, int& i, float& t) {
    float f = (v - o) / grid_.cell;
    if (!(f > 0.0f)) f = 0.0f;  // a non-finite input lands on the edge too
    const auto last = static_cast<float>(n - 1);
    if (f > last) f = last;
    i = static_cast<int>(f);
    // Steps back from the last sample so that i + 1 stays in the grid: with n = 5 the far edge, f
    // = 4, becomes i = 3 and t = 1.
    if (i >= n - 1) i = n > 1 ? n - 2 : 0;
    t = n > 1 ? f - static_cast<float>(i) : 0.0f;
  };
  int c = 0;
  int r = 0;
  float tx = 0.0f;
  float tz = 0.0f;
  axis(x, grid_.origin.x, grid_.columns, c, tx);
  axis(z, grid_.origin.y, grid_.rows, r, tz);
  const auto at = [this](int cc, int rr) {
    return grid_
        .heights[static_cast<std::size_t>(rr) * static_cast<std::size_t>(grid_.columns) + static_cast<std::size_t>(cc)];
  };
  // An axis with a single sample has no neighbour, so that sample is blended with itself.
  const int c1 = grid_.columns > 1 ? c + 1 : c;
  const int r1 = grid_.rows > 1 ? r + 1 : r;
  // Blends along x in rows r and r1 first, then along z between the two results.
  const float a = at(c, r) + (at(c1, r) - at(c, r)) * tx;
  const float b = at(c, r1) + (at(c1, r1) - at(c, r1)) * tx;
  return a + (b - a) * tz;
}

Surface Terrain::surface_at(float x, float z) const {
  if (!built_ || grid_.surfaces.empty()) return Surface::grass;
  const auto nearest = [this](float v, float o, int n) {
    // The added half makes the cast below round to the nearest sample: 2.4 becomes 2.9 and gives
    // 2, 2.6 becomes 3.1 and gives 3.
    float f = (v - o) / grid_.cell + 0.5f;
    // Clamped while still a float, because casting a NaN or a value out of int's range is
    // undefined.
    if (!(f > 0.0f)) f = 0.0f;
    const auto i = static_cast<int>(f > static_cast<float>(n - 1) ? static_cast<float>(n - 1) : f);
    return i;
  };
  const int c = nearest(x, grid_.origin.x, grid_.columns);
  const int r = nearest(z, grid_.origin.y, grid_.rows);
  return static_cast<Surface>(grid_.surfaces[static_cast<std::size_t>(r) * static_cast<std::size_t>(grid_.columns) +
                                             static_cast<std::size_t>(c)]);
}

// Digging ruts changes the result, as it rewrites these same heights.
std::uint64_t Terrain::heights_hash() const { return fnv1a(grid_.heights); }

float Terrain::track_height(float along) const { return shape_ ? shape_->track_height(along) : settings_.base_height; }

void Terrain::locate(float x, float z, float& along, float& across) const {
  // Zeroed first, so without a shape the caller reads 0 for both rather than stale values.
  along = 0.0f;
  across = 0.0f;
  if (shape_) shape_->locate(x, z, along, across);
}

Terrain* live_terrain(World& world) {
  auto* registry = world.find_service<TerrainRegistry>();
  return registry != nullptr ? registry->live : nullptr;
}

}  // namespace tb
