#pragma once
// A scene: the objects of one load of a scene file (or of a test fixture), in the
// order they were authored. The scene owns its objects; unloading it destroys them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace tb {

class World;

class Scene {
 public:
  /// build_index: the scene's place in the scene list, or -1 for a scene made in code.
  Scene(World& world, std::string name, int build_index);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  int build_index() const { return build_index_; }

  /// Adds an object under parent (nullptr: a root). Authored shown unless told.
  SceneObject& add_object(std::string name, SceneObject* parent = nullptr, bool shown = true);
  const std::vector<SceneObject*>& roots() const { return roots_; }
  /// Every object, in authoring order (parents before their children).
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

  /// Object at a '/'-separated path from the roots ("Canvas/winPanel"), or nullptr.
  SceneObject* find_path(std::string_view path) const;
  /// First object of that name in authoring order, or nullptr.
  SceneObject* find_named(std::string_view name) const;

  /// Tells every component the scene is complete (Component::on_bound).
  void finish_binding();

 private:
  friend class SceneObject;
  friend class World;
  // Moves a root and its subtree into another scene (objects kept across loads).
  void move_subtree_to(SceneObject& root, Scene& other);
  void forget_root(SceneObject& o);

  World& world_;
  std::string name_;
  int build_index_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
};

}  // namespace tb
