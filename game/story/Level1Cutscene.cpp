/*
 * Plays the first level's opening as one coroutine of timed steps, each wait counted from the step
 * before, so changing one shifts all that follow. The arriving jeep is moved by a tween that runs
 * alongside the waits, the passengers by path followers that are switched on when their turn
 * comes.
 */
#include "game/story/Level1Cutscene.h"

#include "engine/motion/path_follower.h"
#include "engine/motion/tween.h"
#include "engine/physics/body.h"
#include "game/vehicle/RotateTransform.h"

namespace game {

namespace {

// Where the arriving jeep rolls to, in its parent's frame, and how long it takes.
const tb::Vec3 jeep1_stop{-2.19f, 1.502f, 17.22662f};
constexpr double jeep1_roll_seconds = 4.0;

// Does nothing when the object is gone or has no PathFollower. The walking animation is separate:
// the caller sets its parameter.
void walk(const tb::Ref<tb::AnimationController>& who) {
  if (tb::SceneObject* o = who.object().get()) {
    if (tb::PathFollower* path = o->find<tb::PathFollower>()) path->set_enabled(true);
  }
}

}  // namespace

void Level1Cutscene::describe(tb::Describe<Level1Cutscene>& d) {
  d.once_per_scene();
  d.field("Player", &Level1Cutscene::Player);
  d.field("animatedMen", &Level1Cutscene::animatedMen);
  d.field("Targetpos1", &Level1Cutscene::Targetpos1);
  d.field("jeep1", &Level1Cutscene::jeep1);
  d.field("Girl1", &Level1Cutscene::Girl1);
  d.field("man2", &Level1Cutscene::man2);
  d.field("girl", &Level1Cutscene::girl);
  d.field("jeep1Tyres", &Level1Cutscene::jeep1Tyres);
  d.handler("Level1", &Level1Cutscene::Level1);
}

void Level1Cutscene::on_start() {
  start(Level1CutScene());
  // A script of an unloaded scene reads as empty, so each load registers its own.
  if (!instance) instance = self<Level1Cutscene>();
}

void Level1Cutscene::Level1() { start(Level1CutScene()); }

tb::Sequence Level1Cutscene::Level1CutScene() {
  co_await wait(13.0);
  tb::tween_local_position(*jeep1, jeep1_stop, jeep1_roll_seconds);
  // Matches jeep1_roll_seconds, so the wheels stop as the jeep comes to rest; change both
  // together.
  co_await wait(4.0);
  for (const tb::ObjectHandle& tyre : jeep1Tyres) {
    if (RotateTransform* spin = tyre->find<RotateTransform>()) spin->set_enabled(false);
  }
  co_await wait(1.0);
  walk(Girl1);
  Girl1->set_int("man1", 1);
  walk(man2);
  man2->set_int("man2", 1);
  co_await wait(4.0);
  girl->set_int("walk", 1);
  walk(girl);
  co_await wait(0.1);
  // No wait from here until jeep1 is hidden, so the whole swap happens in one step.
  animatedMen->hide();
  const tb::SceneObject& marker = *Targetpos1;
  Player->set_world_position(marker.world_position());
  Player->set_world_rotation(marker.world_rotation());
  tb::journal_placement(*Player);
  jeep1->hide();
  co_await wait(8.0);
  // By now she has been walking for 8.1 s, 0.1 before the swap and 8 after it.
  girl.object()->hide();
}

}  // namespace game
