#include "game/frontend/LevelSlection.h"

namespace game {

void LevelSlection::describe(tb::Describe<LevelSlection>& d) {
  d.once_per_scene();
  d.handler("Level", &LevelSlection::Level);
}

void LevelSlection::Level(std::int32_t index) { LevelNo = index; }

}  // namespace game
