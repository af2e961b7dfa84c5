#pragma once
// Ruts: the mud a level's wheels dig stays dug for the level. A wheel on ground the
// surface table lets rut (deep or light mud) presses the samples under its width down
// by its load, and a wheel spinning faster than the ground digs on, each sample down to
// its kind's limit; a little of the mud rises at the rut's edges. Every other surface
// stays as made. The heights change in place, in the array the physics' heightfield reads, so
// the ground the wheels and bodies meet is the dug one.
//
// Every changed sample keeps its height as made in a pool sized when the terrain is
// made: digging allocates nothing, and once the pool is full new samples stay as
// they are (the dug ones still deepen). Only + - * / and sqrt: the same ruts in
// every build for the same wheels.
//
// The grid is split into groups of group_side x group_side samples; each group
// remembers which of its samples changed since it was last taken (the rut trace
// journals them) and how deep its deepest rut is.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/terrain_shape.h"

namespace tb {

/// The authored rut settings of a terrain ("rutDepthMud", "rutDepthLightMud",
/// "rutRate", "rutPool"; see terrain.h).
struct RutSettings {
  float deep_mud = 0.3f;      ///< metres a deep mud sample may sink at most
  float light_mud = 0.12f;    ///< metres a light mud sample may sink at most
  float rate = 0.18f;         ///< metres a second a fully loaded wheel presses the mud down
  std::int32_t pool = 16384;  ///< samples that may change in a level; 0: no ruts
};

/// The most samples a terrain's ruts may change (16 bytes each with its index).
inline constexpr std::int32_t max_rut_pool = 262144;
/// Samples a side of a group of ruts.
inline constexpr int group_side = 16;

/// Grid bounds (inclusive sample columns and rows) of the samples of one group changed
/// since it was last taken, and how deep its deepest rut is now (m).
struct RutGroup {
  int c0 = 0;
  int r0 = 0;
  int c1 = -1;
  int r1 = -1;
  float deepest = 0.0f;
};

class TerrainRuts {
 public:
  /// Sizes the pool for grid (whose heights and surfaces are as made) and forgets any
  /// ruts. Allocates; the grid must outlive the ruts' use of it.
  void prepare(TerrainGrid& grid, const RutSettings& settings);
  /// Forgets the grid (its ruts go with it).
  void clear();

  /// One physics step of a wheel on the ground at world x, z: width (m) of its tread,
  /// load in shares of the weight it carries at rest (1 standing still), slip: how
  /// much faster its rim turns than the ground goes under it (m/s, either way), step
  /// in seconds. Changes the heights of the mud samples under it and at its edges.
  void dig(float x, float z, float width, float load, float slip, float step);

  /// Metres the ground may sink below and rise above its made heights.
  float reach_below() const;
  float reach_above() const;
  /// How deep the sample at column c, row r lies below its made height (m, 0 when
  /// untouched or raised).
  float depth(int c, int r) const;
  /// How far the ground at world x, z lies above its made height (m, negative in a
  /// rut), and how that changes along world x and z (m per m): 0 where nothing was
  /// dug. Between samples as the ground is (bilinear).
  float offset_at(float x, float z) const;
  Vec2 offset_slope(float x, float z) const;
  /// Grows by one with every change of a sample; 0 while the ground is as made.
  std::uint32_t version() const { return version_; }
  /// Per group, row by row (group_columns() a row), the version of its last change (0:
  /// never changed): the page redraws the groups changed since it last looked.
  std::span<const std::uint32_t> group_versions() const { return versions_; }
  int group_columns() const { return group_columns_; }
  /// Samples changed so far.
  std::size_t changed() const { return cells_.size(); }
  const RutSettings& settings() const { return settings_; }

  /// Calls f(const RutGroup&) for each group changed since the last take, in the
  /// order they first changed, then forgets the changes. Allocates nothing.
  template <class F>
  void take_groups(F&& f) {
    for (const std::uint32_t g : touched_) {
      f(static_cast<const RutGroup&>(groups_[g].changed));
      groups_[g] = Group{RutGroup{}, groups_[g].deepest_ever, false};
    }
    touched_.clear();
  }

 private:
  struct Cell {
    std::uint32_t index;
    float made;  // height as made
  };
  struct Group {
    RutGroup changed;
    float deepest_ever = 0.0f;
    bool listed = false;
  };
  // The pool slot of a sample, or -1; slot_for makes one when there is room.
  int slot_of(std::uint32_t index) const;
  int slot_for(std::uint32_t index);
  float offset(int c, int r) const;  // height less made height of a sample (0 untouched)
  // The cell of world x, z: its lower sample and how far across it (0 to 1), false off the grid.
  bool cell_of(float x, float z, int& c, int& r, float& tx, float& tz) const;
  // Sample (c, r) sinks by down, to at most target below its made height; or rises by
  // up, to at most the berm of a surface of that limit above it.
  void press(int c, int r, float down, float target);
  void raise(int c, int r, float up, float limit);
  void touch(int c, int r, float depth);

  TerrainGrid* grid_ = nullptr;
  RutSettings settings_;
  std::vector<Cell> cells_;              // reserved to the pool, filled as samples change
  std::vector<std::int32_t> slots_;      // open addressing: a cell's slot + 1, 0 free
  std::vector<Group> groups_;            // group_side x group_side samples each
  std::vector<std::uint32_t> touched_;   // groups changed since the last take
  std::vector<std::uint32_t> versions_;  // per group, the version of its last change
  std::uint32_t version_ = 0;
  int group_columns_ = 0;
};

}  // namespace tb
