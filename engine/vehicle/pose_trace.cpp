/*
 * Turns the state of the vehicles into journal events on a fixed beat of scene time. Each frame
 * first lets the rut trace run, then compares the clock with the next due beat, and only on a beat
 * walks the vehicle system's list and writes one event per vehicle. The ground name in each event
 * comes from a vote among that vehicle's wheels.
 */
#include "engine/vehicle/pose_trace.h"

#include <cmath>

#include "engine/core/time_slack.h"
#include "engine/core/world.h"
#include "engine/physics/terrain.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_system.h"
#include "engine/vehicle/vehicle_wheel.h"

namespace tb {

namespace {

double rounded(double v, double scale) { return std::round(v * scale) / scale; }

}  // namespace

std::string_view ground_under(World& world, const VehicleController& vehicle) {
  const Terrain* terrain = live_terrain(world);
  int counts[surface_kinds + 1] = {};  // the surfaces, then colliders off the terrain
  int air = 0;
  for (const Ref<VehicleWheel>& ref : vehicle.wheels()) {
    const VehicleWheel* wheel = ref.get();
    // A wheel reference that no longer resolves takes no part in the vote, not even as air.
    if (wheel == nullptr) continue;
    if (!wheel->in_contact()) {
      ++air;
      continue;
    }
    if (terrain == nullptr) {
      ++counts[surface_kinds];
      continue;
    }
    const Vec3 at = wheel->object().world_position();
    const auto kind = static_cast<int>(terrain->surface_at(at.x, at.z));
    ++counts[kind >= 0 && kind < surface_kinds ? kind : surface_kinds];
  }
  int best = -1;
  for (int k = 0; k <= surface_kinds; ++k) {
    // Strictly more is needed to replace the leader, so on a tie the lower surface index wins, and
    // a terrain surface beats the collider slot, which comes last.
    if (counts[k] > 0 && (best < 0 || counts[k] > counts[best])) best = k;
  }
  // Air needs a clear majority over the leading surface: two wheels on mud and two off the ground
  // still give mud.
  if (best < 0 || air > counts[best]) return "air";
  return best == surface_kinds ? std::string_view("ground") : surface_kind(static_cast<Surface>(best)).name;
}

void PoseTrace::frame(World& world) {
  Journal& journal = world.journal();
  // Written as a negation so that a NaN rate is refused along with zero and negatives, before
  // anything divides by it.
  if (!journal.on() || !(rate_ > 0.0)) return;
  ruts_.frame(world);
  const double t = world.time().scene_time;
  // A new scene starts its own clock: its first pose is due at once.
  if (t < last_time_) next_ = 0;
  last_time_ = t;
  // Due times are worked out from the count, not summed, so rounding does not build up. At 10
  // poses a second with next_ at 3, a frame at 0.57 s writes one pose and leaves next_ at 6.
  if (!time_reached(t, static_cast<double>(next_) / rate_)) return;
  // The next multiple past this frame, so a slow frame rate skips what it cannot show.
  while (time_reached(t, static_cast<double>(next_) / rate_)) ++next_;
  const VehicleSystem* system = vehicle_system_of(world);
  if (system == nullptr) return;
  for (const VehicleController* vehicle : system->vehicles()) {
    const SceneObject& o = vehicle->object();
    const Pose pose = o.world_pose();
    const Vec3 up = pose.rotation * Vec3(0.0f, 1.0f, 0.0f);
    journal.event("pose")
        .obj(o)
        .vec("position", pose.position, 3)
        .vec("rotation", euler_degrees_from_quat(pose.rotation), 3)
        .num("up", rounded(static_cast<double>(up.y), 1000.0))
        .num("kmh", rounded(static_cast<double>(vehicle->speed_kmh()), 10.0))
        .str("ground", ground_under(world, *vehicle));
  }
}

}  // namespace tb
