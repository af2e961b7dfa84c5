#pragma once
// The fifth level's scene script: the driver walks off, stops, walks on at an easy
// pace, and one character takes another's place.
#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/motion/animation.h"

namespace tb {
class PathFollower;
}

namespace game {

class Level5 : public tb::Script {
 public:
  TB_COMPONENT(Level5)
  /// Authored fields: "driver" (animation controller with the integer "walk"; its
  /// object carries a PathFollower, disabled in the scene), "man1st", "man2nd"
  /// (objects). Once per scene.
  static void describe(tb::Describe<Level5>& d);

  tb::Ref<tb::AnimationController> driver;  ///< the walking driver
  tb::ObjectHandle man1st;                  ///< hidden at the end of the scene
  tb::ObjectHandle man2nd;                  ///< shown at the end of the scene

  /// Starts CutScene.
  void on_start() override;

  /// From the start: 18 s "walk" = 1 and the driver's path on; 23 s path off (he
  /// halts where he is), "walk" = 0; 24 s path on again at 1 m/s, resuming from where
  /// he halted, "walk" = 2, `man1st` hidden, `man2nd` shown. Seconds of game time.
  tb::Sequence CutScene();

 private:
  tb::PathFollower& driver_path() const;
};

}  // namespace game
