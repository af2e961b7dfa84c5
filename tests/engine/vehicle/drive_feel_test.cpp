// The jeep against a real light 4x4's figures on flat ground and slopes: 0 to 100 km/h
// in the high range, the low range up 30 degrees, the sideways grip of a full-lock turn
// on firm and slippery ground, and a tail that steps out under power on slippery ground
// and can be caught.
#include <cmath>

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace {

using physics_test::author;
using tb::Vec3;

struct VehicleDriveFeel : test::VehicleWorld {
  // The angle from the heading to the direction of travel, degrees (positive when the
  // body turns right of where it goes).
  static float sideslip(const tb::VehicleController& v) {
    const Vec3 h = v.object().world_rotation() * Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 u = v.body()->velocity();
    return glm::degrees(std::atan2(h.x * u.z - h.z * u.x, h.x * u.x + h.z * u.z));
  }
  // How fast the direction of travel turns, rad/s, from its change over one step.
  static float path_turn(const Vec3& before, const Vec3& after) {
    return std::atan2(before.x * after.z - before.z * after.x, before.x * after.x + before.z * after.z) /
           static_cast<float>(test::step);
  }
};

TEST_F(VehicleDriveFeel, TheHighRangeReachesAHundredInTenToFourteenSeconds) {
  tb::VehicleController* v = nullptr;
  scene([&](tb::Scene& s) { v = &jeep(s, "jeep", 0.01f); });  // the scripts' high range
  v->set_top_speed_kmh(200.0f);
  v->set_inputs(1.0f, 0.0f, 0.0f);
  int steps = 0;
  while (v->speed_kmh() < 100.0f && steps < 20 * test::steps_per_second) {
    frames(1, test::step);
    ++steps;
  }
  const double seconds = steps * test::step;
  EXPECT_GE(seconds, 10.0);
  EXPECT_LE(seconds, 14.0);
}

TEST_F(VehicleDriveFeel, TheLowRangeClimbsThirtyDegrees) {
  tb::VehicleController* v = nullptr;
  scene([&](tb::Scene& s) {
    const float degrees = 30.0f;
    tb::SceneObject& ramp = s.add_object("ramp");
    const tb::Quat r = tb::quat_from_euler_degrees({-degrees, 0.0f, 0.0f});
    ramp.set_local_position(Vec3(0.0f, 0.0f, 2.0f) - r * Vec3(0.0f, 1.0f, -40.0f));  // its foot at the wheels
    ramp.set_local_rotation(r);
    auto& c = ramp.add<tb::Collider>();
    author(c, "size", Vec3(10.0f, 1.0f, 80.0f));
    author(c, "center", Vec3(0.0f, 0.5f, 0.0f));
    v = &jeep(s, "jeep", 0.1f);  // the scripts' low range
  });
  v->set_top_speed_kmh(60.0f);
  v->set_inputs(1.0f, 0.0f, 0.0f);
  seconds(3.0);
  const float y = v->object().world_position().y;
  EXPECT_GT(y, 2.0f) << "on the slope";
  seconds(2.0);
  EXPECT_GT(v->object().world_position().y, y + 4.0f) << "still climbing, not stalled";
  EXPECT_GT(v->speed_kmh(), 10.0f);
  EXPECT_GT((v->object().world_rotation() * Vec3(0.0f, 1.0f, 0.0f)).y, 0.8f) << "upright";
}

struct TurnCase {
  const char* ground;
  float slip;
  float least_g, most_g;
};

struct VehicleDriveFeelFullLock : VehicleDriveFeel, ::testing::WithParamInterface<TurnCase> {};

TEST_P(VehicleDriveFeelFullLock, HoldsItsGroundsSidewaysGrip) {
  tb::VehicleController* v = nullptr;
  scene([&](tb::Scene& s) { v = &jeep(s, "jeep", 0.3f); });
  set_grip(*v, GetParam().slip, GetParam().slip);
  v->set_top_speed_kmh(40.0f);  // the drive holds the speed, the steering asks the rest
  v->set_inputs(1.0f, 0.0f, 0.0f);
  seconds(6.0);
  v->set_inputs(1.0f, 1.0f, 0.0f);
  seconds(1.0);
  float least = 1e9f;
  float most = 0.0f;
  for (int i = 0; i < test::steps_per_second; ++i) {
    const Vec3 before = v->body()->velocity();
    frames(1, test::step);
    const Vec3 after = v->body()->velocity();
    const float g = std::fabs(path_turn(before, after)) * glm::length(after) / 9.81f;
    least = std::min(least, g);
    most = std::max(most, g);
  }
  EXPECT_GE(least, GetParam().least_g);
  EXPECT_LE(most, GetParam().most_g);
  EXPECT_LT(std::fabs(sideslip(*v)), 20.0f) << "a slide, not a spin";
}

INSTANTIATE_TEST_SUITE_P(Table, VehicleDriveFeelFullLock,
                         ::testing::Values(TurnCase{"firm", 0.3f, 0.6f, 0.85f}, TurnCase{"slip", 8.0f, 0.25f, 0.45f}),
                         [](const ::testing::TestParamInfo<TurnCase>& p) { return std::string(p.param.ground); });

TEST_F(VehicleDriveFeel, OnSlipperyGroundTheTailStepsOutUnderPowerAndCanBeCaught) {
  tb::VehicleController* v = nullptr;
  scene([&](tb::Scene& s) { v = &jeep(s, "jeep", 0.3f); });
  set_grip(*v, 8.0f, 8.0f);  // a "slip" zone's
  v->set_top_speed_kmh(30.0f);
  v->set_inputs(1.0f, 0.0f, 0.0f);
  seconds(5.0);
  v->set_top_speed_kmh(60.0f);
  v->set_inputs(1.0f, 1.0f, 0.0f);  // full power into a full-lock bend
  float overshoot = 0.0f;           // the body's yaw rate past the path's turn, rad/s
  int steps = 0;
  for (; steps < 3 * test::steps_per_second / 2 && sideslip(*v) < 8.0f; ++steps) {
    const Vec3 before = v->body()->velocity();
    frames(1, test::step);
    const float yaw = v->body()->angular_velocity().y;
    overshoot = std::max(overshoot, std::fabs(yaw) - std::fabs(path_turn(before, v->body()->velocity())));
  }
  EXPECT_GT(overshoot, 0.3f) << "the heading turns faster than the jeep's path";
  EXPECT_GE(sideslip(*v), 8.0f) << "the tail is out within 1.5 s";
  EXPECT_GT(steps, test::steps_per_second / 5) << "not at once: it builds under power";
  // Caught: off the power, opposite lock.
  v->set_inputs(0.3f, -0.5f, 0.0f);
  float least = 1e9f;
  for (int i = 0; i < 2 * test::steps_per_second; ++i) {
    frames(1, test::step);
    least = std::min(least, std::fabs(sideslip(*v)));
  }
  EXPECT_LT(least, 3.0f) << "the slide comes back in line";
  EXPECT_LT(std::fabs(v->body()->angular_velocity().y), 1.0f) << "not spinning";
  EXPECT_GT(v->speed_kmh(), 15.0f) << "and drives on";
}

}  // namespace
