/*
 * Fills one component registry with the game's scripts. Front-end and level classes are added here
 * directly, then the same registry passes to the vehicle, story and record registrars.
 */
#include "game/register.h"

#include "engine/core/describe.h"
#include "game/frontend/CallAds.h"
#include "game/frontend/LevelSlection.h"
#include "game/frontend/Loading.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/splash.h"
#include "game/level/GamePlay.h"
#include "game/records/register.h"
#include "game/story/register.h"
#include "game/vehicle/register.h"

namespace game {

void register_game_scripts(tb::ComponentRegistry& registry) {
  registry.add<splash>();
  registry.add<CallAds>();
  registry.add<Loading>();
  registry.add<MainMenu>();
  registry.add<LevelSlection>();
  registry.add<GamePlay>();
  register_vehicle_scripts(registry);
  // This registrar skips classes already present; the direct adds above make no such check.
  register_story_scripts(registry);
  register_record_scripts(registry);
}

}  // namespace game
