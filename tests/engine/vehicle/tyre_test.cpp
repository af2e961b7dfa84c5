// The tyre: its grip against the friction curves' extremum slip, the friction circle
// that a spinning wheel leaves little sideways grip in, the ground's resistance, the
// steering lock at speed, the ground's axes at a wheel, what stops a wheel and how fast
// its rim turns.
#include "engine/vehicle/tyre.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/vehicle/vehicle_model.h"

namespace {

struct SlipCase {
  const char* ground;
  float forward_slip;
  float sideways_slip;
  float traction;
  float side;
};

TEST(VehicleTyre, GripAgainstExtremumSlip) {
  const SlipCase cases[] = {
      {"firm, and below normal slip", 0.1f, 0.1f, 1.0f, 1.0f},
      {"firm", 0.3f, 0.3f, 1.0f, 1.0f},
      {"light mud", 15.0f, 4.0f, 0.872f, 0.6f},
      {"deep mud, slip", 8.0f, 8.0f, 0.929f, 0.42f},
  };
  for (const SlipCase& c : cases) {
    SCOPED_TRACE(c.ground);
    EXPECT_NEAR(tb::traction_from_slip(c.forward_slip), c.traction, 0.01f);
    EXPECT_NEAR(tb::side_grip_from_slip(c.sideways_slip), c.side, 0.01f);
  }
}

struct ForceCase {
  const char* what;
  tb::TyreInput in;
  float along;
  float across;
  bool spinning;
};

TEST(VehicleTyre, ForcesWithinTheFrictionCircle) {
  const float load = 1000.0f;  // the grip is then 800 N
  const ForceCase cases[] = {
      {"rolling on: the drive passes, the slide is taken out",
       {load, 300.0f, 0.0f, -5000.0f, 200.0f},
       300.0f,
       200.0f,
       false},
      {"a drive past the grip spins, leaving a third sideways",
       {load, 2000.0f, 0.0f, -5000.0f, 900.0f},
       800.0f,
       266.7f,
       true},
      {"the brake holds up to its limit", {load, 0.0f, 500.0f, -5000.0f, 0.0f}, -500.0f, 0.0f, false},
      {"and stops a wheel at rest without pushing it back", {load, 0.0f, 500.0f, 120.0f, 0.0f}, 120.0f, 0.0f, false},
      {"a brake past the grip locks the wheel", {load, 0.0f, 5000.0f, -5000.0f, 0.0f}, -800.0f, 0.0f, true},
      {"slip's curves", {load, 0.0f, 0.0f, 0.0f, 2000.0f, 0.929f, 0.42f}, 0.0f, 336.0f, false},
      {"half the forward grip used leaves 0.87 of the side grip",
       {load, 400.0f, 0.0f, 400.0f, 2000.0f},
       400.0f,
       692.8f,
       false},
      {"in the air nothing", {0.0f, 300.0f, 0.0f, -5000.0f, 200.0f}, 0.0f, 0.0f, true},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const tb::TyreForces out = tb::tyre_forces(c.in);
    EXPECT_NEAR(out.along, c.along, 0.5f);
    EXPECT_NEAR(out.across, c.across, 0.5f);
    EXPECT_EQ(out.spinning, c.spinning);
  }
}

TEST(VehicleTyre, DeepMudHoldsBackAWheelThatCrawlsAndLetsOneThatKeepsItsSpeedRide) {
  using tb::Surface;
  const struct {
    Surface surface;
    float depth;
    float kmh;
    float resistance;
  } cases[] = {
      {Surface::track, 0.0f, 50.0f, 0.015f},   {Surface::grass, 0.0f, 0.0f, 0.015f},
      {Surface::light_mud, 0.0f, 5.0f, 0.01f}, {Surface::mud, 0.0f, 0.0f, 0.59f},
      {Surface::mud, 0.0f, 5.0f, 0.59f},       {Surface::mud, 0.0f, 9.1f, 0.06f},
      {Surface::mud, 0.0f, 50.0f, 0.06f},      {Surface::water, 0.5f, 10.0f, 0.075f},
      {Surface::water, 3.0f, 10.0f, 0.135f},   {Surface::water, -1.0f, 10.0f, 0.015f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.surface) << " at " << c.kmh << " km/h");
    EXPECT_NEAR(tb::ground_resistance(c.surface, c.depth, c.kmh * tb::mps_per_kmh), c.resistance, 1e-4f);
  }
  // Between crawling and riding it eases off steadily.
  float last = 1.0f;
  for (float kmh = 4.0f; kmh <= 10.0f; kmh += 0.5f) {
    const float r = tb::ground_resistance(Surface::mud, 0.0f, kmh * tb::mps_per_kmh);
    EXPECT_LE(r, last);
    last = r;
  }
}

