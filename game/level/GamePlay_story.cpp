#include "game/level/GamePlay.h"

namespace game {

// The opening sequences of the levels. The story scenes fill them in; until then
// each is a sequence that ends at once.

tb::Sequence GamePlay::level1Cutscen() { co_return; }

tb::Sequence GamePlay::WoodMan() { co_return; }

tb::Sequence GamePlay::level6() { co_return; }

tb::Sequence GamePlay::cutScene7() { co_return; }

tb::Sequence GamePlay::PlaneDeattach() { co_return; }

tb::Sequence GamePlay::Cutscene10() { co_return; }

// Handlers the jeep's zones call. The level flow and the story scenes fill them in;
// until then they do nothing.

void GamePlay::AttachJeep() {}

void GamePlay::Level6_2() {}

void GamePlay::DocterPick() {}

void GamePlay::Mechanic() {}

}  // namespace game
