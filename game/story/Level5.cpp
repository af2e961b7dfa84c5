#include "game/story/Level5.h"

#include "engine/motion/path_follower.h"

namespace game {

namespace {
// The driver's pace after his stop, in metres per second.
constexpr float stroll_speed = 1.0f;
}  // namespace

void Level5::describe(tb::Describe<Level5>& d) {
  d.once_per_scene();
  d.field("driver", &Level5::driver).needs<tb::PathFollower>();
  d.field("man1st", &Level5::man1st);
  d.field("man2nd", &Level5::man2nd);
}

void Level5::on_start() { start(CutScene()); }

tb::PathFollower& Level5::driver_path() const { return *driver.object()->find<tb::PathFollower>(); }

tb::Sequence Level5::CutScene() {
  co_await wait(18.0);
  driver->set_int("walk", 1);
  driver_path().set_enabled(true);
  co_await wait(5.0);
  driver_path().set_enabled(false);
  driver->set_int("walk", 0);
  co_await wait(1.0);
  // The follower walks on from where he halted, towards the same waypoint.
  driver_path().set_enabled(true);
  driver_path().set_speed(stroll_speed);
  driver->set_int("walk", 2);
  man1st->hide();
  man2nd->show();
}

}  // namespace game
