#include "game/level/GamePlay.h"

namespace game {

// Story sequences of the second to fifth levels.

tb::Sequence GamePlay::WoodMan() { co_return; }

void GamePlay::AttachJeep() {}

}  // namespace game
