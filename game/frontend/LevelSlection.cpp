/*
 * Lets the player pick a level and go on to play it. At the start the stored level flags decide
 * which locks disappear. A level button then puts its index in the static LevelNo and enables the
 * select buttons, and a select button brings up the loading panel and asks for the ads. Back
 * disables what a level button enabled.
 */
#include "game/frontend/LevelSlection.h"

#include <string>

#include "engine/motion/tween.h"
#include "engine/services/ads.h"
#include "engine/services/preferences.h"
#include "game/game_keys.h"

namespace game {

namespace {
constexpr float chosen_scale = 1.3f;
constexpr double grow_seconds = 0.5;
}  // namespace

void LevelSlection::describe(tb::Describe<LevelSlection>& d) {
  d.once_per_scene();
  d.field("select", &LevelSlection::select);
  d.field("select2", &LevelSlection::select2);
  d.field("levels", &LevelSlection::levels);
  d.field("locks", &LevelSlection::locks);
  d.field("LoadingPenel", &LevelSlection::LoadingPenel);
  d.field("SlectText", &LevelSlection::SlectText);
  d.field("SlectText2", &LevelSlection::SlectText2);
  // The gameplay scene indexes its per-level arrays with this, so a button bound to
  // any other index is a fault of the scene, caught when it loads.
  d.handler("Level", &LevelSlection::Level, first_level, last_level);
  d.handler("Sletect", &LevelSlection::Sletect);
  d.handler("Back", &LevelSlection::Back);
}

void LevelSlection::on_start() {
  const tb::Preferences& prefs = world().prefs();
  for (std::size_t i = 0; i < locks.size(); ++i) {
    if (prefs.read_int(std::string(level_key_stem) + std::to_string(i)) == 1) locks[i]->hide();
  }
}

void LevelSlection::Level(std::int32_t index) {
  LevelNo = index;
  select->set_enabled(true);
  select2->set_enabled(true);
  // Goes over all the buttons so that an earlier pick shrinks when a new one grows: after level 2
  // and then level 4, levels[2] is set to 1 with a duration of 0 while levels[4] grows. The index
  // is compared and never used as a subscript, so one past the end of levels would only reset
  // every button.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (static_cast<std::int32_t>(i) == index) {
      tb::tween_local_scale(*levels[i], tb::Vec3(chosen_scale), grow_seconds);
    } else {
      tb::tween_local_scale(*levels[i], tb::Vec3(1.0f), 0.0);
    }
  }
  SlectText->set_enabled(true);
  SlectText2->set_enabled(true);
}

void LevelSlection::Sletect() {
  LoadingPenel->show();
  tb::AdService& ads = tb::ads_of(world());
  ads.show_interstitial();
  ads.show_rect_banner();
}

void LevelSlection::Back() {
  select->set_enabled(false);
  select2->set_enabled(false);
  SlectText->set_enabled(false);
  SlectText2->set_enabled(false);
}

}  // namespace game
