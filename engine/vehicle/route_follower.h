#pragma once
// Steering along a route as a driver with a steering wheel would: look a few metres
// ahead along the route from the point nearest the vehicle and turn towards it.
// Because it always starts from the nearest point, a vehicle put somewhere else on
// the route (a scripted scene moving it) simply carries on from there.
//
// Pure geometry on the ground plane: it reads the vehicle's transform and gives back
// driving input; applying that input is the caller's business (the player's drive
// input, a test). Allocates only in set_route.
#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace tb {

class SceneObject;

/// Driving input: throttle -1 to 1, steer -1 (left) to 1 (right), brake 0 to 1.
struct RouteInput {
  float throttle = 0.0f;
  float steer = 0.0f;
  float brake = 0.0f;
  bool operator==(const RouteInput&) const = default;
};

struct RouteFollowerSettings {
  float lookahead = 10.0f;   ///< metres along the route ahead of the nearest point
  float steer_gain = 2.0f;   ///< steer per unit of sideways offset of the aim, relative to its distance
  float steer_step = 0.05f;  ///< steering is rounded to this, so small wobbles give no new input
};

class RouteFollower {
 public:
  explicit RouteFollower(RouteFollowerSettings settings = {}) : settings_(settings) {}

  /// The route: the world positions of route_root's children, in authoring order.
  /// Read once; the route is taken to stay where it is.
  void set_route(const SceneObject& route_root);
  void clear() { points_.clear(); }
  bool empty() const { return points_.size() < 2; }
  const std::vector<Vec3>& points() const { return points_; }

  /// Full throttle with the steering that aims at the point lookahead metres ahead
  /// of the vehicle's nearest point on the route; past the route's end it aims
  /// straight on along the last leg. An aim behind the vehicle gives full lock
  /// towards it. An empty route gives no input.
  RouteInput steer(const SceneObject& vehicle) const;

  /// Distance along the route, metres, of the point nearest to position.
  float progress(const Vec3& position) const;
  /// Length of the route in metres.
  float length() const;
  /// The point at a distance along the route, on the ground plane; past the end,
  /// straight on along the last leg.
  Vec3 point_at(float along) const;

 private:
  // Nearest point on the route: the leg it lies on and the distance along the route.
  void nearest(const Vec3& position, std::size_t& leg, float& along) const;

  RouteFollowerSettings settings_;
  std::vector<Vec3> points_;
};

}  // namespace tb
