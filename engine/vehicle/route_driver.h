#pragma once
// Driving a route as a careful player would, on top of RouteFollower's steering: the
// throttle and brake keep a speed that suits the bends and slopes ahead, and when the
// vehicle stops getting anywhere (against a tree, nosed into a bank, held back by a
// towed load) it backs off with the wheel turned the other way and tries again. On
// slippery ground it takes the bends slower and gives no full power at speed, and when
// the tail steps out anyway it lifts off and steers into the slide until it is caught.
//
// Deterministic: it reads only the vehicle's pose, velocity and grip and the game time
// given to it. Allocates only in set_route.
#include "engine/vehicle/route_follower.h"

namespace tb {

class SceneObject;
class VehicleController;

struct RouteDriverSettings {
  float bend_lookahead = 30.0f;    ///< metres of route ahead whose bend sets the speed
  float slowest_bend_kmh = 22.0f;  ///< the speed for a hairpin
  float descent_kmh = 30.0f;       ///< the speed down a steep slope
  float steep_degrees = 10.0f;     ///< nose-down pitch that counts as steep
  double stuck_seconds = 3.0;      ///< this long without a metre of progress is stuck
  double reverse_seconds = 1.6;    ///< how long it backs off
  float low_grip = 0.8f;           ///< sideways grip below which it drives as on ice
  float low_grip_throttle = 0.5f;  ///< the most throttle on low grip: grip left for the bends
  float low_grip_kmh = 25.0f;      ///< ... above this speed
  float slide_degrees = 8.0f;      ///< heading off the direction of travel that counts as a slide
};

class RouteDriver {
 public:
  explicit RouteDriver(RouteDriverSettings settings = {}, RouteFollowerSettings steering = {})
      : settings_(settings), follower_(steering) {}

  void set_route(const SceneObject& route_root);
  void clear();
  bool empty() const { return follower_.empty(); }
  const RouteFollower& follower() const { return follower_; }

  /// The input for this moment of game time. Call it whenever the vehicle is being
  /// driven; call idle() while it is not (held by the story, a cutscene), so time
  /// spent waiting never counts as being stuck.
  RouteInput drive(const VehicleController& vehicle, double now);
  void idle() { watching_ = false; }

  /// True while it is backing off after being stuck.
  bool reversing() const { return reversing_; }

 private:
  float wanted_kmh(const VehicleController& vehicle, float along) const;
  // On a slide (the tail out): off the power, steering into it.
  void catch_slide(const VehicleController& vehicle, RouteInput& in) const;

  RouteDriverSettings settings_;
  RouteFollower follower_;
  bool watching_ = false;  // progress is being watched since watch_start_
  double watch_start_ = 0.0;
  float best_ = 0.0f;  // furthest progress since watch_start_
  bool reversing_ = false;
  double reverse_until_ = 0.0;
  float reverse_steer_ = 0.0f;
};

}  // namespace tb
