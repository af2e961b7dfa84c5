#pragma once
// A level's ground: a "Terrain" component on the level group's object. Its heights are
// made when the object first goes live (only the shown level's ground is ever made),
// from a few authored settings and the level's route and zones (terrain_shape.h), and
// dropped with the scene. Making them also stands the group's objects on the ground
// (ground_placement.h). No physics library type appears here: the physics turns the
// samples into its heightfield, the page draws them.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/physics/route.h"
#include "engine/physics/terrain_ruts.h"
#include "engine/physics/terrain_shape.h"

namespace tb {

/// Authored settings of a level's ground (a "Terrain" component on the level group's object):
/// "seed" (int), "extent" (metres, side of the square), "cellSize" (metres), "relief" (metres),
/// "trackWidth" (metres), "route" (reference to the level's Route object), "waterLevel" (metres, optional).
/// Also "roughness" (0 to 1, default 0.5), and the ruts' settings (terrain_ruts.h):
/// "rutDepthMud" and "rutDepthLightMud" (metres, 0 to 5, default 0.3 and 0.12), "rutRate"
/// (metres a second, 0 to 100, default 0.18) and "rutPool" (samples, 0 to max_rut_pool,
/// default 16384; 0 leaves the ground as made). The water level is in the group's frame (metres
/// above its origin); every other length is plain metres.
///
/// Limits, checked as the scene file loads (one line naming file, object and field):
/// cellSize more than 0 and at most 64; extent more than 0 and at most 65536, and at most
/// 1024 cells a side (max_terrain_cells); relief 0 to 500; trackWidth more than 0 and at
/// most 64; roughness 0 to 1; waterLevel -10000 to 10000; a route that is a Route with two
/// to max_route_waypoints waypoints, at most max_route_length long, inside the square
/// less a track's width; at most max_terrain_zones zones below the object that shape the
/// ground.
class Terrain final : public Component {
 public:
  TB_COMPONENT(Terrain)
  static void describe(Describe<Terrain>& d);
  Terrain() = default;
  ~Terrain() override;

  bool built() const { return built_; }                                   ///< heights made (object first went live)
  int columns() const { return grid_.columns; }                           ///< samples along world x
  int rows() const { return grid_.rows; }                                 ///< samples along world z
  float cell_size() const { return grid_.cell; }                          ///< metres between samples
  Vec3 origin() const { return {grid_.origin.x, 0.0f, grid_.origin.y}; }  ///< world x, z of sample (0,0); y unused (0)
  /// rows*columns world heights (m), row r = z index, sample (c,r) at index r*columns+c.
  std::span<const float> heights() const { return grid_.heights; }
  std::span<const std::uint8_t> surfaces() const { return grid_.surfaces; }  ///< per sample, a Surface
  float water_level() const;  ///< world y of the water surface (m); -1e9 when the level has none
  float height_at(float x,
                  float z) const;  ///< ground height under world x,z (bilinear between samples, clamped at the edges)
  Surface surface_at(float x, float z) const;  ///< nearest sample's surface
  std::uint64_t heights_hash() const;          ///< FNV-1a 64 over the heights' IEEE bit patterns, in index order
  std::uint32_t generation() const { return generation_; }  ///< changes every time the heights are (re)made

  /// Height of the track's middle at `along` metres from the route's start, before the
  /// zones shape it. Only once built.
  float track_height(float along) const;
  /// Along and across (unsigned), metres, of the route point nearest to world x, z.
  /// Only once built.
  void locate(float x, float z, float& along, float& across) const;
  const TerrainSettings& settings() const { return settings_; }
  /// The ruts dug into this ground since it was made. Digging changes heights() in
  /// place (the generation stays: the physics keeps reading the same array).
  TerrainRuts& ruts() { return ruts_; }
  const TerrainRuts& ruts() const { return ruts_; }
  /// The level's route the track follows (nullptr in a scene made without one).
  const Route* route() const { return route_.get(); }

 protected:
  void on_live_changed(bool now_live) override;

 private:
  static std::optional<FieldError> check(const Terrain& t);
  void build();

  // As authored; settings_ gathers them with the group's height as the terrain is made.
  std::int32_t seed_ = 0;
  float extent_ = TerrainSettings{}.extent;
  float cell_size_ = TerrainSettings{}.cell_size;
  float relief_ = TerrainSettings{}.relief;
  float track_width_ = TerrainSettings{}.track_width;
  float roughness_ = TerrainSettings{}.roughness;
  std::optional<float> water_level_;  // in the group's frame
  float rut_deep_mud_ = RutSettings{}.deep_mud;
  float rut_light_mud_ = RutSettings{}.light_mud;
  float rut_rate_ = RutSettings{}.rate;
  std::int32_t rut_pool_ = RutSettings{}.pool;
  TerrainRuts ruts_;
  TerrainSettings settings_;
  Ref<Route> route_;
  std::optional<TerrainShape> shape_;
  TerrainGrid grid_;
  bool built_ = false;
  bool registered_ = false;
  std::uint32_t generation_ = 0;
  // One count for the process, so a terrain of the next load never repeats a number.
  static inline std::uint32_t generations_ = 0;
};

/// The built terrain of a live object (the live level's), or nullptr. Cheap: no walk of the scene.
Terrain* live_terrain(World& world);

/// The world's record of the live terrain; install_physics adds it.
class TerrainRegistry final : public Service {
 public:
  Terrain* live = nullptr;
};

}  // namespace tb
