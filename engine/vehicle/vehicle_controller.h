#pragma once
// A vehicle: the physics body on the same object carried by the VehicleWheel
// components below it (see vehicle_wheel.h), each physics step before physics moves
// the body. It keeps the engine-running flag, the top speed, the driver's three
// inputs and its wheels; each step it probes the ground under every wheel (the
// physics system's ray, past its own body), and pushes the body with the springs
// (suspension.h), the drive (drivetrain.h: the top speed picks the range, never past
// the top or reverse speed) split by the load each axle carries, and the brake and the
// ground's resistance, all within the tyres' grip (tyre.h). Those are plain functions
// of their inputs; the controller keeps the state and hands it to them. Steering turns the steered wheels, less at
// speed so as to stay within the cornering limit. The body's drag acts on top (drag 100 holds it in place even at full
// throttle; drag 0.01 lets it roll on). In the air it only keeps its momentum. A kinematic body is held: it stands
// where scripts put it.
#include <vector>

#include "engine/core/describe.h"
#include "engine/vehicle/vehicle_model.h"

namespace tb {

class PhysicsBody;
class Terrain;
class VehicleWheel;
struct AxleLoads;

class VehicleController final : public Component {
 public:
  TB_COMPONENT(VehicleController)
  /// Authored fields: "engineRunning" (default true), "topSpeed" (km/h, default 60),
  /// "reverseSpeed" (km/h, default 25), "acceleration" (m/s², default 6), "braking"
  /// (m/s², default 12), "maxSteerAngle" (degrees, default 30), "cornering" (m/s²,
  /// default 14), "wheelbase" (metres, default 2.5).
  static void describe(Describe<VehicleController>& d);

  /// The engine drives only while running; a stopped engine leaves the vehicle to
  /// roll and to its brake. May be set at any moment, live or not; a change is
  /// journaled ("engine", "running").
  bool engine_running() const { return engine_running_; }
  void set_engine_running(bool running);

  /// Speed over the ground in km/h, from the body's velocity as of the last physics
  /// step (its horizontal part). 0 without a body.
  float speed_kmh() const;
  /// Speed along the vehicle's heading, km/h, negative when backing.
  float forward_speed_kmh() const;

  /// The drive never accelerates the vehicle beyond this, km/h; when it is lowered
  /// below the current speed the vehicle slows at its braking rate. A change is
  /// journaled ("top_speed", "value"). Negative values count as 0.
  float top_speed_kmh() const { return top_speed_kmh_; }
  void set_top_speed_kmh(float value);

  /// Driver inputs, held until set again; each is clamped into its range:
  /// throttle -1 (full reverse) to 1, steering -1 (full left) to 1 (full right),
  /// brake 0 to 1. May be set at any moment; a vehicle with a live drive source (the
  /// on-screen controls, an AI driver) has them overwritten before every physics step.
  float throttle() const { return throttle_; }
  void set_throttle(float throttle);
  float steering() const { return steering_; }
  void set_steering(float steering);
  float brake() const { return brake_; }
  void set_brake(float brake);
  void set_inputs(float throttle, float steering, float brake);

  /// The authored tuning, with the current top speed.
  VehicleTuning tuning() const;

  /// The physics body on the vehicle's object, or nullptr (the vehicle then stays put).
  PhysicsBody* body() const;
  /// The wheels found below the vehicle's object when the scene was bound (or when it
  /// first went live), in authoring order.
  const std::vector<Ref<VehicleWheel>>& wheels() const { return wheels_; }
  /// Grip averaged over the wheels; full grip without any.
  Grip grip() const;

 protected:
  void on_bound() override;
  void on_live_changed(bool now_live) override;

 private:
  friend class VehicleSystem;
  // What the loader refuses: the field and why (see describe).
  bool check_authored(std::string& field, std::string& message) const;

  // The body as this step starts, shared by its wheels.
  struct BodyState {
    Pose pose;
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 com{0.0f};           // centre of mass, world
    Vec3 v{0.0f};             // m/s
    Vec3 w{0.0f};             // rad/s
    float mass = 1.0f;        // kg
    float count = 1.0f;       // wheels
    float share = 1.0f;       // kg each wheel carries
    Vec3 heading{0.0f};       // flat, unit; zero when the body points straight up or down
    float ahead = 0.0f;       // m/s along the heading
    float speed = 0.0f;       // m/s
    float drive = 0.0f;       // newtons over all wheels
    float brake_hold = 0.0f;  // newtons each wheel's brake holds
    const Terrain* ground = nullptr;
  };

  void physics_step(float step);
  // Each wheel's ground and spring load this step (kept on the wheel).
  void probe_wheels(PhysicsBody& body, const Pose& pose, float share, float step);
  // What the wheels on the ground carry, by axle, after the probe.
  AxleLoads axle_loads() const;
  // The probe, then each wheel's spring and tyre push the body.
  void drive_wheels(PhysicsBody& body, float step);
  // One wheel's spring and tyre forces on the body, and its roll.
  void drive_wheel(PhysicsBody& body, VehicleWheel& wheel, const BodyState& state, const AxleLoads& axles, float steer,
                   float step);
  void resolve();

  bool engine_running_ = true;
  float top_speed_kmh_ = 60.0f;
  float reverse_speed_kmh_ = 25.0f;
  float acceleration_ = 6.0f;
  float braking_ = 12.0f;
  float max_steer_degrees_ = 30.0f;
  float cornering_ = 14.0f;
  float wheelbase_ = 2.5f;
  float throttle_ = 0.0f;
  float steering_ = 0.0f;
  float brake_ = 0.0f;
  bool resolved_ = false;
  mutable Ref<PhysicsBody> body_;
  std::vector<Ref<VehicleWheel>> wheels_;
};

/// The first VehicleController on a live object, in authoring order: the active
/// scene's objects first, then those kept across loads. nullptr if none. Walks the
/// objects; meant for a level's start, not for every frame.
VehicleController* find_first_vehicle(World& world);

}  // namespace tb
