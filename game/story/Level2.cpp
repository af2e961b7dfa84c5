/*
 * Runs one timed sequence that sets the carrier walking, then moves the box by hiding one object
 * and showing another. The waits add up, so changing one shifts the later steps.
 */
#include "game/story/Level2.h"

#include "engine/motion/path_follower.h"

namespace game {

void Level2::describe(tb::Describe<Level2>& d) {
  d.once_per_scene();
  d.field("men3", &Level2::men3).needs<tb::PathFollower>();
  d.field("menbox", &Level2::menbox);
  d.field("jeepBox", &Level2::jeepBox);
}

void Level2::on_start() { start(CutScene()); }

tb::Sequence Level2::CutScene() {
  co_await wait(7.3);
  men3.object()->find<tb::PathFollower>()->set_enabled(true);
  co_await wait(10.0);
  // The box goes from the carrier's hands onto the jeep.
  menbox->hide();
  men3->set_int("Box", 1);
  jeepBox->show();
  co_await wait(6.0);
  menbox->show();
  men3->set_int("Box", 2);
}

}  // namespace game
