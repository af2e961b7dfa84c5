#pragma once
// The level selection of the main menu: two level panels (levels 1 to 5 and 6 to
// 10), the locks over the levels not yet open, the highlighted level button and the
// select buttons that open the loading panel. Its static level index is the game's
// one piece of process-wide state: which level the gameplay scene plays.
#include <cstdint>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/motion/animation.h"
#include "engine/ui/button.h"
#include "game/levels.h"

namespace game {

class LevelSlection : public tb::Script {
 public:
  TB_COMPONENT(LevelSlection)
  static void describe(tb::Describe<LevelSlection>& d);

  /// Index of the level being played, first_level to last_level (game/levels.h).
  /// Lives as long as the process, starts at the first, never stored.
  static inline std::int32_t LevelNo = first_level;

  /// Start: hides lock i when the stored flag "Level<i>" is exactly 1 (level i is
  /// finished, so the level after it is open). Other locks keep their authored state.
  void on_start() override;

  /// A level button: makes index the level to play, lets the select buttons answer,
  /// grows that level's button to 1.3 over 0.5 s and snaps every other one back to
  /// 1 at once, and sets the prompts going. Does not look at the locks: a lock
  /// covers its button.
  void Level(std::int32_t index);
  /// A select button: shows the loading panel (which loads the gameplay scene 3 s
  /// later), then asks for an interstitial and the bottom-left rectangle banner.
  void Sletect();
  /// The level panels' back control: the select buttons stop answering and the
  /// prompts stop. The level index and the buttons' scales stay as they are.
  void Back();

  // Scene references.
  tb::Ref<tb::Button> select;                   ///< the first mode's select button, authored disabled
  tb::Ref<tb::Button> select2;                  ///< the second mode's select button, authored disabled
  std::vector<tb::ObjectHandle> levels;         ///< the ten level buttons; entry i is level index i
  std::vector<tb::ObjectHandle> locks;          ///< entry i covers the button of level index i + 1
  tb::ObjectHandle LoadingPenel;                ///< the loading panel, authored hidden
  tb::Ref<tb::AnimationController> SlectText;   ///< prompt beside select, authored disabled
  tb::Ref<tb::AnimationController> SlectText2;  ///< prompt beside select2, authored disabled
};

}  // namespace game
