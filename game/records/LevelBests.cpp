/*
 * Fills the menu's captions once, at start, using each caption's position in the list as the level
 * index that forms its key.
 */
#include "game/records/LevelBests.h"

#include "engine/services/preferences.h"
#include "game/records/records.h"
#include "game/records/run_time.h"

namespace game {

void LevelBests::describe(tb::Describe<LevelBests>& d) {
  d.once_per_scene();
  d.field("bestTimes", &LevelBests::bestTimes);
}

void LevelBests::on_start() {
  const tb::Preferences& prefs = world().prefs();
  for (std::size_t i = 0; i < bestTimes.size(); ++i) {
    const std::int32_t best = prefs.read_int(best_time_key(static_cast<std::int32_t>(i)));
    // Zero or below counts as no time and leaves the caption's text alone.
    if (best > 0) bestTimes[i]->set_text(best_line(best));
  }
}

}  // namespace game
