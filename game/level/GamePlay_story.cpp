#include "game/level/GamePlay.h"

#include "game/story/Level1Cutscene.h"

namespace game {

// The first level's opening. The other levels' story sequences live in
// GamePlay_story_2_5.cpp, GamePlay_story_6_8.cpp and GamePlay_story_8_10.cpp.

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

}  // namespace game
