// The pause and win panels' buttons. Game time never stops here: pausing only
// freezes the jeep, and the ad breaks are timed sequences like any other.
#include "engine/physics/body.h"
#include "engine/services/ads.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"

namespace game {

namespace {
// The advertising panel stays up this long before the interstitial is asked for.
constexpr double ad_panel_seconds = 2.0;
}  // namespace

void GamePlay::Pause() {
  vehicle->set_engine_running(false);
  vehicle->object().find<tb::PhysicsBody>()->set_kinematic(true);
  menuSound->show();
  rainSound->hide();
  windSounds->hide();
  start(AdsWithDelay_pause());
}

tb::Sequence GamePlay::AdsWithDelay_pause() {
  Adspanel->show();
  co_await wait(ad_panel_seconds);
  tb::AdService& ads = tb::ads_of(world());
  ads.show_interstitial();
  Adspanel->hide();
  pausepanel->show();
  ads.show_rect_banner();
}

void GamePlay::restore_ambient_sounds() {
  menuSound->hide();
  if (isRain) rainSound->show();
  if (isWind) windSounds->show();
}

void GamePlay::Resume() {
  tb::AdService& ads = tb::ads_of(world());
  ads.hide_rect_banner();
  ads.show_banner_top_right();
  // Running whatever it was before the pause: the player need not start it again.
  vehicle->set_engine_running(true);
  vehicle->object().find<tb::PhysicsBody>()->set_kinematic(false);
  restore_ambient_sounds();
}

void GamePlay::Restart() {
  tb::ads_of(world()).hide_rect_banner();
  // The load happens at the end of the frame; LevelNo is left alone, so the same
  // level starts anew.
  world().load_scene(world().scene()->build_index());
  world().set_time_scale(1.0);
  // Still the objects of the scene being replaced.
  restore_ambient_sounds();
}

void GamePlay::Home() {
  tb::ads_of(world()).hide_rect_banner();
  start(AdsWithDelay_home());
}

tb::Sequence GamePlay::AdsWithDelay_home() {
  Adspanel->show();
  co_await wait(ad_panel_seconds);
  tb::ads_of(world()).show_interstitial();
  Adspanel->hide();
  world().load_scene("MainMenu");
}

void GamePlay::Next() {
  tb::AdService& ads = tb::ads_of(world());
  ads.hide_rect_banner();
  ads.show_banner_top_right();
  // The unlock was stored at the finish. The tenth level hides this button; called
  // there anyway, it plays the tenth level again: there is no level past it.
  if (LevelSlection::LevelNo < last_level) ++LevelSlection::LevelNo;
  world().load_scene("SampleScene");
}

}  // namespace game
