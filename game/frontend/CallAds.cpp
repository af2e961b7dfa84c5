/*
 * Marks its object at start so that it survives scene loads.
 */
#include "game/frontend/CallAds.h"

#include "engine/core/object.h"

namespace game {

void CallAds::describe(tb::Describe<CallAds>& d) { d.once_per_scene(); }

void CallAds::on_start() { object().keep_across_loads(); }

}  // namespace game
