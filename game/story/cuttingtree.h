#pragma once
// A tree the woodcutter fells: authored kinematic with its height frozen, it is
// handed to physics a set time after the script starts, then let drop and topple,
// and the character watching it is told it fell. One per tree.
#include <cstdint>

#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/motion/animation.h"
#include "engine/physics/body.h"

namespace game {

class cuttingtree : public tb::Script {
 public:
  TB_COMPONENT(cuttingtree)
  /// Authored fields: "t" (seconds from the start to the fall), "man" (animation
  /// controller with the integer "tree"). The object must carry a PhysicsBody.
  static void describe(tb::Describe<cuttingtree>& d);

  float t = 0.0f;                        ///< seconds of game time from the start to the fall
  tb::Ref<tb::AnimationController> man;  ///< told "tree" = 1 once the tree is down

  /// Takes the physics body of its own object into `rb`, then starts CutTree.
  void on_start() override;

  /// From the start: at `t` the body is no longer kinematic; at `t` + 1 its height
  /// freeze is lifted (every other constraint bit kept) and "tree" of `man` is 1.
  tb::Sequence CutTree();

 private:
  tb::PhysicsBody* rb = nullptr;  // on this script's own object, so it lives as long as the script
};

}  // namespace game
