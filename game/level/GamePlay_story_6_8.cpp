#include "engine/motion/path_follower.h"
#include "engine/motion/tween.h"
#include "engine/physics/body.h"
#include "game/level/GamePlay.h"
#include "game/vehicle/ColorChanger.h"
#include "game/vehicle/SoundEffects.h"

namespace game {

// Story sequences of the sixth level's bus, the seventh level and the eighth level's plane.

namespace {

using Anim = GamePlay::Anim;

// The bus: rolls into the mud, sinks in, then is held there for good.
constexpr float bus_rolls_drag = 0.01f;
constexpr float bus_sinks_drag = 4.0f;
constexpr float bus_stuck_drag = 10.0f;

// The jeep during the transfer: held, then free to drive on.
constexpr float jeep_held_drag = 100.0f;
constexpr float jeep_released_drag = 0.1f;

// Where the passengers step to once their paths are done, in their group's frame.
const tb::Vec3 woodDroper_seat{-365.458f, -7.39f, -245.429f};
const tb::Vec3 girl2_seat{-365.252f, -7.134f, -251.888f};
const tb::Vec3 girl2_turn{-0.112f, 115.812f, 0.262f};
const tb::Vec3 girl1_turn{359.792f, 94.707f, 360.454f};
constexpr double seat_step_seconds = 1.2;
constexpr double turn_seconds = 0.5;

// The jeep's final spot for the ride on, on the ground. The jeep keeps its height: the
// spot was once given at a height of 124.72 m, which on our flat ground would lift the
// held jeep into the air and drop it when it is let go.
constexpr float jeep_final_x = 243.22f;
constexpr float jeep_final_z = 82.19f;
constexpr double jeep_final_seconds = 1.0;

constexpr std::int32_t door_opens = 1;
constexpr std::int32_t door_closes = 2;

// The seventh level's train cars, in their group's frame.
const tb::Vec3 trainleft_1_end{-442.061f, 10.84f, -159.745f};
const tb::Vec3 trainleft_2_end{-442.103f, 10.815f, -160.245f};

void set_path(const Anim& who, bool on) { who.object()->find<tb::PathFollower>()->set_enabled(on); }

void walk(const Anim& who, std::int32_t clip) {
  set_path(who, true);
  who->set_int("walk", clip);
}

void halt(const Anim& who, std::int32_t clip) {
  set_path(who, false);
  who->set_int("walk", clip);
}

void door_sound(void (SoundEffects::*play)()) {
  if (SoundEffects* sounds = SoundEffects::instance.get()) (sounds->*play)();
}

void release(const GamePlay::Objs& parts, std::size_t i) { parts.at(i)->find<tb::PhysicsBody>()->set_kinematic(false); }

}  // namespace

tb::Sequence GamePlay::level6() {
  tb::PhysicsBody& body = *bus->find<tb::PhysicsBody>();
  co_await wait(10.0);
  body.set_drag(bus_rolls_drag);
  for (const Obj& part : mudBus) part->find<ColorChanger>()->isChanging = true;
  co_await wait(0.5);
  body.set_drag(bus_sinks_drag);
  co_await wait(8.0);
  body.set_drag(bus_stuck_drag);
  bus->find<tb::VehicleController>()->set_engine_running(false);
  co_await wait(7.0);
}

void GamePlay::Level6_2() { start(level6_2()); }

tb::Sequence GamePlay::level6_2() {
  timeline6_2->show();
  player_body()->set_drag(jeep_held_drag);
  co_await wait(0.5);
  const tb::SceneObject& marker = *targtPos1;
  Player->set_world_position(marker.world_position());
  Player->set_world_rotation(marker.world_rotation());
  tb::journal_placement(*Player);
  co_await wait(1.0);
  busdoor->find<tb::AnimationController>()->set_enabled(true);
  co_await wait(2.0);
  walk(woodDroper, 1);
  wood->set_enabled(true);
  co_await wait(1.3);
  halt(woodDroper, 2);
  co_await wait(1.3);
  walk(woodDroper, 3);
  walk(girl2, 1);
  co_await wait(1.47);
  set_path(woodDroper, false);
  woodDroper->set_apply_root_motion(true);
  woodDroper->set_int("walk", 4);
  halt(girl1, 2);
  co_await wait(1.0);
  door_sound(&SoundEffects::DoorOpen);
  leftdoor->set_int("door", door_opens);
  co_await wait(2.5);
  tb::tween_local_position(*woodDroper.object(), woodDroper_seat, seat_step_seconds);
  walk(girl1, 1);
  co_await wait(0.5);
  set_path(girl2, false);
  tb::tween_local_rotation(*girl2.object(), girl2_turn, turn_seconds);
  co_await wait(0.5);
  girl2->set_int("walk", 2);
  girl2->set_apply_root_motion(true);
  co_await wait(2.3);
  tb::tween_local_position(*girl2.object(), girl2_seat, seat_step_seconds);
  co_await wait(1.0);
  set_path(girl1, false);
  tb::tween_local_rotation(*girl1.object(), girl1_turn, turn_seconds);
  girl1->set_int("walk", 2);
  girl1->set_apply_root_motion(true);
  co_await wait(0.8);
  door_sound(&SoundEffects::DoorClose);
  leftdoor->set_int("door", door_closes);
  walk(man1, 1);
  co_await wait(0.5);
  backSit_6_jeep->show();
  backSit_6_bus->hide();
  co_await wait(0.5);
  tb::tween_local_position(*Player, {jeep_final_x, Player->local_position().y, jeep_final_z}, jeep_final_seconds);
  co_await wait(2.0);
  walk(man1_1, 1);
  co_await wait(1.0);
  halt(man1, 2);
  co_await wait(0.7);
  man1->set_int("walk", 3);
  co_await wait(3.7);
  halt(man1_1, 2);
  co_await wait(0.7);
  man1_1->set_int("walk", 3);
  co_await wait(5.1);
  chekpoint6_2->show();
  dumpersit_6_bus->hide();
  dumpersit_6_jeep->show();
  tb::PhysicsBody& body = *player_body();
  body.set_drag(jeep_released_drag);
  body.set_interpolation(tb::Interpolation::interpolate);
}

tb::Sequence GamePlay::cutScene7() {
  co_await wait(56.0);
  tb::tween_local_position(*trainleft_1, trainleft_1_end, 0.7);
  co_await wait(2.6);
  tb::tween_local_position(*trainleft_2, trainleft_2_end, 0.4);
}

tb::Sequence GamePlay::PlaneDeattach() {
  // The parts come off in this order, not the array's; 0 and 1 stay on.
  co_await wait(5.0);
  release(PlanChild, 3);
  co_await wait(1.5);
  release(PlanChild, 2);
  co_await wait(0.5);
  release(PlanChild, 5);
  co_await wait(0.2);
  release(PlanChild, 6);
  co_await wait(0.5);
  release(PlanChild, 4);
}

}  // namespace game
