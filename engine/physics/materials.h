#pragma once
// Physics materials: how a collider's surface meets another, by the material name a
// collider carries ("" is the default). A scene file may name only these; a name set
// in code that is none of them reads as the default.
#include <span>
#include <string_view>

namespace tb {

struct PhysicsMaterial {
  std::string_view name;
  float friction = 0.6f;     ///< Coulomb friction coefficient, 0 or more
  float restitution = 0.0f;  ///< bounce, 0 (none) to 1
};

/// The built-in materials, in a fixed order.
std::span<const PhysicsMaterial> physics_materials();
/// Their names, in the same order.
std::span<const std::string_view> physics_material_names();
/// The material of that name, or the default one.
const PhysicsMaterial& physics_material(std::string_view name);

}  // namespace tb
