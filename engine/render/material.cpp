/*
 * Stores a material's two colours and turns script-facing names into the matching slot. The
 * by-name setter resolves the name and hands over to the enum setter, so comparing, storing and
 * journaling happen in one place.
 */
#include "engine/render/material.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace tb {

namespace {

bool property_of(std::string_view name, MaterialColor& out) {
  if (name == "_Color") {
    out = MaterialColor::albedo;
    return true;
  }
  if (name == "_EmissionColor") {
    out = MaterialColor::emission;
    return true;
  }
  return false;
}

}  // namespace

std::string_view material_color_name(MaterialColor which) {
  return which == MaterialColor::albedo ? "_Color" : "_EmissionColor";
}

void Material::set_color(MaterialColor which, const Vec4& value) {
  Vec4& slot = which == MaterialColor::albedo ? colors_.albedo : colors_.emission;
  // Equal values stop here, so a fader that has settled on its target writes no more journal
  // lines.
  if (slot == value) return;
  slot = value;
  // Renderer::material sets the owner; a material without one still takes the colour but has no
  // object to name in the journal.
  if (owner_ == nullptr) return;
  Journal& j = owner_->world().journal();
  if (!j.on()) return;
  // The journal writes three-component vectors; alpha goes beside them.
  j.event("color")
      .obj(*owner_)
      .str("prop", material_color_name(which))
      .vec("value", Vec3(value))
      .num("a", static_cast<double>(value.a));
}

bool Material::set_color(std::string_view property, const Vec4& value) {
  MaterialColor which{};
  if (!property_of(property, which)) return false;
  set_color(which, value);
  return true;
}

Vec4 Material::color(std::string_view property) const {
  MaterialColor which{};
  if (!property_of(property, which)) return Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  return color(which);
}

}  // namespace tb
