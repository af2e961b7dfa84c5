#include "game/story/register.h"

#include "engine/core/describe.h"
#include "game/story/Level1Cutscene.h"
#include "game/story/StopAmbulence.h"

namespace game {

void register_story_scripts(tb::ComponentRegistry& registry) {
  if (registry.find(Level1Cutscene::kind) == nullptr) registry.add<Level1Cutscene>();
  if (registry.find(StopAmbulence::kind) == nullptr) registry.add<StopAmbulence>();
}

}  // namespace game
