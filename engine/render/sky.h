#pragma once
// The sky: which sky material the active scene is drawn under. Sky materials are
// names the front end knows how to draw; "default" always exists, the others come
// from the content (see load_sky_materials) or from code. Each scene starts under
// "default"; scripts change it for the rest of that scene.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/world.h"

namespace tb {

/// A sky material as a field holds it: the name of one of the Sky's materials,
/// checked when the scene loads.
struct SkyMaterial {
  std::string name;
};

class Sky final : public Service, public FrameSystem {
 public:
  /// The material every scene starts under.
  static constexpr std::string_view default_material = "default";

  /// Made by install_render, once per world; knows only "default" at first.
  explicit Sky(World& world);

  /// Makes a sky material known. False when the name is empty or already known.
  /// Call at start-up, before scenes that name it load.
  bool define(std::string name);
  bool known(std::string_view name) const;
  const std::vector<std::string>& materials() const { return materials_; }

  /// The active scene's sky material.
  const std::string& material() const { return materials_[current_]; }
  /// Changes the sky of the active scene. A change is journaled ("sky"); setting
  /// the current material does nothing; an unknown name changes nothing: false.
  bool set_material(std::string_view name);
  bool set_material(const SkyMaterial& m) { return set_material(m.name); }

  /// The next scene starts under the default sky again; that is the scene's own
  /// authored state, not an event.
  void scene_unloading(Scene& scene) override;

 private:
  World& world_;
  std::vector<std::string> materials_;
  std::size_t current_ = 0;
};

/// Reads a sky materials file, {"materials": ["dust", "rain"]}, into sky. False
/// with a one-line error naming the file if it cannot be read, is not that shape
/// or names a material twice.
bool load_sky_materials(const std::string& path, Sky& sky, std::string& error);

/// A sky material field: a name the world's Sky knows.
template <>
struct FieldCodec<SkyMaterial> {
  static bool read(FieldReader& r, SkyMaterial& out);
};

}  // namespace tb
