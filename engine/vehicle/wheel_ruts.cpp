#include "engine/vehicle/wheel_ruts.h"

#include "engine/physics/terrain.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_wheel.h"

namespace tb {

void dig_ruts(World& world, std::span<VehicleController* const> vehicles, float step) {
  Terrain* ground = live_terrain(world);
  if (ground == nullptr || ground->ruts().settings().pool == 0) return;
  TerrainRuts& ruts = ground->ruts();
  for (const VehicleController* vehicle : vehicles) {
    for (const Ref<VehicleWheel>& ref : vehicle->wheels()) {
      const VehicleWheel* wheel = ref.get();
      if (wheel == nullptr) continue;
      const WheelContact& contact = wheel->ground_contact();
      if (!contact.touching) continue;
      ruts.dig(contact.point.x, contact.point.z, tread_per_radius * wheel->radius(), contact.load,
               wheel->rim_speed() - contact.ground_speed, step);
    }
  }
}

}  // namespace tb
