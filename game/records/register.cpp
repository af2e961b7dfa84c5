/*
 * Makes the best-time and ghost scripts known to the component registry handed in, one add per
 * class.
 */
#include "game/records/register.h"

#include "game/records/GhostSetting.h"
#include "game/records/LevelBests.h"
#include "game/records/LevelRecord.h"

namespace game {

void register_record_scripts(tb::ComponentRegistry& registry) {
  registry.add<LevelRecord>();
  registry.add<LevelBests>();
  registry.add<GhostSetting>();
}

}  // namespace game
