#pragma once
// Animation controllers: the state that drives a character's or a door's animation.
// Scripts switch the controller on and off and set integer parameters by name
// ("walk", "door", ...); what each value looks like is authored for the renderer,
// which reads the parameters. No clip is played here.
//
// Parameters are declared in the scene ("parameters": a list of names), each
// starting at 0. Only declared names can be set: a set of any other name is refused
// (nothing is stored, get_int reads 0) and journaled as "anim_refused", so a name
// missing from a scene shows in the trace instead of growing the controller while
// a level runs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/describe.h"

namespace tb {

class AnimationController final : public Component {
 public:
  TB_COMPONENT(AnimationController)
  /// Authored fields: "enabled" (default true), "parameters" (list of names, each
  /// starting at 0), "applyRootMotion" (default false).
  static void describe(Describe<AnimationController>& d);

  /// A disabled controller holds its pose; its parameters can still be set and
  /// keep their values. A change is journaled ("animator", "obj", "enabled").
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);

  /// Sets a declared parameter. Every call is journaled ("anim", "obj", "param",
  /// "value"), also one that sets the value it already has: the scripts set them as
  /// events. An undeclared name is refused: false, nothing stored, journaled as
  /// "anim_refused" with the same keys. Allocates nothing; any moment.
  bool set_int(std::string_view name, std::int32_t value);
  /// The parameter's value; 0 for a name that is not declared.
  std::int32_t get_int(std::string_view name) const;
  bool has_parameter(std::string_view name) const { return find(name) != nullptr; }

  /// Adds a parameter (at 0) unless it exists. Allocates: for scenes built in code,
  /// before they run.
  void declare(std::string name);

  /// Whether the animation moves the object (root motion) rather than the path
  /// follower or the scripts. Stored for the renderer; a change is journaled
  /// ("root_motion", "obj", "value").
  bool applies_root_motion() const { return apply_root_motion_; }
  void set_apply_root_motion(bool on);

 protected:
  void on_bound() override;

 private:
  struct Parameter {
    std::string name;
    std::int32_t value = 0;
  };
  const Parameter* find(std::string_view name) const;
  Parameter* find(std::string_view name) {
    return const_cast<Parameter*>(static_cast<const AnimationController*>(this)->find(name));
  }

  bool enabled_ = true;
  bool apply_root_motion_ = false;
  std::vector<std::string> authored_names_;  // as read from the scene, moved into params_
  std::vector<Parameter> params_;
};

}  // namespace tb
