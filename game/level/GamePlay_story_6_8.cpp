#include "game/level/GamePlay.h"

namespace game {

// Story sequences of the sixth level's bus, the seventh level and the eighth level's plane.

tb::Sequence GamePlay::level6() { co_return; }

tb::Sequence GamePlay::cutScene7() { co_return; }

tb::Sequence GamePlay::PlaneDeattach() { co_return; }

void GamePlay::Level6_2() {}

}  // namespace game
