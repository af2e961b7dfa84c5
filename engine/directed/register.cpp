/*
 * Adds directed scenes to a component registry and their system to a world.
 */
#include "engine/directed/register.h"

#include "engine/core/world.h"
#include "engine/directed/directed_scene.h"
#include "engine/directed/directed_system.h"

namespace tb {

void register_directed(ComponentRegistry& registry) { registry.add<DirectedScene>(); }

// A repeated call adds nothing: it finds the system already there.
void install_directed(World& world) { directed_scenes_of(world); }

}  // namespace tb
