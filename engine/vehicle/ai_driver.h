#pragma once
// An AI driver: drives the VehicleController on its own object along a route of
// waypoints. Each physics step, before the vehicles move, it steers towards the
// current waypoint and throttles to its cruising speed, easing off in sharp turns
// and braking to a stop at the last waypoint. A waypoint is reached when the vehicle
// comes within the reach radius of it (distance on the ground plane); the current
// waypoint then moves on to the next one. A disabled driver, or one whose route has
// ended, gives its vehicle no throttle and full brake.
#include <cstdint>
#include <vector>

#include "engine/core/describe.h"
#include "engine/vehicle/vehicle_system.h"

namespace tb {

class VehicleController;

class AiDriver final : public Component, public DriveSource {
 public:
  TB_COMPONENT(AiDriver)
  /// Authored fields: "enabled" (default true), "waypoints" (list of object paths,
  /// in driving order), "route" (an object whose children, in authoring order, are
  /// the waypoints; used when "waypoints" is empty), "reachRadius" (metres, default
  /// 4), "cruiseSpeed" (km/h, default 40; never above the vehicle's top speed).
  static void describe(Describe<AiDriver>& d);

  /// A change is journaled ("ai", "enabled"). Re-enabled, the driver goes on from
  /// its current waypoint.
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);

  /// Index (from 0) of the waypoint being driven to. It never passes the last
  /// index: once that waypoint is reached the route has ended and the index stays.
  /// Each step moves it on and is journaled ("waypoint", "index"; with
  /// "finished": true when the last one is reached).
  std::int32_t current_waypoint() const { return current_; }
  /// The last waypoint has been reached (also true for an empty route).
  bool finished() const { return finished_; }
  std::size_t waypoint_count() const { return route_.size(); }
  /// Replaces the route (for vehicles made in code) and starts it again from
  /// waypoint 0. Allocates: call it while setting a scene up, not every step.
  void set_route(std::vector<ObjectHandle> waypoints);

  float cruise_speed_kmh() const { return cruise_kmh_; }
  /// Cruising speed in km/h, from the next physics step.
  void set_cruise_speed_kmh(float value) { cruise_kmh_ = value; }

  /// The vehicle driven: the VehicleController on this object, or nullptr.
  VehicleController* vehicle() const;

  void drive(float step) override;

 protected:
  void on_bound() override;
  void on_live_changed(bool now_live) override;

 private:
  void resolve();
  // Moves past every waypoint within reach of position; journals each move.
  void advance_route(const Vec3& position);

  bool enabled_ = true;
  std::vector<ObjectHandle> waypoints_;
  ObjectHandle route_root_;
  float reach_radius_ = 4.0f;
  float cruise_kmh_ = 40.0f;

  std::vector<ObjectHandle> route_;  // the resolved waypoints
  std::int32_t current_ = 0;
  bool finished_ = false;
  bool resolved_ = false;
};

}  // namespace tb
