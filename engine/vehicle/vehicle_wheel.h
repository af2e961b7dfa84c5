#pragma once
// A wheel of a vehicle: sits on a child object of the vehicle (any depth), where the
// wheel's centre is when the vehicle stands at rest. It casts a ray down through the
// physics world each step; its suspension (a spring and a damper, both per kilogram
// of the vehicle's mass the wheel carries) pushes the body up where the ray meets the
// ground, and its tyre passes drive, brake and side forces within its grip. The grip
// comes from the extremum slips of its two friction curves: the slip at which a curve
// peaks is how far the tyre spins (forward) or slides (sideways) before it bites: 0.3
// is normal ground, 8 slides, 15 spins. The wheel keeps what a renderer draws: steer
// and spin angles, how far its suspension is compressed, whether it touches.
#include "engine/core/describe.h"
#include "engine/vehicle/wheel_contact.h"

namespace tb {

class VehicleWheel final : public Component {
 public:
  TB_COMPONENT(VehicleWheel)
  /// Authored fields: "forwardExtremumSlip" and "sidewaysExtremumSlip" (default
  /// 0.3 each), "radius" (metres, default 0.4), "steers" (turns with the steering,
  /// default false), "suspensionRestLength" (metres the spring is long unloaded,
  /// default 0.3), "suspensionTravel" (metres it may compress before the bump stop,
  /// default 0.25), "suspensionStiffness" (N/m per kg carried, default 100: a
  /// vehicle at rest sits 9.8 cm into its springs), "suspensionDamping" (N·s/m per
  /// kg carried, default 10).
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
  float rest_length() const { return rest_length_; }
  float travel() const { return travel_; }
  float stiffness() const { return stiffness_; }
  float damping() const { return damping_; }

  /// How far the suspension is compressed from its unloaded length, metres (0 in the
  /// air); as of the last physics step of a live vehicle.
  float compression() const { return compression_; }
  /// True when the wheel touched something in the last physics step.
  bool in_contact() const { return contact_; }
  /// What the wheel pressed on in the last physics step (not touching in the air or
  /// while its vehicle is held).
  const WheelContact& ground_contact() const { return ground_; }
  /// How fast the rim turned in the last physics step, m/s; ahead of the ground speed
  /// while the wheel spins.
  float rim_speed() const { return rim_speed_; }
  /// Where the wheel's centre sits on its vehicle at rest, in the vehicle object's
  /// frame (found when the vehicle binds its wheels), metres.
  const Vec3& mount() const { return mount_; }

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
  // What the loader refuses: the field and why (see describe).
  bool check_authored(std::string& field, std::string& message) const;

  // One physics step: the wheel's rim moves by rim_speed (m/s) for step seconds.
  void roll(float rim_speed, float steer_degrees, float step);
  void journal_grip();

  float forward_slip_ = 0.3f;
  float sideways_slip_ = 0.3f;
  float radius_ = 0.4f;
  bool steers_ = false;
  float rest_length_ = 0.3f;
  float travel_ = 0.25f;
  float stiffness_ = 100.0f;
  float damping_ = 10.0f;
  float spin_degrees_ = 0.0f;
  float steer_degrees_ = 0.0f;
  float compression_ = 0.0f;
  bool contact_ = false;
  float rim_speed_ = 0.0f;  // m/s at the rim in the last step
  float load_ = 0.0f;       // newtons its spring pushed with in the last step
  Vec3 contact_point_{0.0f};
  Vec3 contact_normal_{0.0f, 1.0f, 0.0f};
  WheelContact ground_;
  Vec3 mount_{0.0f};
};

}  // namespace tb