TEST(VehicleTyre, ExtremumSlipAgainstTheForceItPasses) {
  // A 1000 N load grips with 800 N on normal ground; a later peak of the forward curve
  // passes less drive before the wheel spins, a later sideways one holds less slide,
  // and the drive used takes its share of the side grip too.
  const struct {
    float forward_slip, sideways_slip;
    float drive;  // newtons asked
    float along, across;
    bool spinning;
  } cases[] = {
      {0.3f, 0.3f, 750.0f, 750.0f, 278.4f, false},  // within the grip: the rest of the circle sideways
      {8.0f, 0.3f, 750.0f, 743.0f, 266.7f, true},   // 0.929 of the grip: it spins, a third is left
      {15.0f, 0.3f, 750.0f, 697.7f, 266.7f, true},  // 0.872
      {15.0f, 4.0f, 0.0f, 0.0f, 481.7f, false},     // rolling freely: the sideways curve alone
      {0.3f, 8.0f, 0.0f, 0.0f, 336.8f, false},
      {8.0f, 8.0f, 400.0f, 400.0f, 283.9f, false},  // 400 of 743 N used leaves 0.84 of 337 N
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "slips " << c.forward_slip << ", " << c.sideways_slip << ", drive " << c.drive);
    tb::TyreInput in;
    in.load = 1000.0f;
    in.drive = c.drive;
    in.stop = c.drive;  // nothing to hold back: the wheel would keep what the drive gives
    in.side_stop = 5000.0f;
    in.traction = tb::traction_from_slip(c.forward_slip);
    in.side_grip = tb::side_grip_from_slip(c.sideways_slip);
    const tb::TyreForces out = tb::tyre_forces(in);
    EXPECT_NEAR(out.along, c.along, 1.0f);
    EXPECT_NEAR(out.across, c.across, 1.0f);
    EXPECT_EQ(out.spinning, c.spinning);
  }
}

TEST(VehicleTyre, SteeringLockEasesOffWithSpeed) {
  const struct {
    const char* what;
    float wheelbase, cornering, speed;
    float lock;
  } cases[] = {
      {"standing", 2.5f, 14.0f, 0.0f, 30.0f},
      {"at 1 m/s still the full lock", 2.5f, 14.0f, 1.0f, 30.0f},
      {"at 5 m/s the limit lies beyond the lock", 2.5f, 14.0f, 5.0f, 30.0f},
      {"at 10 m/s atan(2.5 * 14 / 100)", 2.5f, 14.0f, 10.0f, 19.29f},
      {"at 20 m/s", 2.5f, 14.0f, 20.0f, 5.0f},
      {"a wheelbase of 0 counts as 0.1 m", 0.0f, 14.0f, 10.0f, 0.80f},
      {"no cornering grip: straight on at speed", 2.5f, -3.0f, 10.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(tb::steer_lock(30.0f, c.wheelbase, c.cornering, c.speed), c.lock, 0.01f);
  }
}

TEST(VehicleTyre, AxesLieOnTheGroundUnderTheWheel) {
  using tb::Vec3;
  const tb::Quat straight(1.0f, 0.0f, 0.0f, 0.0f);
  const tb::Quat turned = glm::angleAxis(glm::radians(90.0f), Vec3(0.0f, 1.0f, 0.0f));  // +Z to +X
  const Vec3 up(0.0f, 1.0f, 0.0f);
  const Vec3 slope = glm::normalize(Vec3(0.0f, 1.0f, -1.0f));  // rising ahead at 45 degrees
  const struct {
    const char* what;
    tb::Quat rotation;
    Vec3 normal;
    float steer;
    Vec3 along, across;
  } cases[] = {
      {"flat, straight ahead: right is +X", straight, up, 0.0f, {0, 0, 1}, {1, 0, 0}},
      {"steered 90 degrees right", straight, up, 90.0f, {1, 0, 0}, {0, 0, -1}},
      {"the vehicle turned", turned, up, 0.0f, {1, 0, 0}, {0, 0, -1}},
      {"up a slope the heading climbs with it", straight, slope, 0.0f, glm::normalize(Vec3(0, 1, 1)), {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const tb::TyreAxes axes = tb::tyre_axes(c.rotation, c.normal, c.steer);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(axes.along[i], c.along[i], 1e-4f);
      EXPECT_NEAR(axes.across[i], c.across[i], 1e-4f);
    }
  }
}

TEST(VehicleTyre, WhatStopsAWheelItsForcePointAndItsRim) {
  const float share = 375.0f;  // a quarter of a 1500 kg jeep
  const float step = 0.02f;
  // Along: the whole speed in one step, and the slope's pull on the share.
  EXPECT_NEAR(tb::stop_force(share, 2.0f, 0.0f, step), -37500.0f, 0.5f);
  EXPECT_NEAR(tb::stop_force(share, 0.0f, 0.1f, step), 375.0f * 0.981f, 0.01f) << "holds it up a 0.1 slope";
  // Sideways: half the slide, and the slope across.
  EXPECT_NEAR(tb::side_stop_force(share, 2.0f, 0.0f, step), -18750.0f, 0.5f);
  EXPECT_NEAR(tb::side_stop_force(share, 0.0f, -0.2f, step), -375.0f * 1.962f, 0.01f);

  // The tyre's push acts a fifth of the way down from the centre of mass's height.
  using tb::Vec3;
  const Vec3 up(0.0f, 1.0f, 0.0f);
  const Vec3 at = tb::tyre_force_point(Vec3(1.0f, 0.0f, 2.0f), Vec3(0.0f, 1.0f, 0.0f), up);
  EXPECT_NEAR(at.x, 1.0f, 1e-6f);
  EXPECT_NEAR(at.y, 0.8f, 1e-6f);
  EXPECT_NEAR(at.z, 2.0f, 1e-6f);

  const struct {
    const char* what;
    bool spinning;
    float throttle, forward_slip;
    float rim;  // at 5 m/s over the ground
  } rims[] = {
      {"gripping: with the ground", false, 1.0f, 15.0f, 5.0f},
      {"spinning at full throttle on a 8 curve", true, 1.0f, 8.0f, 13.0f},
      {"never more than 12 m/s ahead", true, 1.0f, 15.0f, 17.0f},
      {"half throttle half as far", true, 0.5f, 8.0f, 9.0f},
      {"backing: behind the ground", true, -1.0f, 15.0f, -7.0f},
  };
  for (const auto& c : rims) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(tb::rim_speed(5.0f, c.spinning, c.throttle, c.forward_slip), c.rim, 1e-5f);
  }
}

}  // namespace
