/*
 * Tells from the visibility of a level's tagged zones when its finish has been reached, using two
 * parallel lists, handles and seen-live flags, that must keep the same length and order.
 */
#include "game/records/finish_watch.h"

#include "engine/core/scene.h"

namespace game {

namespace {

bool below(const tb::SceneObject& o, const tb::SceneObject& ancestor) {
  for (const tb::SceneObject* p = o.parent(); p != nullptr; p = p->parent()) {
    if (p == &ancestor) return true;
  }
  return false;
}

}  // namespace

void FinishWatch::watch(const tb::SceneObject& level_group) {
  clear();
  for (const auto& o : level_group.scene().objects()) {
    if (o->tag() == "Finish" && below(*o, level_group)) zones_.push_back(o->handle());
  }
  seen_live_.assign(zones_.size(), false);
}

void FinishWatch::clear() {
  zones_.clear();
  seen_live_.clear();
}

bool FinishWatch::reached() {
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    const tb::SceneObject* zone = zones_[i].get();
    if (zone == nullptr) continue;
    if (zone->live()) {
      // Remembered across frames, so a zone that is hidden from the outset never counts as
      // reached.
      seen_live_[i] = true;
    } else if (seen_live_[i] && !zone->shown()) {
      return true;
    }
  }
  return false;
}

}  // namespace game
