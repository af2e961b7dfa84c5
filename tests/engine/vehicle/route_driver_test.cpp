// Driving a route on real vehicle physics: the speed comes down before a sharp bend,
// a jeep stuck against a wall across its route backs off and tries again, and one whose
// tail steps out lifts off and steers into the slide.
#include "engine/vehicle/route_driver.h"

#include <cmath>

#include "engine/physics/body.h"
#include "engine/vehicle/vehicle_wheel.h"

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace {

using physics_test::author;
using tb::Vec3;

struct VehicleRouteDriver : test::VehicleWorld {
  tb::VehicleController* v = nullptr;
  tb::RouteDriver driver;

  // The jeep at the origin facing +z; the route's points in order, on the ground.
  void build(const std::vector<Vec3>& points, bool wall) {
    scene([&](tb::Scene& s) {
      v = &jeep(s, "jeep", 0.01f);
      tb::SceneObject& route = s.add_object("route");
      int n = 0;
      for (const Vec3& p : points) {
        s.add_object("wp" + std::to_string(++n), &route).set_local_position(p);
      }
      if (wall) {
        tb::SceneObject& w = s.add_object("wall");
        w.set_local_position(Vec3(0.0f, 0.0f, 12.0f));
        auto& c = w.add<tb::Collider>();
        author(c, "size", Vec3(30.0f, 3.0f, 1.0f));
        author(c, "center", Vec3(0.0f, 1.5f, 0.0f));
      }
      driver.set_route(route);
    });
    v->set_top_speed_kmh(60.0f);
  }
  // Drives for a time, calling back after each step.
  template <class F>
  void drive(double seconds, F&& after) {
    for (int i = 0; i < static_cast<int>(seconds * test::steps_per_second); ++i) {
      const tb::RouteInput in = driver.drive(*v, world.time().scene_time);
      v->set_inputs(in.throttle, in.steer, in.brake);
      frames(1, test::step);
      after(in);
    }
  }
};

TEST_F(VehicleRouteDriver, SlowsBeforeASharpBendAndNotOnTheStraight) {
  build({Vec3(0, 0, 0), Vec3(0, 0, 120), Vec3(60, 0, 120)}, false);
  float fastest_straight = 0.0f;
  float at_bend = 0.0f;
  drive(12.0, [&](const tb::RouteInput&) {
    const float z = v->object().world_position().z;
    if (z < 70.0f) fastest_straight = std::max(fastest_straight, v->speed_kmh());
    if (z > 110.0f && at_bend == 0.0f) at_bend = v->speed_kmh();
  });
  EXPECT_GT(fastest_straight, 50.0f) << "near its top speed where the road is straight";
  EXPECT_GT(at_bend, 0.0f) << "it got to the bend";
  EXPECT_LT(at_bend, 35.0f) << "and took it slowly";
}

TEST_F(VehicleRouteDriver, StuckAgainstAWallItBacksOffAndTriesAgain) {
  build({Vec3(0, 0, 0), Vec3(0, 0, 100)}, true);
  bool reversed = false;
  bool forward_again = false;
  float backed_to = 1e9f;
  drive(10.0, [&](const tb::RouteInput& in) {
    if (driver.reversing()) {
      reversed = true;
      EXPECT_LT(in.throttle, 0.0f);
      backed_to = std::min(backed_to, v->object().world_position().z);
    } else if (reversed && in.throttle > 0.0f) {
      forward_again = true;
    }
  });
  EXPECT_TRUE(reversed);
  EXPECT_LT(backed_to, 12.0f - 2.0f - 2.0f) << "it backed away from the wall";
  EXPECT_TRUE(forward_again);
}

// The jeep on a straight route at 40 km/h, its travel turned off its heading by an
// angle (positive: moving to its right, the tail out to the left), on firm or slippery
// ground: what the driver asks for at once.
struct SlideCase {
  float degrees;
  float sideways_slip;  // the wheels' sideways extremum slip: 0.3 firm, 8 as on "slip"
  bool lifts;           // off the throttle, steering into the slide
  float most_throttle;
};

TEST_F(VehicleRouteDriver, OnASlideItLiftsOffAndSteersIntoItOnLowGripItNeverGivesFullPower) {
  const SlideCase cases[] = {
      {20.0f, 0.3f, true, 0.0f},   // tail out to the left: steer right
      {-20.0f, 0.3f, true, 0.0f},  // and the other way
      {-10.0f, 8.0f, true, 0.0f},  // on ice as on firm ground
      {3.0f, 0.3f, false, 1.0f},   // a bend's own slip angle is no slide
      {0.0f, 8.0f, false, 0.5f},   // slippery and short of its speed: half throttle at most
  };
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(c.degrees);
    SCOPED_TRACE(c.sideways_slip);
    build({Vec3(0, 0, 0), Vec3(0, 0, 300)}, false);
    v->set_top_speed_kmh(100.0f);
    for (const auto& w : v->wheels()) w->set_sideways_extremum_slip(c.sideways_slip);
    const float a = glm::radians(c.degrees);
    v->body()->set_velocity(Vec3(std::sin(a), 0.0f, std::cos(a)) * (40.0f * tb::mps_per_kmh));
    const tb::RouteInput in = driver.drive(*v, world.time().scene_time);
    if (c.lifts) {
      EXPECT_EQ(in.throttle, 0.0f);
      EXPECT_EQ(in.brake, 0.0f);
      EXPECT_GT(in.steer * c.degrees, 0.0f) << "the front wheels along the way it is going";
    } else {
      EXPECT_GT(in.throttle, 0.0f);
      EXPECT_LE(in.throttle, c.most_throttle);
    }
  }
}

}  // namespace
