#pragma once
// A physics body: a rigid body of Bullet's world that moves its object under gravity,
// drag, the ground and the other bodies, unless it is kinematic. Its solid colliders
// (non-trigger, on its object and below it) are its shape; its centre of mass is their
// volume-weighted middle. Vehicles push their bodies with their wheels' forces each
// physics step. A kinematic body authored with a break impulse (a fence's section)
// stands solid until a moving body hits it that hard: then it is let loose, falls and
// lies where it lands.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/describe.h"

namespace tb {

class Collider;
struct BodyLink;

/// How a renderer shows the body between physics steps.
enum class Interpolation : std::int32_t { none = 0, interpolate = 1 };

/// Bits of the constraint mask: a set bit freezes that axis.
namespace constraint {
inline constexpr std::int32_t position_x = 2;
inline constexpr std::int32_t position_y = 4;
inline constexpr std::int32_t position_z = 8;
inline constexpr std::int32_t rotation_x = 16;
inline constexpr std::int32_t rotation_y = 32;
inline constexpr std::int32_t rotation_z = 64;
inline constexpr std::int32_t rotation_all = rotation_x | rotation_y | rotation_z;
}  // namespace constraint

class PhysicsBody final : public Component {
 public:
  TB_COMPONENT(PhysicsBody)
  /// Authored fields: "mass" (kg, default 1), "drag" (linear drag, default 0),
  /// "angularDrag" (default 0.05), "kinematic" (default false), "useGravity"
  /// (default true), "interpolation" (0 none, 1 interpolate), "constraints" (mask),
  /// "breakImpulse" (newton seconds, more than 0 and at most 100000; default none: it
  /// never breaks), "feelsHits" (true or false; left out, it is off unless the game
  /// turns it on, see feels_hits).
  static void describe(Describe<PhysicsBody>& d);

  float mass() const { return mass_; }
  /// Linear drag: each physics step v *= 1 / (1 + drag * step). A change is journaled ("drag").
  float drag() const { return drag_; }
  void set_drag(float drag);
  /// Angular drag, the same on the angular velocity.
  float angular_drag() const { return angular_drag_; }
  /// A kinematic body is not moved by physics: scripts and tweens move its object,
  /// and it pushes the bodies it meets without being pushed. Making it non-kinematic
  /// hands it back to gravity and the ground. A change is journaled ("kinematic").
  bool kinematic() const { return kinematic_; }
  void set_kinematic(bool kinematic);
  /// Stored for renderers; a change is journaled ("interpolation").
  Interpolation interpolation() const { return interpolation_; }
  void set_interpolation(Interpolation mode);
  /// Constraint mask (see constraint::); a change is journaled ("constraints").
  std::int32_t constraints() const { return constraints_; }
  void set_constraints(std::int32_t mask);
  bool uses_gravity() const { return use_gravity_; }
  /// The hit (newton seconds, summed over one step's contacts with one moving body)
  /// that lets a kinematic body loose: it turns dynamic, journaled as any change of
  /// "kinematic". 0: it never breaks.
  float break_impulse() const { return break_impulse_; }
  /// A body that feels its hits has each journaled: a "contact" {obj, other, impulse}
  /// once per hit on another body or a static collider (not the ground, nor another
  /// body that feels its hits) whose contact impulse reaches felt_impulse (see
  /// physics_system.h) in one step. Off unless said: a scene file that leaves
  /// "feelsHits" out leaves the choice to the game's scripts as the scene binds.
  bool feels_hits() const { return feels_hits_.value_or(false); }
  /// True once the scene file or a script has said whether the body feels its hits.
  bool feels_hits_authored() const { return feels_hits_.has_value(); }
  void set_feels_hits(bool feels) { feels_hits_ = feels; }

  /// World-space velocity in m/s.
  const Vec3& velocity() const { return velocity_; }
  void set_velocity(const Vec3& v) { velocity_ = v; }
  /// World-space angular velocity in rad/s.
  const Vec3& angular_velocity() const { return angular_velocity_; }
  void set_angular_velocity(const Vec3& w) { angular_velocity_ = w; }
  /// True when something held the body up in the last physics step (the ground or
  /// another collider under it).
  bool grounded() const { return grounded_; }
  /// How many times the body has left the world and been put back (see physics_system.h).
  std::uint32_t times_out_of_world() const { return out_of_world_; }

  /// A force (newtons, world space) acting at a world point through the next physics
  /// step only; forces add up until that step. Vehicles' wheels push their bodies so.
  void add_force_at(const Vec3& force, const Vec3& point);
  /// The body's centre of mass in world space as of the last physics step (its
  /// position while it is not in the physics world), metres.
  Vec3 centre_of_mass() const;

  /// Friction of its colliders against what they touch, times the materials' friction.
  /// Default 1: a vehicle's body grips too where it touches the ground (on its roof).
  float friction_scale() const { return friction_scale_; }
  void set_friction_scale(float scale) { friction_scale_ = scale; }

 private:
  friend class PhysicsSystem;
  friend struct BodyLinks;
  // What the loader refuses: the field and why (see describe).
  bool check_authored(std::string& field, std::string& message) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  bool kinematic_ = false;
  bool use_gravity_ = true;
  Interpolation interpolation_ = Interpolation::none;
  std::int32_t constraints_ = 0;
  float break_impulse_ = 0.0f;
  std::optional<bool> feels_hits_;
  Vec3 velocity_{0.0f};
  Vec3 angular_velocity_{0.0f};
  bool grounded_ = false;
  std::uint32_t out_of_world_ = 0;
  float friction_scale_ = 1.0f;
  Vec3 force_{0.0f};   // summed for the next step, newtons
  Vec3 torque_{0.0f};  // about the centre of mass, newton metres
  // Live, enabled, non-trigger colliders that move with this body (kept by the
  // physics system as they come and go).
  std::vector<Collider*> solids_;
  bool active_ = false;       // in the physics system's list of live bodies
  BodyLink* link_ = nullptr;  // its Bullet side, owned by the physics system

 protected:
  void on_live_changed(bool now_live) override;
};

/// Journals that a script has just put the object on a marker's pose ("place": obj,
/// position in metres and rotation in degrees, both to 3 decimals). Call it right
/// after setting the pose.
void journal_placement(const SceneObject& object);

}  // namespace tb
