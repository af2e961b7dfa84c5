// The tyre: its grip against the friction curves' extremum slip, the friction circle
// that a spinning wheel leaves little sideways grip in, and the ground's resistance.
#include "engine/vehicle/tyre.h"

#include <gtest/gtest.h>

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

}  // namespace
