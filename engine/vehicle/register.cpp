/*
 * Makes the vehicle components known to a registry and gives a world its single vehicle system.
 */
#include "engine/vehicle/register.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/vehicle/ai_driver.h"
#include "engine/vehicle/vehicle_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_recovery.h"
#include "engine/vehicle/vehicle_system.h"
#include "engine/vehicle/vehicle_wheel.h"

namespace tb {

void register_vehicle(ComponentRegistry& registry) {
  registry.add<VehicleController>();
  registry.add<VehicleWheel>();
  registry.add<VehicleCamera>();
  registry.add<VehicleRecovery>();
  registry.add<AiDriver>();
}

void install_vehicle(World& world) {
  // The service doubles as the installed mark, so a repeat call cannot put a second system in the
  // slot.
  if (vehicle_system_of(world) != nullptr) return;
  VehicleSystem& system = world.add_service(std::make_unique<VehicleSystem>());
  // The world owns the system as a service; the slot gets the same object by reference.
  world.add_system(system, SystemSlot::vehicles);
}

}  // namespace tb
