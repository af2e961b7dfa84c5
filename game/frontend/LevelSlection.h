#pragma once
// The level selection of the main menu. Its static level index is the game's one
// piece of process-wide state: which level (0 to 9) the gameplay scene plays.
#include <cstdint>

#include "engine/core/script.h"
#include "engine/core/describe.h"

namespace game {

class LevelSlection : public tb::Script {
 public:
  TB_COMPONENT(LevelSlection)
  static void describe(tb::Describe<LevelSlection>& d);

  /// Index of the level being played, 0 (first) to 9 (tenth). Lives as long as the
  /// process, starts at 0, never stored.
  static inline std::int32_t LevelNo = 0;

  /// A level button: makes index the level to play.
  void Level(std::int32_t index);
};

}  // namespace game
