#pragma once
// A component: one piece of behaviour or data attached to a scene object (a script,
// a widget, a physics body...). It lives exactly as long as its object.
#include <string_view>

namespace tb {

class SceneObject;
class World;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  /// The object carrying this component.
  SceneObject& object() const { return *owner_; }
  World& world() const;
  /// True while the carrying object and all its parents are shown in the active scene.
  bool live() const;

  /// The component's registered type name ("Button", "GamePlay").
  virtual std::string_view type_name() const = 0;

 protected:
  /// Called when the object's liveness changes (also once with false as the scene
  /// unloads, for a live object). Facilities register with their systems here.
  virtual void on_live_changed(bool now_live) { (void)now_live; }
  /// Called once after every component of the scene has been made and bound, before
  /// the scene goes live. Facilities resolve what they need from their object here.
  virtual void on_bound() {}

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* owner_ = nullptr;
};

}  // namespace tb
