#include "game/register.h"

#include "engine/core/describe.h"
#include "game/frontend/LevelSlection.h"

namespace game {

void register_game_scripts(tb::ComponentRegistry& registry) { registry.add<LevelSlection>(); }

}  // namespace game
