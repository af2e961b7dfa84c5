/*
 * Sets up the chosen level and keeps a few settings applied while it runs. on_start settles the
 * level index, finds the vehicle, stops the engine, then places the jeep and starts that level's
 * story sequence, if it has one here. The index lives in LevelSlection::LevelNo, which on_frame
 * reads again each frame. The small helpers expect an index that on_start has already checked.
 */
#include "engine/motion/tween.h"
#include "engine/physics/body.h"
#include "engine/services/ads.h"
#include "engine/services/device.h"
#include "engine/services/preferences.h"
#include "engine/ui/controls.h"
#include "engine/vehicle/ai_driver.h"
#include "game/frontend/LevelSlection.h"
#include "game/game_keys.h"
#include "game/level/GamePlay.h"

namespace game {

namespace {
// Devices below this much memory get the cheaper quality level.
constexpr std::int32_t small_device_mb = 3500;
constexpr std::int32_t small_device_quality = 1;
// The eighth level's first ambulance freezes when its driver reaches this waypoint.
constexpr std::int32_t ambulance_stop_waypoint = 44;
constexpr std::int32_t eighth_level = 7;
}  // namespace

void GamePlay::on_create() {
  if (!instance) instance = self<GamePlay>();
}

void GamePlay::OptimizeMobile() {
  tb::Device& device = tb::device_of(world());
  const std::int32_t mb = device.memory_mb();
  // A reading of zero or less leaves the quality alone; 3499 MB lowers it and 3500 MB does not.
  if (mb > 0 && mb < small_device_mb) device.set_quality(small_device_quality, true);
}

// Looks at Player itself, while the vehicle field used by Pause and Resume holds the first vehicle
// found in the world. Null if Player is unset or has no such component.
tb::VehicleController* GamePlay::player_vehicle() const {
  return Player ? Player->find<tb::VehicleController>() : nullptr;
}

tb::PhysicsBody* GamePlay::player_body() const { return Player ? Player->find<tb::PhysicsBody>() : nullptr; }

// The level must be a valid index into PlayerPosition, since operator[] does not check it.
void GamePlay::place_jeep(std::int32_t level) {
  const tb::SceneObject& marker = *PlayerPosition[static_cast<std::size_t>(level)];
  Player->set_world_position(marker.world_position());
  Player->set_world_rotation(marker.world_rotation());
  tb::journal_placement(*Player);
}

void GamePlay::objective_text(std::int32_t level) { changeTxt->set_text(levelsInfo[static_cast<std::size_t>(level)]); }

// For the fifth and tenth levels, where the next button is hidden and the other two move to new
// heights.
void GamePlay::move_pause_buttons() {
  nextButton->hide();
  tb::tween_anchored_y(*restart, -440.0f, 0.1);
  tb::tween_anchored_y(*home, -606.0f, 0.1);
}

void GamePlay::on_start() {
  OptimizeMobile();
  tb::device_of(world()).set_sleep_timeout(tb::SleepTimeout::never);
  if (isTesting) LevelSlection::LevelNo = levelNumber;
  // Before the level's group is shown, so vehicles inside level groups are not found.
  if (tb::VehicleController* v = tb::find_first_vehicle(world())) vehicle = v->object().ref<tb::VehicleController>();
  player_vehicle()->set_engine_running(false);

  // An index no per-level list holds (only a damaged scene or a stray write could
  // give one) plays no level rather than read past the lists.
  const std::int32_t level = LevelSlection::LevelNo;
  // A negative level becomes a huge number here and fails the size tests as well. Level 9 needs
  // ten entries in each list; with nine in any one of them, known is false.
  const auto at = static_cast<std::size_t>(level);
  const bool known = level >= first_level && level <= last_level && at < Levels.size() && at < PlayerPosition.size() &&
                     at < levelsInfo.size();
  switch (known ? level : -1) {
    case 0:
      // Hidden until level1Cutscen shows the jeep at 25 s, or SkipButton does so earlier.
      Player->hide();
      place_jeep(level);
      sitMen->show();
      objective_text(level);
      start(level1Cutscen());
      break;
    case 1:
      place_jeep(level);
      Mangoboxes->show();
      objective_text(level);
      break;
    case 2:
      place_jeep(level);
      objective_text(level);
      world().find_service<tb::Sky>()->set_material(dustSkyboxMaterial);
      start(WoodMan());
      // restore_ambient_sounds reads isWind and isRain after a pause to decide which sounds come
      // back.
      isWind = true;
      break;
    case 3:
      place_jeep(level);
      objective_text(level);
      world().find_service<tb::Sky>()->set_material(RainSkyboxMaterial);
      rain->show();
      isRain = true;
      break;
    case 4:
      place_jeep(level);
      objective_text(level);
      move_pause_buttons();
      break;
    case 5:
      place_jeep(level);
      objective_text(level);
      start(level6());
      break;
    case 6:
      place_jeep(level);
      objective_text(level);
      start(cutScene7());
      break;
    case 7:
      place_jeep(level);
      objective_text(level);
      start(PlaneDeattach());
      // Both drivers stay off until the Doctors sequence sends the ambulances away.
      ambulence1->find<tb::AiDriver>()->set_enabled(false);
      ambulence2->find<tb::AiDriver>()->set_enabled(false);
      break;
    case 8:
      place_jeep(level);
      objective_text(level);
      break;
    case 9:
      place_jeep(level);
      objective_text(level);
      move_pause_buttons();
      start(Cutscene10());
      break;
    default:
      break;
  }
  if (known) {
    Levels[at]->show();
    PlayerPosition[at]->show();
  }
  tb::ads_of(world()).hide_rect_banner();
}

void GamePlay::on_frame() {
  if (LevelSlection::LevelNo == eighth_level) {
    const tb::AiDriver* driver1 = ambulence1->find<tb::AiDriver>();
    // The test is for equality and repeats each frame, so the waypoint has to be current during at
    // least one frame for the freeze to happen.
    if (driver1->current_waypoint() == ambulance_stop_waypoint)
      ambulence1->find<tb::PhysicsBody>()->set_kinematic(true);
  }
  tb::Preferences& prefs = world().prefs();
  // Read each frame, so a changed setting takes effect without reloading: 0 gives the wheel, any
  // other value the buttons.
  if (tb::MobileControlLayout* layout = tb::find_control_layout(world())) {
    layout->set_layout(prefs.read_int(controls_key) == 0 ? tb::ControlLayout::wheel : tb::ControlLayout::buttons);
  }
  if (prefs.read_int(music_key) == 0) {
    // Music shown by other code is hidden again on the next frame while the setting is 0. Nothing
    // here shows it again once the setting changes.
    for (const tb::ObjectHandle& music : allMusics) music->hide();
  }
}

}  // namespace game
