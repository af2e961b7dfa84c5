#include "game/level/GamePlay.h"

#include "game/story/Level1Cutscene.h"

namespace game {

// The opening sequences of the levels. The story scenes fill them in; until then
// each is a sequence that ends at once.

tb::Sequence GamePlay::level1Cutscen() {
  co_await wait(25.0);
  // Level1Cutscene put the hidden jeep on its marker at 22.1 s.
  Player->show();
  co_await wait(15.0);
  hide_opening_girl();
}

tb::Sequence GamePlay::level1Cutscen1() {
  co_await wait(13.0);
  hide_opening_girl();
}

void GamePlay::hide_opening_girl() {
  // The opening's script may be gone (never started, or of an unloaded scene).
  if (Level1Cutscene* opening = Level1Cutscene::instance.get()) {
    if (tb::SceneObject* o = opening->girl.object().get()) o->hide();
  }
}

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
