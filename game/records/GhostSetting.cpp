/*
 * Shows and flips one stored preference. The caption and the switch both read it afresh through
 * the same test, so no copy of the setting is held here that could go stale.
 */
#include "game/records/GhostSetting.h"

#include "engine/services/preferences.h"
#include "game/records/records.h"

namespace game {

namespace {
bool hidden(tb::World& world) { return world.prefs().read_int(hide_ghost_key) == 1; }
}  // namespace

void GhostSetting::describe(tb::Describe<GhostSetting>& d) {
  d.once_per_scene();
  d.field("ghostSwitch", &GhostSetting::ghostSwitch);
  d.handler("SwitchGhost", &GhostSetting::SwitchGhost);
}

void GhostSetting::on_frame() { ghostSwitch->set_text(hidden(world()) ? "Ghost: hidden" : "Ghost: shown"); }

void GhostSetting::SwitchGhost() { world().prefs().write_int(hide_ghost_key, hidden(world()) ? 0 : 1); }

}  // namespace game
