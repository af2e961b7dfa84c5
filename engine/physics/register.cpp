/*
 * Makes the physics components known to scene files and gives a world its physics system and its
 * terrain record.
 */
#include "engine/physics/register.h"

#include <memory>

#include "engine/physics/joint.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/route.h"
#include "engine/physics/terrain.h"

namespace tb {

void register_physics(ComponentRegistry& registry) {
  registry.add<PhysicsBody>();
  registry.add<Collider>();
  registry.add<Joint>();
  registry.add<Route>();
  registry.add<Terrain>();
}

void install_physics(World& world) {
  // This early return also keeps a second call from adding another TerrainRegistry.
  if (world.find_service<PhysicsSystem>() != nullptr) return;
  world.add_system(world.add_service(std::make_unique<PhysicsSystem>(world)), SystemSlot::bodies);
  world.add_service(std::make_unique<TerrainRegistry>());
}

}  // namespace tb
