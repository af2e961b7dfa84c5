#include "game/records/GhostSetting.h"

#include "engine/services/preferences.h"
#include "game/records/records.h"

namespace game {

void GhostSetting::describe(tb::Describe<GhostSetting>& d) {
  d.once_per_scene();
  d.field("shownMark", &GhostSetting::shownMark);
  d.field("hiddenMark", &GhostSetting::hiddenMark);
  d.handler("ShowGhost", &GhostSetting::ShowGhost);
  d.handler("HideGhost", &GhostSetting::HideGhost);
}

void GhostSetting::on_frame() {
  const bool hidden = world().prefs().read_int(hide_ghost_key) == 1;
  shownMark->set_shown(!hidden);
  hiddenMark->set_shown(hidden);
}

void GhostSetting::ShowGhost() { world().prefs().write_int(hide_ghost_key, 0); }
void GhostSetting::HideGhost() { world().prefs().write_int(hide_ghost_key, 1); }

}  // namespace game
