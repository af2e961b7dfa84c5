#include "engine/physics/terrain_ruts.h"

#include <algorithm>
#include <cmath>

namespace tb {

namespace {

// A wheel rolling through presses the mud down to this share of its limit at its
// weight at rest (more under a heavier load); only a wheel spinning faster than the
// ground digs on to the limit.
constexpr float rolling_share = 0.4f;
// A rim this much faster than the ground (m/s) counts as spinning; each m/s of it
// digs as fast again as the load presses.
constexpr float spinning_slip = 0.5f;
constexpr float dig_per_slip = 0.25f;
// The edges rise by this share of what the middle sinks, to this share of the limit.
constexpr float berm_share = 0.3f;
constexpr float berm_limit = 0.25f;
constexpr float most_load = 2.0f;
// A bump's load lasts a moment: the depth a rolling wheel presses to counts no more.
constexpr float most_rolling_load = 1.25f;

}  // namespace

void TerrainRuts::prepare(TerrainGrid& grid, const RutSettings& settings) {
  grid_ = &grid;
  settings_ = settings;
  const auto pool = static_cast<std::size_t>(std::max(settings.pool, 0));
  cells_.clear();
  cells_.reserve(pool);
  std::size_t table = 16;
  while (table < 2 * pool) table *= 2;
  slots_.assign(pool > 0 ? table : 0, 0);
  group_columns_ = (grid.columns + group_side - 1) / group_side;
  const int group_rows = (grid.rows + group_side - 1) / group_side;
  groups_.assign(pool > 0 ? static_cast<std::size_t>(group_columns_) * static_cast<std::size_t>(group_rows) : 0,
                 Group{});
  touched_.clear();
  touched_.reserve(groups_.size());
  versions_.assign(groups_.size(), 0);
  version_ = 0;
}

void TerrainRuts::clear() {
  grid_ = nullptr;
  cells_.clear();
  slots_.clear();
  groups_.clear();
  touched_.clear();
  versions_.clear();
  version_ = 0;
}

float TerrainRuts::reach_below() const {
  return settings_.pool > 0 ? std::max(settings_.deep_mud, settings_.light_mud) : 0.0f;
}

float TerrainRuts::reach_above() const { return berm_limit * reach_below(); }

int TerrainRuts::slot_of(std::uint32_t index) const {
  if (slots_.empty()) return -1;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = (static_cast<std::size_t>(index) * 2654435761u) & mask; slots_[at] != 0; at = (at + 1) & mask) {
    const int slot = slots_[at] - 1;
    if (cells_[static_cast<std::size_t>(slot)].index == index) return slot;
  }
  return -1;
}

int TerrainRuts::slot_for(std::uint32_t index) {
  if (slots_.empty()) return -1;
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = (static_cast<std::size_t>(index) * 2654435761u) & mask;
  for (; slots_[at] != 0; at = (at + 1) & mask) {
    const int slot = slots_[at] - 1;
    if (cells_[static_cast<std::size_t>(slot)].index == index) return slot;
  }
  if (cells_.size() >= cells_.capacity()) return -1;
  cells_.push_back(Cell{index, grid_->heights[index]});
  slots_[at] = static_cast<std::int32_t>(cells_.size());
  return static_cast<int>(cells_.size()) - 1;
}

float TerrainRuts::depth(int c, int r) const {
  if (grid_ == nullptr || c < 0 || r < 0 || c >= grid_->columns || r >= grid_->rows) return 0.0f;
  const auto index = static_cast<std::uint32_t>(r * grid_->columns + c);
  const int slot = slot_of(index);
  if (slot < 0) return 0.0f;
  return std::max(cells_[static_cast<std::size_t>(slot)].made - grid_->heights[index], 0.0f);
}

float TerrainRuts::offset(int c, int r) const {
  const auto index = static_cast<std::uint32_t>(r * grid_->columns + c);
  const int slot = slot_of(index);
  if (slot < 0) return 0.0f;
  return grid_->heights[index] - cells_[static_cast<std::size_t>(slot)].made;
}

bool TerrainRuts::cell_of(float x, float z, int& c, int& r, float& tx, float& tz) const {
  if (grid_ == nullptr || cells_.empty() || grid_->columns < 2 || grid_->rows < 2) return false;
  const float fx = (x - grid_->origin.x) / grid_->cell;
  const float fz = (z - grid_->origin.y) / grid_->cell;
  if (!(fx >= 0.0f && fz >= 0.0f && fx < static_cast<float>(grid_->columns - 1) &&
        fz < static_cast<float>(grid_->rows - 1)))
    return false;
  c = static_cast<int>(fx);
  r = static_cast<int>(fz);
  tx = fx - static_cast<float>(c);
  tz = fz - static_cast<float>(r);
  return true;
}

float TerrainRuts::offset_at(float x, float z) const {
  int c = 0;
  int r = 0;
  float tx = 0.0f;
  float tz = 0.0f;
  if (!cell_of(x, z, c, r, tx, tz)) return 0.0f;
  const float a = offset(c, r) + (offset(c + 1, r) - offset(c, r)) * tx;
  const float b = offset(c, r + 1) + (offset(c + 1, r + 1) - offset(c, r + 1)) * tx;
  return a + (b - a) * tz;
}

