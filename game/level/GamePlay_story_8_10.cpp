#include "game/level/GamePlay.h"

namespace game {

// Story sequences of the eighth level's doctors and the tenth level's mechanic.

tb::Sequence GamePlay::Cutscene10() { co_return; }

void GamePlay::DocterPick() {}

void GamePlay::Mechanic() {}

}  // namespace game
