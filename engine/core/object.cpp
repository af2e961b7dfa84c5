/*
 * Keeps the object tree, its transforms and its liveness consistent as objects are shown, hidden,
 * moved or reparented. Local transforms are what is stored; world values are composed up the
 * parents on each request, and every change to one takes a new pose stamp through moved().
 * Liveness is stored per object and pushed downwards by refresh_live, so code that changes a shown
 * flag or a parent must call it afterwards. Parent and child links are raw pointers and own
 * nothing.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace tb {

SceneObject::SceneObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), slot_(ObjectSlots::acquire(this)), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Components go first, newest first, while the object is still whole.
  while (!components_.empty()) components_.pop_back();
  ObjectSlots::release(slot_);
}

void SceneObject::add_component(std::unique_ptr<Component> component) {
  // The owner is set before the component hears anything, since its on_live_changed may reach for
  // its object.
  component->owner_ = this;
  components_.push_back(std::move(component));
  // On an object that is not live the component hears nothing yet; refresh_live tells it later.
  if (live_) {
    const World::LiveChange change(*world_);
    components_.back()->on_live_changed(true);
  }
}

void SceneObject::set_shown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  if (world_->journal().on()) world_->journal().event(shown ? "show" : "hide").obj(*this).path(*this);
  const World::LiveChange change(*world_);
  refresh_live();
}

void SceneObject::refresh_live() {
  const bool now = shown_ && (parent_ != nullptr ? parent_->live_ : root_active_);
  // An unchanged object ends the walk: what lies below depends on this value, so a child shown
  // under a hidden parent needs no visit.
  if (now == live_) return;
  // Stored before the calls below, because components may ask for it and the children compute
  // theirs from it.
  live_ = now;
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->on_live_changed(now);
  // By index: a component's call may add children; new ones are refreshed on adding.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refresh_live();
}

// Components still hear on_live_changed(false), which takes a script off the update list and ends
// its sequences. Children are not visited and nothing is journaled.
void SceneObject::drop_live_silently() {
  if (!live_) return;
  live_ = false;
  for (auto& c : components_) c->on_live_changed(false);
}

void SceneObject::set_parent(SceneObject* new_parent, bool keep_world) {
  if (new_parent == parent_) return;
  // Read before the link changes, as both values depend on the old parent.
  const Vec3 wp = world_position();
  const Quat wr = world_rotation();
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else {
    scene_->forget_root(*this);
  }
  parent_ = new_parent;
  moved();
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
  } else {
    scene_->roots_.push_back(this);
    // Only roots consult this flag, so it is worked out afresh when a child becomes one.
    root_active_ = scene_ == world_->scene() || scene_ == &world_->kept();
  }
  // Runs after the new link is in place, since the setters convert into the new parent's frame.
  // Scale is not preserved.
  if (keep_world) {
    set_world_position(wp);
    set_world_rotation(wr);
  }
  const World::LiveChange change(*world_);
  refresh_live();
}

SceneObject* SceneObject::child(std::string_view name) const {
  for (SceneObject* c : children_) {
    if (c->name_ == name) return c;
  }
  return nullptr;
}

// An empty path gives this object itself. Each part follows the first child of that name with no
// backtracking, so a later sibling of the same name is not tried.
SceneObject* SceneObject::find_path(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    at = at->child(part);
    if (at == nullptr) return nullptr;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

void SceneObject::append_path(std::string& out) const {
  if (parent_ != nullptr) {
    parent_->append_path(out);
    out.push_back('/');
  }
  out += name_;
}

std::string SceneObject::path() const {
  std::string out;
  append_path(out);
  return out;
}

Pose SceneObject::world_pose() const {
  if (parent_ == nullptr) return {local_position_, local_rotation_, local_scale_};
  // One walk up the parents; the same composition as the single values below.
  const Pose up = parent_->world_pose();
  // Scale applies first, then rotation, then the offset: under an unrotated parent at x 10 with
  // scale 2, a local x of 1 lands at 12.
  return {up.position + up.rotation * (up.scale * local_position_), up.rotation * local_rotation_,
          up.scale * local_scale_};
}

Vec3 SceneObject::world_position() const {
  if (parent_ == nullptr) return local_position_;
  const Pose up = parent_->world_pose();
  return up.position + up.rotation * (up.scale * local_position_);
}

Quat SceneObject::world_rotation() const {
  if (parent_ == nullptr) return local_rotation_;
  return parent_->world_rotation() * local_rotation_;
}

Vec3 SceneObject::world_scale() const {
  if (parent_ == nullptr) return local_scale_;
  return parent_->world_scale() * local_scale_;
}

void SceneObject::set_world_position(const Vec3& p) {
  if (parent_ == nullptr) {
    local_position_ = p;
    moved();
    return;
  }
  const Pose up = parent_->world_pose();
  const Vec3 s = up.scale;
  const Vec3 unrotated = glm::inverse(up.rotation) * (p - up.position);
  // Undoes world_pose step by step: 12 less 10 is 2, divided by scale 2 gives 1. An axis with zero
  // scale cannot be undone and gets 0 instead of a division by zero.
  local_position_ = Vec3(s.x != 0.0f ? unrotated.x / s.x : 0.0f, s.y != 0.0f ? unrotated.y / s.y : 0.0f,
                         s.z != 0.0f ? unrotated.z / s.z : 0.0f);
  moved();
}

void SceneObject::set_world_rotation(const Quat& r) {
  local_rotation_ = parent_ == nullptr ? r : glm::inverse(parent_->world_rotation()) * r;
  moved();
}

void SceneObject::keep_across_loads() {
  if (kept_) return;
  // Only whole trees travel: a child is kept through its root.
  SceneObject* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  // A second call through another object of the tree finds the root already in the kept scene and
  // moves nothing; only that object's own flag is set.
  if (root->scene_ != &world_->kept()) root->scene_->move_subtree_to(*root, world_->kept());
  kept_ = true;
}

}  // namespace tb
