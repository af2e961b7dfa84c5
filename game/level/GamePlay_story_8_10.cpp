// Story sequences of the eighth level's doctors and the tenth level's mechanic. The
// comments give each step's time from the start of its sequence.
#include "engine/motion/path_follower.h"
#include "engine/motion/tween.h"
#include "engine/physics/body.h"
#include "engine/vehicle/ai_driver.h"
#include "game/level/GamePlay.h"
#include "game/vehicle/SoundEffects.h"

namespace game {

namespace {
// The pick-up holds the jeep while the doctors board; it drives normally afterwards.
constexpr float pickup_drag = 8.0f;
constexpr float after_pickup_drag = 0.1f;
// Where the second doctor steps up into the jeep, in its parent's frame.
const tb::Vec3 doctor2_seat{-329.111f, 9.875305f, -469.56f};
constexpr double doctor2_step_seconds = 0.5;
// The pick-up camera turns after the second ambulance.
const tb::Vec3 cam8_turn{3.712f, 20.623f, 0.0f};
constexpr double cam8_turn_seconds = 3.0;

// The broken-down jeep lurches on short pulses of drag and is then held for good.
constexpr float lurch_drag = 4.0f;
constexpr float rolling_drag = 0.01f;
constexpr float broken_down_drag = 50.0f;
// The player's jeep is held at the mechanic's shop while the scene plays.
constexpr float mechanic_hold_drag = 50.0f;
constexpr double mechanic_scene_seconds = 34.0;

constexpr std::int32_t door_opens = 1;
constexpr std::int32_t door_closes = 2;

// Send and stop: the character's path follower walks it on or halts it where it is.
void walk(const GamePlay::Anim& character, bool on) { character->object().find<tb::PathFollower>()->set_enabled(on); }
void drive(const GamePlay::Obj& vehicle, bool on) { vehicle->find<tb::AiDriver>()->set_enabled(on); }
tb::PhysicsBody& body_of(const GamePlay::Obj& o) { return *o->find<tb::PhysicsBody>(); }
}  // namespace

void GamePlay::DocterPick() { start(Doctors()); }

tb::Sequence GamePlay::Doctors() {
  SoundEffects& sounds = *SoundEffects::instance;
  body_of(Player).set_drag(pickup_drag);
  fadder->show();
  co_await wait(1.0);
  // 1 s: behind the fade, the pick-up camera and the jeep at the doctors.
  DriveCam->hide();
  DriveControls->hide();
  Cam8->show();
  teleport_to(docterPickPoss);
  co_await wait(2.0);
  // 3 s: the doctors walk to the jeep one after another.
  fadder->hide();
  walk(doctor2, true);
  doctor2->set_int("doctor", 1);
  co_await wait(1.2);
  walk(doctor1, true);
  doctor1->set_int("doctor", 1);
  walk(doctor2, false);
  doctor2->set_int("doctor", 2);
  co_await wait(1.0);
  // 5.2 s
  rightDoor->set_int("door", door_opens);
  sounds.DoorOpen();
  co_await wait(0.5);
  // 5.7 s
  walk(doctor3, true);
  doctor3->set_int("doctor", 1);
  walk(doctor1, false);
  doctor1->set_int("doctor", 2);
  co_await wait(1.0);
  // 6.7 s
  FRdoor->set_int("door", door_opens);
  sounds.DoorOpen();
  co_await wait(0.8);
  // 7.5 s
  tb::tween_local_position(*doctor2.object(), doctor2_seat, doctor2_step_seconds);
  walk(doctor3, false);
  doctor3->set_int("doctor", 2);
  co_await wait(2.0);
  // 9.5 s
  FRdoor->set_int("door", door_closes);
  co_await wait(1.0);
  // 10.5 s: the first ambulance drives off.
  sounds.DoorClose();
  drive(ambulence1, true);
  co_await wait(0.3);
  // 10.8 s
  rightDoor->set_int("door", door_closes);
  sounds.DoorClose();
  co_await wait(3.7);
  // 14.5 s: the second one follows while the camera turns after it.
  drive(ambulence2, true);
  tb::tween_local_rotation(*Cam8, cam8_turn, cam8_turn_seconds);
  co_await wait(7.0);
  // 21.5 s
  fadder->show();
  co_await wait(1.0);
  // 22.5 s: behind the fade, the doctors seated and the forest on fire.
  DriveCam->show();
  DriveControls->show();
  Cam8->hide();
  Jeep_doctor->show();
  pick_doctor->hide();
  object_2_8->show();
  unfiredTree->hide();
  firedTree->show();
  co_await wait(1.5);
  // 24 s: the jeep is the player's again.
  fadder->hide();
  body_of(Player).set_drag(after_pickup_drag);
  body_of(Player).set_interpolation(tb::Interpolation::interpolate);
}

tb::Sequence GamePlay::Cutscene10() {
  tb::PhysicsBody& body = body_of(jeep10);
  co_await wait(11.0);
  // 11 s to 15.8 s: three lurches, then the breakdown.
  for (int lurch = 0; lurch < 3; ++lurch) {
    body.set_drag(lurch_drag);
    co_await wait(0.5);
    body.set_drag(rolling_drag);
    co_await wait(lurch < 2 ? 1.0 : 1.3);
  }
  body.set_drag(broken_down_drag);
  jeep10->find<tb::VehicleController>()->set_engine_running(false);
  drive(jeep10, false);
}

void GamePlay::Mechanic() { start(MechanicPick()); }

tb::Sequence GamePlay::MechanicPick() {
  body_of(Player).set_drag(mechanic_hold_drag);
  CutScene10_2->show();
  teleport_to(pickMechanic);
  co_await wait(mechanic_scene_seconds);
  body_of(Player).set_drag(rolling_drag);
}

}  // namespace game
