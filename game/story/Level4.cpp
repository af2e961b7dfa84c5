/*
 * Lets the wheels spin for a fixed time, then stops them and the mud together; both happen in one
 * resume, with no wait between.
 */
#include "game/story/Level4.h"

#include "game/vehicle/RotateTransform.h"

namespace game {

void Level4::describe(tb::Describe<Level4>& d) {
  d.once_per_scene();
  d.field("mudEffect", &Level4::mudEffect);
  d.field("tyres", &Level4::tyres).needs<RotateTransform>();
}

void Level4::on_start() { start(Cutscene()); }

tb::Sequence Level4::Cutscene() {
  co_await wait(8.0);
  for (const tb::ObjectHandle& tyre : tyres) tyre->find<RotateTransform>()->set_enabled(false);
  mudEffect->hide();
}

}  // namespace game
