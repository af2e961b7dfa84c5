#pragma once
// A renderer: what a scene object looks like to the front end, a shape by name and
// a material. Scripts recolour a renderer through its own material, a private copy,
// so that other objects authored with the same look keep theirs.
#include <string>

#include "engine/core/describe.h"
#include "engine/render/material.h"

namespace tb {

class Renderer final : public Component {
 public:
  TB_COMPONENT(Renderer)
  /// Authored fields: "mesh" (a shape the front end knows: "box", "cylinder",
  /// "sphere", "jeep", ...), "color" (the albedo "_Color", RGBA 0..1, default white)
  /// and "emissionColor" ("_EmissionColor", default opaque black).
  static void describe(Describe<Renderer>& d);

  const std::string& mesh() const { return mesh_; }

  /// The material as authored, shared by everything drawn alike. Scripts never
  /// change it.
  MaterialColors shared_material() const { return {color_, emission_color_}; }
  /// This renderer's own material: made from the authored one on the first call;
  /// every later call gives the same copy. Changing it changes only this renderer.
  /// Call at start-up (the copy is made once, then it costs nothing).
  Material& material();
  /// A weak handle to the own material, for scripts that keep it.
  Ref<Material> material_handle() { return Ref<Material>(object().handle(), &material()); }
  /// True once the own material has been made.
  bool has_own_material() const { return own_made_; }
  /// What the front end draws: the own material once made, else the authored one.
  MaterialColors colors() const { return own_made_ ? own_.colors() : shared_material(); }

 private:
  std::string mesh_;
  Vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 emission_color_{0.0f, 0.0f, 0.0f, 1.0f};
  Material own_;
  bool own_made_ = false;
};

}  // namespace tb
