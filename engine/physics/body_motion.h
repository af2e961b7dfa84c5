#pragma once
// What one physics step does to a physics body. An arcade model: no general
// rigid-body solver, and bodies meet only the ground, never each other.
//
// A non-kinematic body, each step of h seconds:
//   1. gravity (if used) adds gravity_y * h to the vertical velocity;
//   2. linear drag: v *= 1 / (1 + drag * h);
//   3. frozen position axes lose their velocity; the body moves by v * h;
//   4. the ground: the lowest point of the body's solid colliders (or its position
//      when it has none) is kept at or above the ground's height under the body (the
//      live terrain's, else 0), taken as level for the step, and a body touching it
//      loses its downward velocity and is grounded;
//   5. rotation, unless every rotation axis is frozen: angular drag, frozen rotation
//      axes lose their angular velocity. A grounded body whose height is free pivots
//      on its lowest edge or corner, and gravity tips it about that pivot when its
//      centre of mass is not above what it stands on, until it lands on a face and
//      rests (so a tilted tree falls about its bottom edge and lies down). Any other
//      body turns about its centre of mass. Then the ground again.
// A kinematic body is not moved; its velocities read zero after each step.
// Constraint bits freeze world axes.
#include "engine/physics/body.h"

namespace tb {

/// Vertical acceleration of gravity, m/s².
inline constexpr float gravity_y = -9.81f;

struct BodyMotion {
  /// One step of h seconds (see above). Called by the physics system only.
  static void step(PhysicsBody& body, float h);
  /// World height of the body's lowest point: of its solid colliders, or of its
  /// position when it has none. Metres.
  static float lowest_point(const PhysicsBody& body);
  /// World height of the ground under the body's position: the live terrain's
  /// (Terrain::height_at), or 0 where no terrain is live. Metres.
  static float ground_under(const PhysicsBody& body);
};

}  // namespace tb
