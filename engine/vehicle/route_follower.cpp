/*
 * Keeps a route as a chain of points flattened to the ground plane and steers a vehicle along it.
 * Steering projects the vehicle onto the nearest leg, turns that into a distance along the route,
 * steps ahead by the lookahead and converts the bearing of that point into a wheel position.
 * Nothing is remembered between calls except the points, so each answer depends only on the route,
 * the settings and where the vehicle stands now.
 */
#include "engine/vehicle/route_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/sim_math.h"

namespace tb {

namespace {

Vec3 flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

float flat_length(const Vec3& v) { return sim::hypot(v.x, v.z); }

}  // namespace

void RouteFollower::set_route(const SceneObject& route_root) {
  points_.clear();
  points_.reserve(route_root.children().size());
  for (const SceneObject* wp : route_root.children()) points_.push_back(flat(wp->world_position()));
}

float RouteFollower::length() const {
  float total = 0.0f;
  for (std::size_t i = 1; i < points_.size(); ++i) total += flat_length(points_[i] - points_[i - 1]);
  return total;
}

// Projects the position onto each leg, clamped to the leg's ends, and keeps the closest. With
// fewer than two points the loop does not run and both results stay 0.
void RouteFollower::nearest(const Vec3& position, std::size_t& leg, float& along) const {
  const Vec3 p = flat(position);
  float best = INFINITY;
  float start = 0.0f;
  leg = 0;
  along = 0.0f;
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    const Vec3 a = points_[i];
    const Vec3 d = points_[i + 1] - a;
    const float len = flat_length(d);
    // Two waypoints on the same spot make a leg without length; it counts as its start point,
    // which avoids dividing by zero.
    const float t = len > 1e-4f ? std::clamp(glm::dot(p - a, d) / (len * len), 0.0f, 1.0f) : 0.0f;
    const float dist = flat_length(a + d * t - p);
    // Strictly nearer only: where two legs meet, the earlier one keeps the point.
    if (dist < best) {
      best = dist;
      leg = i;
      along = start + t * len;
    }
    start += len;
  }
}

float RouteFollower::progress(const Vec3& position) const {
  if (empty()) return 0.0f;
  std::size_t leg = 0;
  float along = 0.0f;
  nearest(position, leg, along);
  return along;
}

// Needs at least two points, since the last leg is read without a check; callers test empty()
// first. A negative distance runs backwards from the start along the first leg that has length.
Vec3 RouteFollower::point_at(float along) const {
  float start = 0.0f;
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    const Vec3 d = points_[i + 1] - points_[i];
    const float len = flat_length(d);
    if (along <= start + len && len > 1e-4f) return points_[i] + d * ((along - start) / len);
    start += len;
  }
  // Past the end: straight on along the last leg.
  const Vec3 last = points_.back() - points_[points_.size() - 2];
  const float len = std::max(flat_length(last), 1e-4f);
  // Here start has grown to the whole length, so only the excess is added: 108 on a 100 m route
  // lands 8 m past the last point.
  return points_.back() + last * ((along - start) / len);
}

RouteInput RouteFollower::steer(const SceneObject& vehicle) const {
  if (empty()) return {};
  const Vec3 at = flat(vehicle.world_position());
  std::size_t leg = 0;
  float along = 0.0f;
  nearest(at, leg, along);
  const float total = length();
  // The nearest point stops at the route's end, so reaching the total means the vehicle is at or
  // past it.
  if (along >= total - 1e-3f) {
    // Beyond the end the route goes on straight: measure along the last leg's line,
    // or the aim would fall behind the vehicle and turn it round.
    const Vec3 last = points_.back() - points_[points_.size() - 2];
    const float len = flat_length(last);
    if (len > 1e-4f) along = total + std::max(glm::dot(at - points_.back(), last) / len, 0.0f);
  }
  const Vec3 to = point_at(along + settings_.lookahead) - at;
  const Vec3 right = flat(vehicle.transform_direction({1, 0, 0}));
  const Vec3 forward = flat(vehicle.transform_direction({0, 0, 1}));
  const float len = std::max(flat_length(to), 1e-3f);
  // On level ground this is the gain times the sine of the angle to the aim: 3 m to the right at
  // 10 m away with gain 2 gives 0.6, and full lock comes at 30 degrees.
  float s = settings_.steer_gain * glm::dot(right, to) / len;
  // Behind the vehicle the sine shrinks again, so only its sign is used; an aim dead astern turns
  // right.
  if (glm::dot(forward, to) < 0.0f) s = s < 0.0f ? -1.0f : 1.0f;
  s = std::clamp(s, -1.0f, 1.0f);
  if (settings_.steer_step > 0.0f) s = std::round(s / settings_.steer_step) * settings_.steer_step;
  return {1.0f, s, 0.0f};
}

}  // namespace tb