Vec2 TerrainRuts::offset_slope(float x, float z) const {
  int c = 0;
  int r = 0;
  float tx = 0.0f;
  float tz = 0.0f;
  if (!cell_of(x, z, c, r, tx, tz)) return Vec2(0.0f);
  const float o00 = offset(c, r);
  const float o10 = offset(c + 1, r);
  const float o01 = offset(c, r + 1);
  const float o11 = offset(c + 1, r + 1);
  const float along_x = (o10 - o00) + ((o11 - o01) - (o10 - o00)) * tz;
  const float along_z = (o01 - o00) + ((o11 - o10) - (o01 - o00)) * tx;
  return Vec2(along_x, along_z) / grid_->cell;
}

void TerrainRuts::touch(int c, int r, float depth) {
  const auto g = static_cast<std::size_t>((r / group_side) * group_columns_ + c / group_side);
  Group& group = groups_[g];
  RutGroup& changed = group.changed;
  if (changed.c1 < changed.c0) {
    changed.c0 = changed.c1 = c;
    changed.r0 = changed.r1 = r;
  } else {
    changed.c0 = std::min(changed.c0, c);
    changed.c1 = std::max(changed.c1, c);
    changed.r0 = std::min(changed.r0, r);
    changed.r1 = std::max(changed.r1, r);
  }
  group.deepest_ever = std::max(group.deepest_ever, depth);
  versions_[g] = ++version_;
  changed.deepest = group.deepest_ever;
  if (!group.listed) {
    group.listed = true;
    touched_.push_back(static_cast<std::uint32_t>(g));
  }
}

void TerrainRuts::press(int c, int r, float down, float target) {
  const auto index = static_cast<std::uint32_t>(r * grid_->columns + c);
  const int slot = slot_for(index);
  if (slot < 0) return;  // the pool is full: this sample stays as it is
  float& h = grid_->heights[index];
  const float made = cells_[static_cast<std::size_t>(slot)].made;
  const float depth = made - h;
  if (!(depth < target)) return;
  h = made - std::min(depth + down, target);
  touch(c, r, made - h);
}

void TerrainRuts::raise(int c, int r, float up, float limit) {
  const auto index = static_cast<std::uint32_t>(r * grid_->columns + c);
  const int slot = slot_for(index);
  if (slot < 0) return;
  float& h = grid_->heights[index];
  const float made = cells_[static_cast<std::size_t>(slot)].made;
  // A rut is never filled in by its neighbour's edge; an edge rises only so far.
  if (h < made) return;
  const float top = made + berm_limit * limit;
  if (!(h < top)) return;
  h = std::min(h + up, top);
  touch(c, r, 0.0f);
}

void TerrainRuts::dig(float x, float z, float width, float load, float slip, float step) {
  if (grid_ == nullptr || slots_.empty()) return;
  if (!(load > 0.0f) || !(step > 0.0f) || !(width > 0.0f)) return;
  load = std::min(load, most_load);
  const float spin = std::fabs(slip);
  const bool spinning = spin > spinning_slip;
  const float press_down = settings_.rate * load * step;
  const float down = press_down * (1.0f + (spinning ? dig_per_slip * spin : 0.0f));
  if (!(down > 0.0f)) return;
  const float cell = grid_->cell;
  const float flat = 0.5f * width;
  // The samples under the tread sink fully, those within three quarters of a cell
  // beyond it less and less: a coarse grid still takes the nearest samples.
  const float core = flat + 0.75f * cell;
  const float edge = core + std::max(flat, cell);
  const float fx = (x - grid_->origin.x) / cell;
  const float fz = (z - grid_->origin.y) / cell;
  if (!(fx > -1e6f && fx < 1e6f && fz > -1e6f && fz < 1e6f)) return;
  const float span = edge / cell;
  const int c_lo = std::max(0, static_cast<int>(std::floor(fx - span)));
  const int c_hi = std::min(grid_->columns - 1, static_cast<int>(std::ceil(fx + span)));
  const int r_lo = std::max(0, static_cast<int>(std::floor(fz - span)));
  const int r_hi = std::min(grid_->rows - 1, static_cast<int>(std::ceil(fz + span)));
  for (int r = r_lo; r <= r_hi; ++r) {
    for (int c = c_lo; c <= c_hi; ++c) {
      const auto index =
          static_cast<std::size_t>(r) * static_cast<std::size_t>(grid_->columns) + static_cast<std::size_t>(c);
      const Ruts ruts = surface_kind(static_cast<Surface>(grid_->surfaces[index])).ruts;
      if (ruts == Ruts::none) continue;
      const float limit = ruts == Ruts::deep ? settings_.deep_mud : settings_.light_mud;
      if (!(limit > 0.0f)) continue;
      const float dx = static_cast<float>(c) - fx;
      const float dz = static_cast<float>(r) - fz;
      const float d = cell * std::sqrt(dx * dx + dz * dz);
      if (d < core) {
        const float k = d <= flat ? 1.0f : (core - d) / (core - flat);
        // Rolling presses down as deep as the load asks; spinning digs on to the limit.
        // The rut's floor under the tread, its walls rising to the untouched mud.
        const float target =
            spinning ? limit : std::min(limit, limit * rolling_share * std::min(load, most_rolling_load));
        press(c, r, down * k, target * k);
      } else if (d < edge) {
        raise(c, r, berm_share * press_down, limit);
      }
    }
  }
}

}  // namespace tb
