#pragma once
// Putting a vehicle back on the track, as driving games do: one that has lain on its
// side or roof (its up axis's y below lying_up) for the authored time, or that left the
// world (see physics_system.h), is set upright and at rest on the ground at the route
// point nearest to it, a few metres back along the route, facing along it; its engine is
// left as it was. Each recovery journals "recover" (obj, position, reason: "rolled" or
// "out_of_world"). The route is the live terrain's (the level's Route); without a live
// terrain nothing is recovered. Checked every physics step, before the vehicles drive.
#include <cstdint>
#include <string_view>

#include "engine/core/describe.h"

namespace tb {

class VehicleController;
class Terrain;

class VehicleRecovery final : public Component {
 public:
  TB_COMPONENT(VehicleRecovery)
  /// Authored field: "recoveryTime" (seconds a vehicle lies on its side or roof before
  /// it is put back; more than 0, default 3).
  static void describe(Describe<VehicleRecovery>& d);

  /// Below this the vehicle lies on its side (0) or roof (-1).
  static constexpr float lying_up = 0.3f;
  /// Metres back along the route from the nearest point, so the vehicle starts before
  /// whatever threw it.
  static constexpr float back_along = 4.0f;

  float recovery_time() const { return recovery_time_; }
  /// Seconds it has lain so far (0 while upright).
  float lying_for() const { return lying_for_; }

  /// One physics step of step seconds. Called by the vehicle system.
  void physics_step(float step);
  /// Puts the vehicle back on the live route now, journaling reason. False when there
  /// is no live terrain or vehicle body to do it with.
  bool recover(std::string_view reason);

 protected:
  void on_live_changed(bool now_live) override;

 private:
  float recovery_time_ = 3.0f;
  float lying_for_ = 0.0f;
  std::uint32_t left_world_seen_ = 0;
  bool counting_ = false;
};

/// Where a vehicle is put back on a terrain's route: the ground at `along` metres along
/// it (clamped to the route), and the heading (unit, on the ground plane) there.
/// False when the terrain has no route.
bool route_point(const Terrain& terrain, float along, Vec3& position, Vec3& heading);

}  // namespace tb
