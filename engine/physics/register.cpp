#include "engine/physics/register.h"

#include <memory>

#include "engine/physics/physics_system.h"

namespace tb {

void register_physics(ComponentRegistry& registry) {
  registry.add<PhysicsBody>();
  registry.add<Collider>();
}

void install_physics(World& world) {
  if (world.find_service<PhysicsSystem>() != nullptr) return;
  world.add_system(world.add_service(std::make_unique<PhysicsSystem>(world)), SystemSlot::bodies);
}

}  // namespace tb
