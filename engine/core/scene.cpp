/*
 * Owns a scene's objects in one ordered list, with a second list of raw pointers to its roots.
 * Adding an object links it into the tree before its liveness is worked out, and lookups walk
 * either list in order. Objects kept across loads change owner by moving between two scenes'
 * lists, while their addresses and tree links stay the same.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/world.h"

namespace tb {

Scene::Scene(World& world, std::string name, int build_index)
    : world_(world), name_(std::move(name)), build_index_(build_index) {}

Scene::~Scene() {
  // Children before parents, so no object outlives the tree it hangs in.
  while (!objects_.empty()) objects_.pop_back();
}

SceneObject& Scene::add_object(std::string name, SceneObject* parent, bool shown) {
  objects_.push_back(std::make_unique<SceneObject>(world_, *this, std::move(name)));
  // Each object is held by its own pointer, so this reference stays good when objects_ grows.
  SceneObject& o = *objects_.back();
  o.shown_ = shown;
  o.parent_ = parent;
  if (parent != nullptr) {
    parent->children_.push_back(&o);
  } else {
    roots_.push_back(&o);
    o.root_active_ = this == world_.scene() || this == &world_.kept();
  }
  if (o.shown_ && (parent != nullptr ? parent->live() : o.root_active_)) {
    const World::LiveChange change(world_);
    o.refresh_live();
  }
  return o;
}

SceneObject* Scene::find_path(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (SceneObject* r : roots_) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    // A miss under one root goes on to the next root of the same name.
    if (SceneObject* o = r->find_path(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

SceneObject* Scene::find_named(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->name() == name) return o.get();
  }
  return nullptr;
}

void Scene::finish_binding() {
  // These are range loops, so on_bound must not add objects or components here; growing either
  // vector would invalidate the iteration.
  for (const auto& o : objects_) {
    for (const auto& c : o->components()) c->on_bound();
  }
}

void Scene::forget_root(SceneObject& o) { roots_.erase(std::find(roots_.begin(), roots_.end(), &o)); }

void Scene::move_subtree_to(SceneObject& root, Scene& other) {
  forget_root(root);
  other.roots_.push_back(&root);
  // Keep authoring order within each scene: take the subtree's objects out in order.
  auto in_subtree = [&root](const SceneObject* o) {
    for (; o != nullptr; o = o->parent()) {
      if (o == &root) return true;
    }
    return false;
  };
  // The partition must be stable, or both scenes would lose their authoring order.
  auto keep_end = std::stable_partition(objects_.begin(), objects_.end(),
                                        [&](const std::unique_ptr<SceneObject>& o) { return !in_subtree(o.get()); });
  for (auto it = keep_end; it != objects_.end(); ++it) {
    (*it)->scene_ = &other;
    other.objects_.push_back(std::move(*it));
  }
  objects_.erase(keep_end, objects_.end());
  // Liveness is not refreshed here, so the objects keep their current live state through the move.
  root.root_active_ = true;
}

}  // namespace tb
