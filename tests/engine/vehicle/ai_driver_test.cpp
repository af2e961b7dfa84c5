// AI drivers: following a route, the waypoint index, switching off, the route's end.
#include "engine/vehicle/ai_driver.h"

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace {

using tb::Vec3;
using test::flat_distance;

// A jeep at the origin facing +Z with a driver, and a route with one bend.
struct VehicleAiDriver : test::VehicleWorld {
  // The points member is declared further down but is already initialised when this body runs. The
  // route holds object handles, one for each waypoint object, so the driver follows objects in the
  // scene rather than fixed coordinates.
  VehicleAiDriver() {
    scene([&](tb::Scene& s) {
      vehicle = &jeep(s, "ambulence1", 0.3f);
      driver = &vehicle->object().add<tb::AiDriver>();
      std::vector<tb::ObjectHandle> route;
      for (const Vec3& p : points) {
        tb::SceneObject& wp = s.add_object("wp" + std::to_string(route.size()));
        wp.set_local_position(p);
        route.push_back(wp.handle());
      }
      driver->set_route(route);
    });
  }
  Vec3 position() const { return vehicle->object().world_position(); }

  // Two straight legs of 30, a diagonal one of about 42 (30 across and 30 ahead), then 40 straight
  // on.
  const std::vector<Vec3> points = {{0, 0, 30}, {0, 0, 60}, {30, 0, 90}, {30, 0, 130}};
  static constexpr float reach = 4.0f;  // the authored default
  tb::VehicleController* vehicle = nullptr;
  tb::AiDriver* driver = nullptr;
};

TEST_F(VehicleAiDriver, FollowsTheRouteMovingOnOnlyWithinReachAndStopsAtItsEnd) {
  std::int32_t index = 0;
  // The frame limit, 40 simulated seconds, keeps a stuck driver from looping forever; the
  // finished() check after the loop then fails the test.
  for (int f = 0; f < 40 * test::steps_per_second && !driver->finished(); ++f) {
    const Vec3 before = position();  // where the driver looks from in this frame's step
    frames(1, test::step);
    const auto i = static_cast<std::size_t>(index);
    // Reaching the last waypoint leaves the index at 3, so an unchanged index alone does not mean
    // that nothing was reached; finished() has to be asked too.
    if (driver->current_waypoint() == index && !driver->finished()) {
      ASSERT_GT(flat_distance(before, points[i]), reach) << "frame " << f;
      continue;
    }
    // Here a waypoint was reached in this step, so the position before it must already have been
    // within reach. The index goes up by exactly one, or stays put when the route is done.
    ASSERT_LE(flat_distance(before, points[i]), reach) << "frame " << f;
    ASSERT_EQ(driver->current_waypoint(), driver->finished() ? index : index + 1) << "one waypoint a step";
    index = driver->current_waypoint();
  }
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(driver->current_waypoint(), 3) << "the index stays on the last waypoint";
  // The start at 0 is not journaled. The second 3 is the arrival at the last waypoint, the line
  // that carries the finished flag.
  EXPECT_EQ(values<int>("waypoint", "index", "ambulence1"), (std::vector<int>{1, 2, 3, 3}));
  EXPECT_TRUE(journal.of("waypoint").back()["finished"].get<bool>());

  seconds(4.0);
  EXPECT_LT(vehicle->speed_kmh(), 0.1f);
  // Within 7 of the last point: the reach of 4 plus 3 for braking.
  EXPECT_LT(flat_distance(position(), points.back()), reach + 3.0f) << "eased in, not overshot";
  EXPECT_EQ(vehicle->brake(), 1.0f);
  EXPECT_EQ(vehicle->throttle(), 0.0f);
}

TEST_F(VehicleAiDriver, DisabledDriverHoldsItsVehicleAndResumesFromItsWaypoint) {
  // Switched off before any frame has run, so the jeep must not have moved at all.
  driver->set_enabled(false);  // the eighth level's start
  seconds(5.0);
  EXPECT_LT(flat_distance(position(), Vec3(0.0f)), 1e-3f);

  driver->set_enabled(true);
  // Stops on the diagonal leg with the jeep at speed, so that switching off has real motion to
  // brake and a waypoint in mid-route to remember.
  for (int f = 0; f < 20 * test::steps_per_second && driver->current_waypoint() < 2; ++f) frames(1, test::step);
  ASSERT_EQ(driver->current_waypoint(), 2);
  const float cruising = vehicle->speed_kmh();
  ASSERT_GT(cruising, 20.0f);

  driver->set_enabled(false);
  seconds(3.0);
  EXPECT_LT(vehicle->speed_kmh(), 0.1f) << "braked to a stop from " << cruising;
  EXPECT_EQ(driver->current_waypoint(), 2);
  const Vec3 stopped = position();
  seconds(2.0);
  EXPECT_LT(flat_distance(position(), stopped), 1e-3f);

  driver->set_enabled(true);
  seconds(20.0);
  EXPECT_TRUE(driver->finished());
  // Only the switches appear, not the enabled state the driver began with.
  EXPECT_EQ(values<bool>("ai", "enabled", "ambulence1"), (std::vector<bool>{false, true, false, true}));
}

TEST_F(VehicleAiDriver, SwitchingToTheSameStateJournalsNothing) {
  driver->set_enabled(true);  // as authored
  driver->set_enabled(false);
  driver->set_enabled(false);
  EXPECT_EQ(values<bool>("ai", "enabled"), (std::vector<bool>{false}));
}

TEST_F(VehicleAiDriver, EngineOffStopsADrivenVehicle) {
  // The tenth level's breakdown: drag 50, engine off, driver off.
  seconds(3.0);
  ASSERT_GT(vehicle->speed_kmh(), 20.0f);
  // Only the vehicle is changed here; the driver stays enabled, as the last check confirms, so the
  // engine and drag must hold the jeep against it.
  vehicle->body()->set_drag(50.0f);
  vehicle->set_engine_running(false);
  seconds(1.0);
  EXPECT_LT(vehicle->speed_kmh(), 0.1f);
  const Vec3 stopped = position();
  seconds(5.0);
  EXPECT_LT(flat_distance(position(), stopped), 1e-3f) << "a driver still enabled cannot move it";
  EXPECT_TRUE(driver->enabled());
}

TEST_F(VehicleAiDriver, EmptyRouteEndsAtOnceAndHoldsTheVehicle) {
  // Replaces the fixture's route before the first step. With no waypoint to reach, the driver
  // finishes with the index at 0 and the jeep stays at the origin.
  driver->set_route({});
  seconds(2.0);
  EXPECT_TRUE(driver->finished());
  EXPECT_EQ(driver->current_waypoint(), 0);
  EXPECT_LT(flat_distance(position(), Vec3(0.0f)), 1e-3f);
}

}  // namespace
