#include "engine/motion/path_follower.h"
#include "engine/motion/tween.h"
#include "engine/physics/body.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"

namespace game {

namespace {
// The jeep rolls freely again once a mid-level cutscene is skipped.
constexpr float skipped_drag = 0.01f;
constexpr double door_turn_seconds = 0.1;
constexpr std::int32_t door_closes = 2;
}  // namespace

void GamePlay::show_skip_list(const Objs& list) {
  for (const Obj& o : list) o->show();
}

void GamePlay::SkipButton() {
  const std::int32_t level = LevelSlection::LevelNo;
  if (level == 0) {
    Cutscen1st->hide();
    show_skip_list(Skip1);
    Player->show();
    girl->set_int("walk", 1);
    girl.object()->find<tb::PathFollower>()->set_enabled(true);
    start(level1Cutscen1());
    return;
  }
  if (level == 1) {
    // The list comes before the root is hidden here; the first level hides the root first.
    show_skip_list(Skip2);
    Cutscen2st->hide();
    jeepbox->show();
    return;
  }
  const Objs* lists[] = {&Skip3, &Skip4, &Skip5, &Skip6, &Skip7, &Skip8, &Skip9, &Skip10};
  const Obj* roots[] = {&Cutscen3rd, &Cutscen4th, &Cutscen5th, &Cutscen6th,
                        &Cutscen7th, &Cutscen8th, &Cutscen9th, &Cutscen10th};
  // The third level and later; the first two have no skip lists.
  const auto i = static_cast<std::size_t>(level - 2);
  if (level < 2 || i >= std::size(lists)) return;
  show_skip_list(*lists[i]);
  (*roots[i])->hide();
}

void GamePlay::skip() {
  const std::int32_t level = LevelSlection::LevelNo;
  if (level == 5) {
    timeline6_2->hide();
    dumpersit_6_bus->hide();
    dumpersit_6_jeep->show();
    player_body()->set_drag(skipped_drag);
  } else if (level == 9) {
    CutScene10_2->hide();
    mechanicHolder->show();
    driver->show();
    mechanic_shop->hide();
    player_body()->set_drag(skipped_drag);
    tb::tween_local_rotation(*FLdoor, tb::Vec3(0.0f), door_turn_seconds);
    leftdoor->set_int("door", door_closes);
    checkpoint10->show();
  }
}

}  // namespace game
