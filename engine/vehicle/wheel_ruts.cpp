#include "engine/vehicle/wheel_ruts.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/body.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/terrain.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_wheel.h"

namespace tb {

namespace {

// Steepest rut wall the hold counts (m per m): beyond it a wheel climbs out or drops in.
constexpr float steepest_wall = 1.0f;

// The rut's walls push a wheel toward its bottom, sideways to the vehicle: the tyre
// leans on the wall with its load times the wall's slope. Only what was dug counts,
// so the ground as made drives as it always did.
void hold_in_rut(const TerrainRuts& ruts, const VehicleController& vehicle, PhysicsBody& body) {
  const Vec3 forward = vehicle.object().world_rotation() * Vec3(0.0f, 0.0f, 1.0f);
  const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  if (!(length > 1e-4f)) return;
  const Vec2 side(forward.z / length, -forward.x / length);
  const auto count = static_cast<float>(std::max<std::size_t>(vehicle.wheels().size(), 1));
  const float weight = std::max(body.mass(), 1.0f) / count * -gravity_y;  // newtons a wheel carries at rest
  for (const Ref<VehicleWheel>& ref : vehicle.wheels()) {
    const VehicleWheel* wheel = ref.get();
    if (wheel == nullptr || !wheel->ground_contact().touching) continue;
    const WheelContact& contact = wheel->ground_contact();
    const Vec2 slope = ruts.offset_slope(contact.point.x, contact.point.z);
    const float across = std::clamp(slope.x * side.x + slope.y * side.y, -steepest_wall, steepest_wall);
    if (across == 0.0f) continue;
    const float push = -across * contact.load * weight;
    body.add_force_at(Vec3(side.x * push, 0.0f, side.y * push), contact.point);
  }
}

}  // namespace

void dig_ruts(World& world, std::span<VehicleController* const> vehicles, float step) {
  Terrain* ground = live_terrain(world);
  if (ground == nullptr || ground->ruts().settings().pool == 0) return;
  TerrainRuts& ruts = ground->ruts();
  for (const VehicleController* vehicle : vehicles) {
    PhysicsBody* body = vehicle->body();
    if (body == nullptr || body->kinematic()) continue;
    if (ruts.changed() > 0) hold_in_rut(ruts, *vehicle, *body);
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
