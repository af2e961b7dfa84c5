#pragma once
// What each object of a scene gives the page (a model, particles, a trail, a widget,
// a panel), read once per scene, and each frame the live objects among them.
//
// The frame's walk skips a hidden object together with everything below it, so it
// costs what is live, not what is loaded (the gameplay scene holds ten levels, nine
// of them hidden). Reading once is enough: components are made with their scene and
// objects keep their parents while it runs.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/scene.h"

namespace tb {
class Button;
class Collider;
class Image;
class ParticleSystem;
class Renderer;
class Slider;
class Text;
class TrailRenderer;
class UiRect;
class VehicleWheel;
}  // namespace tb

namespace web {

/// One object's parts; null where it has none. Entries are numbered as the scene's
/// objects are, so an entry's number is also the object's id on the page.
struct ObjectParts {
  static constexpr std::int32_t none = -1;

  const tb::SceneObject* object = nullptr;
  std::uint32_t entry = 0;     ///< this entry's number: the object's place in its scene's list
  std::int32_t parent = none;  ///< the parent's entry
  std::int32_t panel = none;   ///< for a widget: the entry of the nearest panel above it

  const tb::Renderer* renderer = nullptr;
  const tb::Collider* collider = nullptr;
  const tb::VehicleWheel* wheel = nullptr;
  const tb::ParticleSystem* particles = nullptr;
  const tb::TrailRenderer* trail = nullptr;

  const tb::Button* button = nullptr;
  const tb::Text* text = nullptr;
  const tb::Image* image = nullptr;
  const tb::Slider* slider = nullptr;
  const tb::UiRect* rect = nullptr;
  bool widget = false;  ///< any of the five above
  /// Groups widgets and draws nothing itself: no components (or only the rectangle that
  /// places a card of buttons), a widget among its children, and a parent (a root is a
  /// canvas, not a panel).
  bool panel_of_widgets = false;
  /// A panel of buttons straight under a root (pause, win, the menus): it takes the screen.
  bool top_panel = false;

  bool shows_anything() const {
    return renderer != nullptr || particles != nullptr || trail != nullptr || widget || panel_of_widgets;
  }
};

class SceneParts {
 public:
  /// Reads scene anew when it is not the scene read last time or its number of
  /// objects changed (objects kept across loads move out of their scene); allocates
  /// only then, and returns true. Then finds this frame's live objects that show
  /// anything.
  bool update(const tb::Scene& scene);

  /// Entry i: the parts of the scene's object i.
  const ObjectParts& operator[](std::size_t i) const { return parts_[i]; }
  /// The parts of p's parent, or nullptr for a root.
  const ObjectParts* parent_of(const ObjectParts& p) const {
    return p.parent == ObjectParts::none ? nullptr : &parts_[static_cast<std::size_t>(p.parent)];
  }
  /// This frame's live objects that show anything, as entry numbers in the scene's
  /// order. Valid until the next update.
  std::span<const std::uint32_t> live() const { return live_; }

 private:
  // Whether scene is still the one read: the same scene, as many objects, the same
  // first object (a scene made where an unloaded one was has new objects).
  bool still_read(const tb::Scene& scene) const;
  // Reading a scene: each object's parts, then which objects are panels and each
  // widget's panel, then the order of the walk.
  using EntryOf = std::unordered_map<const tb::SceneObject*, std::uint32_t>;
  void read(const tb::Scene& scene);
  void read_objects(const tb::Scene& scene, const EntryOf& entry_of);
  void find_panels(const EntryOf& entry_of);
  void make_walk(const tb::Scene& scene, const EntryOf& entry_of);
  void find_live();

  const tb::Scene* scene_ = nullptr;
  std::size_t count_ = 0;
  tb::ObjectHandle first_;
  std::vector<ObjectParts> parts_;
  // Every object depth first from the roots: its entry, and the step after its subtree.
  struct Step {
    std::uint32_t entry;
    std::uint32_t after;
  };
  std::vector<Step> walk_;
  bool walk_in_scene_order_ = true;  // else the live entries are sorted after the walk
  std::vector<std::uint32_t> live_;
};

}  // namespace web
