#pragma once
// The ground's generator: the heights and surfaces of a level's terrain, made from its
// authored settings, its route and the zones along it.
//
// Bit for bit the same in every build: nothing but integer hashing and IEEE + - * /
// and sqrt, which round the same everywhere (no sin, cos, exp or pow, whose last bit
// depends on the C library), and no order that depends on the compiler.
//
// The shape, in the route's own coordinates (along: metres from its start along it;
// across: metres from it):
// - the track, trackWidth wide, follows a gentle profile along the route that starts at
//   the base height and rises and falls with the relief; near a water zone it comes
//   down to the water level, so the road fords the river, and around a story zone
//   (a pick-up, the towing point) it runs at the base height, where the story's
//   scenes were laid out;
// - beside the track a low bank, then the open ground: hills and valleys of up to
//   about the relief in height, growing over 40 m from the bank, rougher with the
//   roughness;
// - the zones' boxes shape the ground inside them as their kind's row of the surface
//   table says (surfaces.h): mud's soft rutted dips, the water's channels, a field of
//   stones. Mud's ruts and the stones are one sample apart: the ground is as rough as
//   its cells.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/surfaces.h"

namespace tb {

/// The most cells a terrain may have along a side: 1024 (a grid of at most 1026 x 1026
/// samples, about 5 MB with the surfaces).
inline constexpr int max_terrain_cells = 1024;

/// The most waypoints a terrain's route may have, and the longest it may be (metres):
/// every sample looks at each stretch, and the track's profile keeps a height a metre.
inline constexpr std::size_t max_route_waypoints = 256;
inline constexpr float max_route_length = 100000.0f;
/// The most zones that may shape a terrain's ground: each sample looks at every one.
inline constexpr std::size_t max_terrain_zones = 256;

struct TerrainSettings {
  std::int32_t seed = 0;
  float extent = 512.0f;     ///< metres, side of the square around the route
  float cell_size = 2.0f;    ///< metres between samples
  float relief = 6.0f;       ///< metres: how high the hills beside the track rise
  float track_width = 8.0f;  ///< metres
  float roughness = 0.5f;    ///< 0 smooth rolling ground to 1 broken, stony ground
  float base_height = 0.0f;  ///< world y of the track at the route's start
  bool has_water = false;
  float water_level = 0.0f;  ///< world y of the water surface, when has_water
};

/// A zone's box as the ground sees it: its kind, its centre (world x, z), its length
/// along the route and its width across it, metres. A story zone shapes no surface
/// (surface track) and holds the track at the base height around it; shallow water
/// has a shallower channel.
struct TerrainZone {
  Surface surface = Surface::track;
  bool story = false;
  bool shallow = false;
  Vec2 centre{0.0f};
  float length = 0.0f;
  float width = 0.0f;
};

/// The samples: rows along world z, columns along world x, sample (c, r) at
/// origin + (c, r) * cell, index r * columns + c.
struct TerrainGrid {
  int columns = 0;
  int rows = 0;
  float cell = 0.0f;
  Vec2 origin{0.0f};
  std::vector<float> heights;
  std::vector<std::uint8_t> surfaces;
};

/// Cells along a side for an extent and a cell size (extent / cell rounded up).
int terrain_cells(float extent, float cell_size);

class HillsRow;  // the hills' noise along one row of samples

class TerrainShape {
 public:
  /// route: world x, z of the waypoints (two or more); zones: those that shape the ground.
  TerrainShape(const TerrainSettings& settings, std::span<const Vec2> route, std::span<const TerrainZone> zones);

  /// Makes every sample. Allocates the grid.
  void generate(TerrainGrid& out) const;
  /// Height of the track's middle at `along` metres from the route's start, zones aside
  /// (the profile at each metre, straight between).
  float track_height(float along) const;
  /// Length of the route, metres.
  float route_length() const { return cumulative_.back(); }
  /// Along and across (unsigned) of the point of the route nearest to (x, z).
  void locate(float x, float z, float& along, float& across) const;

 private:
  struct Zone {
    Surface surface;
    bool shallow;
    float along;
    float half_length;
    float half_width;
    float ramp;  // m along the route over which it blends in
  };
  // A stretch of the track held at one height: a ford, a story zone.
  struct Level {
    float along;
    float half_length;
    float height;
  };
  // border: metres from the square's nearest side.
  float height(float x, float z, int c, int r, float border, HillsRow& hills, Surface& surface) const;
  float profile_at(float along) const;  // the profile itself, at any along

  TerrainSettings s_;
  std::vector<Vec2> route_;
  std::vector<float> cumulative_;  // along at each waypoint
  float profile_start_;            // the profile's noise at the route's start
  std::vector<Zone> zones_;
  std::vector<Level> levels_;
  std::vector<Level> floors_;   // mud near the water: height is its dip below the track
  std::vector<float> profile_;  // the track's height at every metre along the route
};

}  // namespace tb
