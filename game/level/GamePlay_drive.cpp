/*
 * Turns the driving buttons into changes on the player's jeep and runs the two timed 4x4 lessons.
 * A range is a drag on the body plus a top speed on the vehicle; closing scenes overwrite the same
 * drag. The lessons bring up the panel, and choosing high range hides it.
 */
#include "engine/physics/body.h"
#include "engine/services/preferences.h"
#include "game/game_keys.h"
#include "game/level/GamePlay.h"
#include "game/vehicle/SoundEffects.h"

namespace game {

namespace {
// The 4x4 ranges: high is nearly free of drag and fast, low a little held and slow.
constexpr float high_range_drag = 0.01f;
constexpr float high_range_top_speed = 200.0f;
constexpr float low_range_drag = 0.1f;
constexpr float low_range_top_speed = 60.0f;
constexpr float lesson_end_drag = 3.0f;
}  // namespace

void GamePlay::EngineSatrtButton() {
  SoundEffects::instance->EngineStart();
  player_vehicle()->set_engine_running(true);
}

void GamePlay::Button4x4High() {
  player_body()->set_drag(high_range_drag);
  player_vehicle()->set_top_speed_kmh(high_range_top_speed);
  mudpanel->hide();
}

void GamePlay::Button4x4Low() {
  player_body()->set_drag(low_range_drag);
  player_vehicle()->set_top_speed_kmh(low_range_top_speed);
}

void GamePlay::DriveCTRL() {
  tb::Preferences& prefs = world().prefs();
  // Any nonzero stored value flips to 0, so the result is 0 or 1.
  prefs.write_int(controls_key, prefs.read_int(controls_key) == 0 ? 1 : 0);
}

void GamePlay::CallButton4x4() { start(Button4x4()); }

void GamePlay::CallButton4x4Back() { start(Button4x4Back()); }

// Instructions show from 0.3 s to 4.3 s; the panel itself stays up.
tb::Sequence GamePlay::Button4x4() {
  co_await wait(0.1);
  mudpanel->show();
  co_await wait(0.2);
  Instructions4x4->show();
  co_await wait(4.0);
  Instructions4x4->hide();
}

tb::Sequence GamePlay::Button4x4Back() {
  // Runs before the first wait, so the jeep slows at once; the top speed keeps its last range's
  // value.
  player_body()->set_drag(lesson_end_drag);
  co_await wait(0.1);
  mudpanel->show();
  handlow->show();
  co_await wait(0.2);
  Instructions4x4End->show();
  co_await wait(3.0);
  Instructions4x4End->hide();
}

}  // namespace game
