// Level completion: the finish stops the jeep and runs the level's closing scene,
// which ends with the ad break and the win panel. Each level's scene is one block of
// the closing sequence; the comments give each step's time from the finish.
#include "engine/motion/path_follower.h"
#include "engine/motion/tween.h"
#include "engine/physics/body.h"
#include "engine/services/ads.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/vehicle/SoundEffects.h"

namespace game {

namespace {
// The finish holds the jeep in place while the closing scene plays.
constexpr float finish_drag = 4.0f;
// The eighth level's drop-off holds it harder still: the doctors get out beside it.
constexpr float doctors_drop_drag = 100.0f;
constexpr double ad_panel_seconds = 2.0;
// The walkers that step off the sixth and seventh levels' vehicles last start from
// this point near the door; the scene is built around it.
const tb::Vec3 last_walker_start{-369.12f, -7.72f, -244.0f};
constexpr double last_walker_move_seconds = 0.8;
// The seventh level's first passenger hurries off once the doors have closed.
constexpr float hurry_speed = 3.0f;

// The characters are authored with their controllers off and standing still.
void wake(const GamePlay::Anim& character) { character->set_enabled(true); }
void send(const GamePlay::Anim& character) { character->object().find<tb::PathFollower>()->set_enabled(true); }
// A walker gets up and walks to the door (walk 1), then off down its path (walk 2).
void walk_to_door(const GamePlay::Anim& walker) {
  wake(walker);
  walker->set_int("walk", 1);
}
void walk_off(const GamePlay::Anim& walker) {
  send(walker);
  walker->set_int("walk", 2);
}
void play_door_open() { SoundEffects::instance->DoorOpen(); }
void play_door_close() { SoundEffects::instance->DoorClose(); }
}  // namespace

void GamePlay::LevelComplete() {
  player_vehicle()->set_engine_running(false);
  // The ambient step of some blocks runs now, before the drag is set.
  start(LevelsComplete());
  player_body()->set_drag(finish_drag);
  DriveControls->hide();
}

tb::Sequence GamePlay::LevelsComplete() {
  switch (LevelSlection::LevelNo) {
    case 0:
      return closing_level1();
    case 1:
      return closing_short(Obj{}, cam2);
    case 2:
      return closing_short(windSounds, cam2);
    case 3:
      return closing_short(rainSound, lastcam);
    case 4:
      return closing_short(windSounds, cam2);
    case 5:
      return closing_drop_off({&dropPos, true, &last_3, &last_4, nullptr, nullptr, false, &last_5});
    case 6:
      return closing_drop_off({&target7_end, false, &last7_1, &last7_2, &last7_4, &FRdoor, true, &last7_3});
    case 7:
      return closing_level8();
    case 8:
      return closing_level9();
    case 9:
      return closing_level10();
    default:
      return no_closing();
  }
}

// --- Building blocks -----------------------------------------------------------

void GamePlay::fader_on() { fadder->show(); }

void GamePlay::fader_off() { fadder->hide(); }

void GamePlay::teleport_to(const Obj& marker) {
  Player->set_world_position(marker->world_position());
  Player->set_world_rotation(marker->world_rotation());
  tb::journal_placement(*Player);
}

void GamePlay::camera_to(const Obj& camera) {
  DriveCam->hide();
  camera->show();
}

void GamePlay::award() {
  SoundEffects::instance->LevelComplete();
  LevelUpEffect2->show();
}

void GamePlay::ad_break_begin() { Adspanel->show(); }

void GamePlay::ad_break_end(bool drop_passengers) {
  tb::AdService& ads = tb::ads_of(world());
  ads.show_interstitial();
  ads.show_rect_banner();
  Adspanel->hide();
  winPanel->show();
  if (drop_passengers) dropasseng->hide();
}

// --- Blocks --------------------------------------------------------------------

tb::Sequence GamePlay::no_closing() { co_return; }

tb::Sequence GamePlay::closing_level1() {
  co_await wait(1.0);
  fader_on();  // 1 s
  co_await wait(1.0);
  teleport_to(Targetpos2);  // 2 s
  sitMen->hide();
  animatedMen1->show();
  man3->set_int("man1", 1);
  man4->set_int("man2", 1);
  camera_to(cam1);
  SoundEffects::instance->LevelComplete();
  LevelUpEffect1->show();
  co_await wait(2.0);
  fader_off();  // 4 s
  co_await wait(3.0);
  ad_break_begin();  // 7 s
  co_await wait(ad_panel_seconds);
  ad_break_end(false);  // 9 s
  co_await wait(6.0);
  man3->object().hide();  // 15 s
  man4->object().hide();
}

tb::Sequence GamePlay::closing_short(Obj ambient, Obj camera) {
  if (ambient) ambient->hide();  // 0 s; the second level has no ambient step
  co_await wait(1.0);
  fader_on();  // 1 s
  co_await wait(1.0);
  camera_to(camera);  // 2 s
  co_await wait(1.0);
  fader_off();  // 3 s
  award();
  co_await wait(3.0);
  ad_break_begin();  // 6 s
  co_await wait(ad_panel_seconds);
  ad_break_end(false);  // 8 s
}

// Times for the sixth level; the seventh has no dumper men and runs 1 s earlier
// from the first passenger on.
tb::Sequence GamePlay::closing_drop_off(DropOff d) {
  windSounds->hide();  // 0 s
  co_await wait(1.0);
  fader_on();  // 1 s
  co_await wait(1.0);
  teleport_to(*d.marker);  // 2 s
  camera_to(cam2);
  player_vehicle()->set_engine_running(true);
  co_await wait(1.0);
  fader_off();  // 3 s
  if (d.dumpers) {
    wake(dumper_last_1);
    wake(dumper_last_2);
    co_await wait(0.5);
    send(dumper_last_2);  // 3.5 s
    send(dumper_last_1);
    co_await wait(0.5);
    dumper_last_1->set_int("jump", 1);  // 4 s
    dumper_last_2->set_int("jump", 1);
  }
  co_await wait(1.0);
  const Anim& first = *d.first;
  const Anim& second = *d.second;
  const Anim& last = *d.last;
  walk_to_door(first);  // 5 s
  leftdoor->set_int("door", 1);
  play_door_open();
  co_await wait(0.5);
  walk_to_door(second);  // 5.5 s
  if (d.beside_second != nullptr) walk_to_door(*d.beside_second);
  play_door_open();
  // Where the front right door opens too (the seventh level), the right door is
  // authored off and is switched on first.
  if (d.front_right_door != nullptr) rightDoor->set_enabled(true);
  rightDoor->set_int("door", 1);
  if (d.front_right_door != nullptr) (*d.front_right_door)->set_int("door", 1);
  co_await wait(3.0);
  walk_off(first);  // 8.5 s
  tb::tween_local_position(last->object(), last_walker_start, last_walker_move_seconds);
  co_await wait(0.5);
  play_door_close();  // 9 s
  rightDoor->set_int("door", 2);
  if (d.front_right_door != nullptr) (*d.front_right_door)->set_int("door", 2);
  if (d.hurry_first) {
    co_await wait(1.0);
    first->object().find<tb::PathFollower>()->set_speed(hurry_speed);  // 10 s
    first->set_int("walk", 3);
    co_await wait(0.5);
  } else {
    co_await wait(1.5);
  }
  walk_off(second);  // 10.5 s
  if (d.beside_second != nullptr) walk_off(*d.beside_second);
  walk_to_door(last);
  co_await wait(3.5);
  play_door_close();  // 14 s
  leftdoor->set_int("door", 2);
  co_await wait(1.0);
  walk_off(last);  // 15 s
  player_vehicle()->set_engine_running(false);
  award();
  co_await wait(3.0);
  ad_break_begin();  // 18 s
  co_await wait(ad_panel_seconds);
  ad_break_end(true);  // 20 s
}

tb::Sequence GamePlay::closing_level8() {
  windSounds->hide();  // 0 s
  co_await wait(1.0);
  fader_on();  // 1 s
  co_await wait(1.0);
  teleport_to(targetpos8);  // 2 s
  player_body()->set_drag(doctors_drop_drag);
  camera_to(cam2);
  player_vehicle()->set_engine_running(true);
  co_await wait(1.0);
  fader_off();  // 3 s
  co_await wait(1.0);
  for (const Anim* doctor : {&doctor_last_1, &doctor_last_2, &doctor_last_3}) {  // 4 s
    wake(*doctor);
    (*doctor)->set_int("doctor", 1);
  }
  play_door_open();
  for (const Anim* door : {&rightDoor, &leftdoor, &FRdoor}) {
    (*door)->set_enabled(true);
    (*door)->set_int("door", 1);
  }
  co_await wait(3.5);
  play_door_close();  // 7.5 s
  rightDoor->set_int("door", 2);
  leftdoor->set_int("door", 2);
  FRdoor->set_int("door", 2);
  co_await wait(1.5);
  for (const Anim* doctor : {&doctor_last_1, &doctor_last_2, &doctor_last_3}) {  // 9 s
    send(*doctor);
    (*doctor)->set_int("doctor", 2);
  }
  co_await wait(1.0);
  ambulence1->find<tb::VehicleController>()->set_engine_running(false);  // 10 s
  ambulence2->find<tb::VehicleController>()->set_engine_running(false);
  player_vehicle()->set_engine_running(false);
  award();
  co_await wait(2.0);
  ad_break_begin();  // 12 s
  co_await wait(ad_panel_seconds);
  ad_break_end(true);  // 14 s
}

tb::Sequence GamePlay::closing_level9() {
  co_await wait(1.0);
  fader_on();  // 1 s
  co_await wait(1.0);
  teleport_to(targetPos9);  // 2 s
  DriveCam->hide();
  alcohals2->hide();
  cutscene9_2->show();  // carries its own closing scene, given 10 s below
  player_vehicle()->set_engine_running(true);
  co_await wait(1.0);
  fader_off();  // 3 s
  co_await wait(10.0);
  SoundEffects::instance->LevelComplete();  // 13 s; no effect object on this level
  co_await wait(0.1);
  ad_break_begin();  // 13.1 s
  co_await wait(ad_panel_seconds);
  ad_break_end(true);  // 15.1 s; the engine stays running
}

tb::Sequence GamePlay::closing_level10() {
  co_await wait(1.0);
  fader_on();  // 1 s
  co_await wait(1.0);
  teleport_to(targetPos10);  // 2 s
  camera_to(cam2);
  player_vehicle()->set_engine_running(true);
  co_await wait(1.0);
  fader_off();  // 3 s
  walk_to_door(mechanic);
  leftdoor->set_enabled(true);
  leftdoor->set_int("door", 1);
  play_door_open();
  co_await wait(3.5);
  play_door_close();  // 6.5 s
  leftdoor->set_int("door", 2);
  co_await wait(1.5);
  walk_off(mechanic);  // 8 s
  co_await wait(1.0);
  player_vehicle()->set_engine_running(false);  // 9 s
  award();
  co_await wait(2.0);
  ad_break_begin();  // 11 s
  co_await wait(ad_panel_seconds);
  ad_break_end(true);  // 13 s
}

}  // namespace game
