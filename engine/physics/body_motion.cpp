#include "engine/physics/body_motion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/shapes.h"
#include "engine/physics/terrain.h"

namespace tb {

namespace {

using Solids = std::vector<Collider*>;

constexpr float contact_tolerance = 1e-4f;  // m: this close to the ground is resting on it
constexpr float support_tolerance = 5e-4f;  // m: feet this close to the lowest one share the load
constexpr float impact_tolerance = 1e-4f;   // m: a foot this far below the ground has landed
constexpr float still = 1e-6f;              // rad/s (and m/s of a foot): slower is at rest
constexpr int landing_iterations = 20;

// A rigid turn of the whole body about a point.
struct Turn {
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 pivot{0.0f};
  Vec3 apply(const Vec3& p) const { return pivot + rotation * (p - pivot); }
};

Vec3 free_position(const Vec3& v, std::int32_t mask) {
  return {(mask & constraint::position_x) != 0 ? 0.0f : v.x, (mask & constraint::position_y) != 0 ? 0.0f : v.y,
          (mask & constraint::position_z) != 0 ? 0.0f : v.z};
}

Vec3 free_rotation(const Vec3& w, std::int32_t mask) {
  return {(mask & constraint::rotation_x) != 0 ? 0.0f : w.x, (mask & constraint::rotation_y) != 0 ? 0.0f : w.y,
          (mask & constraint::rotation_z) != 0 ? 0.0f : w.z};
}

float volume_of(const WorldShape& s) {
  if (s.kind == ColliderShape::sphere) return 4.18879f * s.radius * s.radius * s.radius;
  return 8.0f * s.half.x * s.half.y * s.half.z;
}

// Calls f with every point the body can stand on (box corners, sphere bottoms) as
// it would be after turn.
template <class F>
void for_each_foot(const Solids& solids, const Turn& turn, F&& f) {
  for (const Collider* c : solids) {
    const WorldShape s = world_shape(*c);
    if (s.kind == ColliderShape::sphere) {
      f(turn.apply(s.center) - Vec3(0.0f, s.radius, 0.0f));
      continue;
    }
    Vec3 corners[8];
    box_corners(s, corners);
    for (const Vec3& p : corners) f(turn.apply(p));
  }
}

float lowest_after(const Solids& solids, const Turn& turn) {
  float low = std::numeric_limits<float>::max();
  for_each_foot(solids, turn, [&low](const Vec3& p) { low = std::min(low, p.y); });
  return low;
}

// Colliders share the body's mass by volume (each equally when all are flat).
Vec3 centre_of_mass(const Solids& solids, const Vec3& fallback) {
  if (solids.empty()) return fallback;
  Vec3 weighted(0.0f);
  Vec3 plain(0.0f);
  float total = 0.0f;
  for (const Collider* c : solids) {
    const WorldShape s = world_shape(*c);
    const float v = volume_of(s);
    weighted += v * s.center;
    plain += s.center;
    total += v;
  }
  return total > 0.0f ? weighted / total : plain / static_cast<float>(solids.size());
}

// Moment of inertia of a unit mass about the line through pivot along axis (unit).
float inertia_about(const Solids& solids, const Vec3& axis, const Vec3& pivot) {
  float total = 0.0f;
  for (const Collider* c : solids) total += volume_of(world_shape(*c));
  float inertia = 0.0f;
  for (const Collider* c : solids) {
    const WorldShape s = world_shape(*c);
    const float m = total > 0.0f ? volume_of(s) / total : 1.0f / static_cast<float>(solids.size());
    if (s.kind == ColliderShape::sphere) {
      inertia += 0.4f * m * s.radius * s.radius;
    } else {
      const float a0 = glm::dot(s.axes[0], axis);
      const float a1 = glm::dot(s.axes[1], axis);
      const float a2 = glm::dot(s.axes[2], axis);
      const Vec3 h2 = s.half * s.half;
      inertia += m / 3.0f * ((h2.y + h2.z) * a0 * a0 + (h2.x + h2.z) * a1 * a1 + (h2.x + h2.y) * a2 * a2);
    }
    const Vec3 d = s.center - pivot;
    const Vec3 across = d - glm::dot(d, axis) * axis;
    inertia += m * glm::dot(across, across);
  }
  return inertia;
}

// Keeps the body on or above the ground; true when it rests on it.
bool settle(PhysicsBody& body, const Solids& solids, Vec3& velocity, std::int32_t mask, float ground_height) {
  SceneObject& o = body.object();
  const float low = solids.empty() ? o.world_position().y : lowest_after(solids, Turn{});
  if ((mask & constraint::position_y) != 0) {
    // A frozen height holds the body where it is; the ground does not move it.
    return std::fabs(low - ground_height) <= contact_tolerance;
  }
  if (low >= ground_height + contact_tolerance) return false;
  if (low < ground_height) o.set_world_position(o.world_position() + Vec3(0.0f, ground_height - low, 0.0f));
  if (velocity.y < 0.0f) velocity.y = 0.0f;
  return true;
}

void apply_turn(SceneObject& o, const Turn& turn, std::int32_t mask) {
  const Vec3 position = o.world_position();
  o.set_world_position(position + free_position(turn.apply(position) - position, mask));
  o.set_world_rotation(glm::normalize(turn.rotation * o.world_rotation()));
}

// A grounded body: pivots on what it stands on, tipped by gravity; returns its new
// angular velocity.
Vec3 topple(SceneObject& o, const Solids& solids, bool gravity, float angular_drag, Vec3 w, float h,
            std::int32_t mask, float ground_height) {
  w = free_rotation(w, mask);
  const Vec3 com = centre_of_mass(solids, o.world_position());
  const float low = lowest_after(solids, Turn{});

  // The feet it stands on, and the lowest speed any of them would have if the body
  // turned about its centre: a foot that would sink leads, and the body turns on it.
  int count = 0;
  Vec3 sum(0.0f);
  Vec2 lo(std::numeric_limits<float>::max());
  Vec2 hi(-std::numeric_limits<float>::max());
  float lead = 0.0f;
  for_each_foot(solids, Turn{}, [&](const Vec3& p) {
    if (p.y > low + support_tolerance) return;
    ++count;
    sum += p;
    lo = glm::min(lo, Vec2(p.x, p.z));
    hi = glm::max(hi, Vec2(p.x, p.z));
    lead = std::min(lead, glm::cross(w, p - com).y);
  });
  Vec3 pivot = sum / static_cast<float>(count);
  const bool leading = lead < -still;
  if (leading) {
    const float cut = lead + 1e-4f * std::fabs(lead);
    int n = 0;
    Vec3 leaders(0.0f);
    for_each_foot(solids, Turn{}, [&](const Vec3& p) {
      if (p.y > low + support_tolerance || glm::cross(w, p - com).y > cut) return;
      ++n;
      leaders += p;
    });
    pivot = leaders / static_cast<float>(n);
  }

  // Standing on a face with the centre of mass above it: gravity has no lever.
  const bool over_face = count >= 3 && com.x >= lo.x - support_tolerance && com.x <= hi.x + support_tolerance &&
                         com.z >= lo.y - support_tolerance && com.z <= hi.y + support_tolerance;
  if (gravity && (leading || !over_face)) {
    const Vec3 torque = glm::cross(com - pivot, Vec3(0.0f, gravity_y, 0.0f));  // per unit mass
    const float size = glm::length(torque);
    if (size > 0.0f) {
      const Vec3 axis = torque / size;
      const float inertia = inertia_about(solids, axis, pivot);
      if (inertia > 0.0f) w += axis * (size / inertia * h);
    }
  }
  w = free_rotation(w, mask) * (1.0f / (1.0f + angular_drag * h));
  const float speed = glm::length(w);
  if (speed < still) return Vec3(0.0f);

  const Vec3 axis = w / speed;
  const float angle = speed * h;
  Turn turn{glm::angleAxis(angle, axis), pivot};
  if (lowest_after(solids, turn) < ground_height - impact_tolerance) {
    // Another foot reaches the ground within this step: turn only up to the touch,
    // and the landing takes the spin (nothing bounces).
    float fits = 0.0f;
    float hits = 1.0f;
    for (int i = 0; i < landing_iterations; ++i) {
      const float mid = 0.5f * (fits + hits);
      const Turn part{glm::angleAxis(angle * mid, axis), pivot};
      (lowest_after(solids, part) < ground_height - impact_tolerance ? hits : fits) = mid;
    }
    turn.rotation = glm::angleAxis(angle * fits, axis);
    w = Vec3(0.0f);
  }
  apply_turn(o, turn, mask);
  return w;
}

// A body off the ground (or held at its height): turns about its centre of mass.
Vec3 spin(SceneObject& o, const Solids& solids, float angular_drag, Vec3 w, float h, std::int32_t mask) {
  w = free_rotation(w, mask) * (1.0f / (1.0f + angular_drag * h));
  const float speed = glm::length(w);
  if (speed < still) return Vec3(0.0f);
  apply_turn(o, Turn{glm::angleAxis(speed * h, w / speed), centre_of_mass(solids, o.world_position())}, mask);
  return w;
}

bool same_pose(const Pose& a, const Pose& b) {
  return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

}  // namespace

float BodyMotion::ground_under(const PhysicsBody& body) {
  const Terrain* terrain = live_terrain(body.world());
  if (terrain == nullptr) return 0.0f;
  const Vec3 p = body.object().world_position();
  return terrain->height_at(p.x, p.z);
}

float BodyMotion::lowest_point(const PhysicsBody& body) {
  return body.solids_.empty() ? body.object().world_position().y : lowest_after(body.solids_, Turn{});
}

void BodyMotion::step(PhysicsBody& body, float h) {
  SceneObject& o = body.object();
  if (body.kinematic_) {
    body.velocity_ = Vec3(0.0f);
    body.angular_velocity_ = Vec3(0.0f);
    body.grounded_ = std::fabs(lowest_point(body) - ground_under(body)) <= contact_tolerance;
    return;
  }
  const std::int32_t mask = body.constraints_;
  const Vec3 zero(0.0f);
  const Pose before = o.world_pose();
  if (body.resting_ && body.velocity_ == zero && body.angular_velocity_ == zero && body.use_gravity_ == body.rest_gravity_ &&
      mask == body.rest_constraints_ && same_pose(before, body.rest_pose_)) {
    return;  // the same state would give the same step again
  }
  Vec3 v = body.velocity_;
  if (body.use_gravity_) v.y += gravity_y * h;
  v *= 1.0f / (1.0f + std::max(body.drag_, 0.0f) * h);
  v = free_position(v, mask);
  if (v != Vec3(0.0f)) o.set_world_position(o.world_position() + v * h);
  const float ground = ground_under(body);
  bool grounded = settle(body, body.solids_, v, mask, ground);

  Vec3 w(0.0f);
  if ((mask & constraint::rotation_all) != constraint::rotation_all) {
    const float angular_drag = std::max(body.angular_drag_, 0.0f);
    const bool pivots = grounded && (mask & constraint::position_y) == 0 && !body.solids_.empty();
    w = pivots ? topple(o, body.solids_, body.use_gravity_, angular_drag, body.angular_velocity_, h, mask, ground)
               : spin(o, body.solids_, angular_drag, body.angular_velocity_, h, mask);
    grounded = settle(body, body.solids_, v, mask, ground);
  }
  body.velocity_ = v;
  body.angular_velocity_ = w;
  body.grounded_ = grounded;
  body.resting_ = false;
  if (grounded && v == zero && w == zero) {
    const Pose after = o.world_pose();
    if (same_pose(before, after)) {
      body.resting_ = true;
      body.rest_pose_ = after;
      body.rest_gravity_ = body.use_gravity_;
      body.rest_constraints_ = mask;
    }
  }
}

}  // namespace tb
