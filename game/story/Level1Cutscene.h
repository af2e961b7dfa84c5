#pragma once
// The first level's scene script: the scripted arrival that opens the level. An
// arriving jeep drives in and stops, three passengers set off along their paths,
// and the player's jeep takes the arriving jeep's place (the level controller
// shows it later, GamePlay::level1Cutscen).
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/motion/animation.h"

namespace game {

class Level1Cutscene : public tb::Script {
 public:
  TB_COMPONENT(Level1Cutscene)
  /// Authored fields: "Player", "animatedMen", "Targetpos1", "jeep1" (objects),
  /// "Girl1", "man2", "girl" (animation controllers whose objects also carry a
  /// PathFollower, disabled in the scene), "jeep1Tyres" (objects carrying a
  /// RotateTransform). Handler: "Level1". Once per scene.
  static void describe(tb::Describe<Level1Cutscene>& d);

  /// The first Level1Cutscene started whose scene is still loaded; empty before
  /// any has started. The level controller reaches the opening's `girl` through it.
  static inline tb::Ref<Level1Cutscene> instance;

  tb::ObjectHandle Player;                   ///< the player's jeep
  tb::ObjectHandle animatedMen;              ///< the walking men, hidden when the jeep takes over
  tb::ObjectHandle Targetpos1;               ///< marker the player's jeep is placed on
  tb::ObjectHandle jeep1;                    ///< the arriving jeep
  tb::Ref<tb::AnimationController> Girl1;    ///< passenger, parameter "man1"
  tb::Ref<tb::AnimationController> man2;     ///< passenger, parameter "man2"
  tb::Ref<tb::AnimationController> girl;     ///< passenger, parameter "walk"
  std::vector<tb::ObjectHandle> jeep1Tyres;  ///< the arriving jeep's spinning wheels

  /// Starts Level1CutScene, then registers in `instance` if that is empty.
  void on_start() override;

  /// Handler: starts one more, independent run of Level1CutScene. Any moment the
  /// script's object is live (otherwise nothing starts).
  void Level1();

  /// The arrival, from its start: 13 s jeep1 tweened to its stop (4 s), 17 s its
  /// wheels' spinners off, 18 s Girl1 and man2 set walking ("man1", "man2" = 1),
  /// 22 s girl walking ("walk" = 1), 22.1 s animatedMen and jeep1 hidden and Player
  /// placed on Targetpos1, 30.1 s girl hidden. Seconds of game time.
  tb::Sequence Level1CutScene();
};

}  // namespace game
