#pragma once
// Scene objects: a name, a tag, a shown flag, a place in a tree of objects, a
// transform and components. An object is live when it and all its parents are shown
// in the active scene; only live objects' scripts get calls.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tb {

class Scene;
class World;

class SceneObject {
 public:
  /// Made by Scene::add_object; objects are never made on their own.
  SceneObject(World& world, Scene& scene, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }

  /// Own shown flag, as authored or last set.
  bool shown() const { return shown_; }
  /// Shown, with all parents shown, in the active scene.
  bool live() const { return live_; }
  /// Sets the own shown flag. A real change is journaled ("show"/"hide"), and every
  /// object below whose liveness changes follows: scripts becoming live are created
  /// (first time) and resume their calls; scripts leaving end their timed sequences.
  void set_shown(bool shown);
  void show() { set_shown(true); }
  void hide() { set_shown(false); }

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  /// Moves the object under new_parent (nullptr: a root of its scene). With
  /// keep_world the world position and rotation stay as they were.
  void set_parent(SceneObject* new_parent, bool keep_world);
  /// Direct child by name, or nullptr.
  SceneObject* child(std::string_view name) const;
  /// Object at a '/'-separated path below this one, or nullptr.
  SceneObject* find_path(std::string_view path) const;
  /// "Root/Child/Name".
  std::string path() const;
  void append_path(std::string& out) const;

  // Transform. Positions in metres, rotations as quaternions, scale as factors.
  const Vec3& local_position() const { return local_position_; }
  const Quat& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p) {
    local_position_ = p;
    moved();
  }
  void set_local_rotation(const Quat& r) {
    local_rotation_ = r;
    moved();
  }
  void set_local_scale(const Vec3& s) {
    local_scale_ = s;
    moved();
  }
  /// Changes whenever this object's world pose may have changed (its own transform,
  /// a parent's, or its parent itself), and only then; a cached world value is still
  /// good while this reads the same. Stamps only grow. Walks up the parents.
  std::uint64_t pose_stamp() const {
    std::uint64_t stamp = pose_version_;
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) stamp = std::max(stamp, p->pose_version_);
    return stamp;
  }
  /// World position, rotation and scale together, in one walk up the parents.
  Pose world_pose() const;
  Vec3 world_position() const;
  Quat world_rotation() const;
  Vec3 world_scale() const;
  void set_world_position(const Vec3& p);
  void set_world_rotation(const Quat& r);
  /// A direction given in this object's frame, in world space.
  Vec3 transform_direction(const Vec3& local) const { return world_rotation() * local; }

  /// Keeps the object (a root) and everything below it alive across scene loads.
  void keep_across_loads();
  bool kept_across_loads() const { return kept_; }

  ObjectHandle handle() const { return {slot_, slot_->generation}; }
  World& world() const { return *world_; }
  Scene& scene() const { return *scene_; }

  // Components.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    add_component(std::move(c));
    return ref;
  }
  void add_component(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// First component of type T (or derived from it), or nullptr.
  template <class T>
  T* find() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  /// Weak handle to the first component of type T; empty if there is none.
  template <class T>
  Ref<T> ref() const {
    T* t = find<T>();
    return t ? Ref<T>(handle(), t) : Ref<T>();
  }

 private:
  friend class Scene;
  friend class World;
  // Recomputes liveness from the parent; notifies components and recurses on change.
  void refresh_live();
  // Takes the object out of the game without any calls (scene unload).
  void drop_live_silently();

  World* world_;
  Scene* scene_;
  ObjectSlot* slot_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool shown_ = true;
  bool live_ = false;
  bool root_active_ = false;  // set on roots of the active scene and on kept roots
  bool kept_ = false;
  SceneObject* parent_ = nullptr;
  // Every transform change takes a new number from one process-wide count, so the
  // largest number along the parents tells whether anything above moved.
  static inline std::uint64_t pose_versions_ = 0;
  std::uint64_t pose_version_ = ++pose_versions_;
  void moved() { pose_version_ = ++pose_versions_; }
  std::vector<SceneObject*> children_;
  Vec3 local_position_{0.0f};
  Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 local_scale_{1.0f};
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace tb
