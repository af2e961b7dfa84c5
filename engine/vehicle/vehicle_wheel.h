#pragma once
// A wheel of a vehicle: sits on a child object of the vehicle (any depth) and gives
// the vehicle its grip through the extremum slips of its two friction curves. The
// slip at which a curve peaks is how far the tyre spins (forward) or slides
// (sideways) before it bites: 0.3 is normal ground, 8 slides, 15 spins. The wheel
// also keeps how far it has turned, for a renderer to draw.
#include "engine/core/describe.h"

namespace tb {

class VehicleWheel final : public Component {
 public:
  TB_COMPONENT(VehicleWheel)
  /// Authored fields: "forwardExtremumSlip" and "sidewaysExtremumSlip" (default
  /// 0.3 each), "radius" (metres, default 0.4), "steers" (turns with the steering,
  /// default false).
  static void describe(Describe<VehicleWheel>& d);

  /// Extremum slip of the forward friction curve. Setting it takes effect from the
  /// next physics step; a change is journaled ("grip"). Values at or below 0.3 give
  /// full traction.
  float forward_extremum_slip() const { return forward_slip_; }
  void set_forward_extremum_slip(float slip);
  /// Extremum slip of the sideways friction curve; as above.
  float sideways_extremum_slip() const { return sideways_slip_; }
  void set_sideways_extremum_slip(float slip);

  /// Traction (0 to 1) and side grip (0 to 1) the current slips give.
  float traction() const;
  float side_grip() const;

  float radius() const { return radius_; }
  bool steers() const { return steers_; }

  /// How far the wheel has rolled about its axle, degrees in [0, 360); grows while
  /// the vehicle goes forward, and runs ahead of the ground speed while a wheel
  /// short of traction spins under throttle. Updated every physics step of a live
  /// vehicle.
  float spin_degrees() const { return spin_degrees_; }
  /// Angle of a steered wheel about the vehicle's up axis, degrees, positive to the
  /// right; 0 for a wheel that does not steer.
  float steer_degrees() const { return steer_degrees_; }

 private:
  friend class VehicleController;
  // One physics step: the wheel's rim moves by rim_speed (m/s) for step seconds.
  void roll(float rim_speed, float steer_degrees, float step);
  void journal_grip();

  float forward_slip_ = 0.3f;
  float sideways_slip_ = 0.3f;
  float radius_ = 0.4f;
  bool steers_ = false;
  float spin_degrees_ = 0.0f;
  float steer_degrees_ = 0.0f;
};

}  // namespace tb
