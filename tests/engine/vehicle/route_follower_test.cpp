// Following a route from wherever the vehicle is: the aim is taken ahead of the
// nearest point of the route, so a vehicle put elsewhere carries on from there.
#include "engine/vehicle/route_follower.h"

#include <glm/gtc/quaternion.hpp>

#include "tests/support/world_fixture.h"

namespace {

using tb::Vec3;

// A route north, then a bend to the east: (0,0) -> (0,100) -> (100,100).
struct VehicleRouteFollower : test::WorldFixture {
  VehicleRouteFollower() {
    scene([&](tb::Scene& s) {
      tb::SceneObject& route = s.add_object("Route");
      route.set_local_position({0, 0, 0});
      for (const Vec3& p : {Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(100, 0, 100)}) {
        s.add_object("wp" + std::to_string(route.children().size() + 1), &route).set_local_position(p);
      }
      car = &s.add_object("car");
    });
    follower.set_route(at("Route"));
  }
  tb::RouteInput drive_from(Vec3 position, float heading_degrees) {
    car->set_local_position(position);
    car->set_local_rotation(glm::angleAxis(glm::radians(heading_degrees), Vec3(0, 1, 0)));
    return follower.steer(*car);
  }
  tb::SceneObject* car = nullptr;
  tb::RouteFollower follower;
};

TEST_F(VehicleRouteFollower, SteersTowardsThePointAheadOfTheNearestOne) {
  struct Case {
    const char* where;
    Vec3 position;
    float heading;  // degrees about +Y; 0 faces +Z (north), 90 faces +X (east)
    float steer;
  };
  const Case cases[] = {
      {"on the first leg, facing along it", {0, 0, 20}, 0, 0.0f},
      {"5 m left of the first leg: back to the right", {-5, 0, 20}, 0, 0.9f},
      {"5 m right of it: back to the left", {5, 0, 20}, 0, -0.9f},
      {"facing back down the route: full lock", {0, 0, 20}, 180, 1.0f},
      // Moved to the second leg by a scripted scene: it carries on from there.
      {"put on the second leg, facing along it", {50, 0, 100}, 90, 0.0f},
      {"past the end: straight on", {130, 0, 100}, 90, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const tb::RouteInput in = drive_from(c.position, c.heading);
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.brake, 0.0f);
    EXPECT_NEAR(in.steer, c.steer, 1e-4f);
  }
}

TEST_F(VehicleRouteFollower, ApproachingTheBendItTurnsEarlyAndMeasuresProgressAlongTheRoute) {
  // 5 m before the bend the aim is 5 m along the second leg: a right turn.
  EXPECT_GT(drive_from({0, 0, 95}, 0).steer, 0.5f);
  EXPECT_NEAR(follower.length(), 200.0f, 1e-3f);
  EXPECT_NEAR(follower.progress({3, 0, 40}), 40.0f, 1e-3f);
  EXPECT_NEAR(follower.progress({60, 0, 104}), 160.0f, 1e-3f);
}

TEST_F(VehicleRouteFollower, AnEmptyRouteGivesNoInput) {
  follower.clear();
  EXPECT_TRUE(follower.empty());
  EXPECT_EQ(drive_from({0, 0, 20}, 0), tb::RouteInput{});
}

}  // namespace
