/*
 * Holds the physics materials and finds them by exact name; the name list is built from the table
 * at compile time, so the two always agree.
 */
#include "engine/physics/materials.h"

#include <array>

namespace tb {

namespace {

constexpr std::array<PhysicsMaterial, 5> materials{{
    {"", 0.6f, 0.0f},
    {"ice", 0.05f, 0.0f},
    {"mud", 0.4f, 0.0f},
    {"stone", 0.8f, 0.1f},
    {"wood", 0.5f, 0.05f},
}};

constexpr std::array<std::string_view, materials.size()> names = [] {
  std::array<std::string_view, materials.size()> out{};
  for (std::size_t i = 0; i < materials.size(); ++i) out[i] = materials[i].name;
  return out;
}();

}  // namespace

std::span<const PhysicsMaterial> physics_materials() { return materials; }
std::span<const std::string_view> physics_material_names() { return names; }

const PhysicsMaterial& physics_material(std::string_view name) {
  for (const PhysicsMaterial& m : materials) {
    if (m.name == name) return m;
  }
  // An unknown name, say "Ice", gets the first entry, so the default must stay there.
  return materials[0];
}

}  // namespace tb
