/*
 * Checks for a store before making one, so a store set earlier survives; the two lookups are
 * called only for their creating side effect.
 */
#include "engine/services/register.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/services/ads.h"
#include "engine/services/device.h"
#include "engine/services/preferences.h"
#include "engine/services/prefs_store.h"

namespace tb {

void install_services(World& world) {
  if (!world.has_prefs()) world.set_prefs(std::make_unique<Preferences>(world.journal(), make_memory_prefs_store()));
  ads_of(world);
  device_of(world);
}

}  // namespace tb
