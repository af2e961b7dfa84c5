#pragma once
// A material: the colours a renderer draws with. Scripts set the albedo colour
// "_Color" and the emission colour "_EmissionColor" by those names; every other
// look of a material is the front end's.
#include <string_view>

#include "engine/core/math.h"

namespace tb {

class SceneObject;

/// The two colour properties of a material.
enum class MaterialColor { albedo, emission };

/// The property name scripts use: "_Color" or "_EmissionColor".
std::string_view material_color_name(MaterialColor which);

/// A material's colours as authored: RGBA, components 0 to 1.
struct MaterialColors {
  Vec4 albedo{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 emission{0.0f, 0.0f, 0.0f, 1.0f};
};

/// The material of one renderer (see Renderer::material). Setting a colour to a new
/// value is journaled ("color"); no allocation, so faders may blend every frame.
class Material {
 public:
  const MaterialColors& colors() const { return colors_; }
  const Vec4& color(MaterialColor which) const {
    return which == MaterialColor::albedo ? colors_.albedo : colors_.emission;
  }
  void set_color(MaterialColor which, const Vec4& value);

  /// By property name ("_Color", "_EmissionColor"): false, changing nothing, for
  /// any other name.
  bool set_color(std::string_view property, const Vec4& value);
  /// The colour of that property; opaque black for an unknown name.
  Vec4 color(std::string_view property) const;

 private:
  friend class Renderer;
  MaterialColors colors_;
  const SceneObject* owner_ = nullptr;  // the renderer's object, named in the journal
};

}  // namespace tb
