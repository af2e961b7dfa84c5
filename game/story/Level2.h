#pragma once
// The second level's scene script: a carrier walks over with a box and loads it onto
// the jeep, then holds the next one. Runs on its own clock from its start, whatever
// the player does meanwhile; it never touches the jeep's drive or camera.
#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/motion/animation.h"

namespace game {

class Level2 : public tb::Script {
 public:
  TB_COMPONENT(Level2)
  /// Authored fields: "men3" (animation controller with the integer "Box"; its object
  /// carries a PathFollower, disabled in the scene), "menbox", "jeepBox" (objects).
  /// Once per scene.
  static void describe(tb::Describe<Level2>& d);

  tb::Ref<tb::AnimationController> men3;  ///< the carrier
  tb::ObjectHandle menbox;                ///< the box in the carrier's hands
  tb::ObjectHandle jeepBox;               ///< the box on the jeep once loaded

  /// Starts CutScene.
  void on_start() override;

  /// From the start: 7.3 s the carrier sets off; 17.3 s `menbox` hidden, "Box" = 1,
  /// `jeepBox` shown; 23.3 s `menbox` shown, "Box" = 2. Seconds of game time. Ends
  /// early when the script's object is hidden.
  tb::Sequence CutScene();
};

}  // namespace game
