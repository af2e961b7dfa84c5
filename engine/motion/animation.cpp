/*
 * Keeps a small list of named integers that scripts write and read, plus two switches. Binding
 * turns the authored names into parameters at 0; after that a set looks its name up by linear
 * search and is journaled whether it succeeds or not. The switches are journaled only when they
 * change.
 */
#include "engine/motion/animation.h"

#include <algorithm>
#include <utility>

#include "engine/core/world.h"

namespace tb {

void AnimationController::describe(Describe<AnimationController>& d) {
  d.field("enabled", &AnimationController::enabled_);
  d.field("parameters", &AnimationController::authored_names_);
  d.field("applyRootMotion", &AnimationController::apply_root_motion_);
}

void AnimationController::on_bound() {
  params_.reserve(params_.size() + authored_names_.size());
  for (std::string& name : authored_names_) declare(std::move(name));
  // The strings have been moved from, so the emptied list keeps a second bind from declaring
  // leftovers.
  authored_names_.clear();
  authored_names_.shrink_to_fit();
}

void AnimationController::set_enabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  world().journal().event("animator").obj(object()).boolean("enabled", enabled);
}

const AnimationController::Parameter* AnimationController::find(std::string_view name) const {
  auto it = std::find_if(params_.begin(), params_.end(), [&](const Parameter& p) { return p.name == name; });
  // Points into params_, so a later declare that grows the vector invalidates it.
  return it != params_.end() ? &*it : nullptr;
}

bool AnimationController::set_int(std::string_view name, std::int32_t value) {
  Parameter* p = find(name);
  world()
      .journal()
      .event(p != nullptr ? "anim" : "anim_refused")
      .obj(object())
      .str("param", name)
      .integer("value", value);
  if (p == nullptr) return false;
  p->value = value;
  return true;
}

std::int32_t AnimationController::get_int(std::string_view name) const {
  const Parameter* p = find(name);
  return p != nullptr ? p->value : 0;
}

void AnimationController::declare(std::string name) {
  // A repeated name keeps the first entry and its current value.
  if (find(name) != nullptr) return;
  params_.push_back(Parameter{std::move(name), 0});
}

void AnimationController::set_apply_root_motion(bool on) {
  if (on == apply_root_motion_) return;
  apply_root_motion_ = on;
  world().journal().event("root_motion").obj(object()).boolean("value", on);
}

}  // namespace tb
