/*
 * Adds the levels' scene scripts to the registry, looking each class up by its kind first. That
 * check lets this run on a registry that already holds some of them. A new story script needs its
 * own guarded line here.
 */
#include "game/story/register.h"

#include "engine/core/describe.h"
#include "game/story/Level1Cutscene.h"
#include "game/story/Level2.h"
#include "game/story/Level4.h"
#include "game/story/Level5.h"
#include "game/story/StopAmbulence.h"
#include "game/story/cuttingtree.h"

namespace game {

void register_story_scripts(tb::ComponentRegistry& registry) {
  if (registry.find(Level1Cutscene::kind) == nullptr) registry.add<Level1Cutscene>();
  if (registry.find(Level2::kind) == nullptr) registry.add<Level2>();
  if (registry.find(cuttingtree::kind) == nullptr) registry.add<cuttingtree>();
  if (registry.find(Level4::kind) == nullptr) registry.add<Level4>();
  if (registry.find(Level5::kind) == nullptr) registry.add<Level5>();
  if (registry.find(StopAmbulence::kind) == nullptr) registry.add<StopAmbulence>();
}

}  // namespace game
