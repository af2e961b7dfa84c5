// The gearbox against speed: the gear the box is in, and what it pulls with, in the
// 4x4 ranges and the default 60 km/h one; the drive's split between the wheels.
#include "engine/vehicle/drivetrain.h"

#include <gtest/gtest.h>

#include "engine/vehicle/vehicle_model.h"

namespace {

struct GearCase {
  float kmh;
  float top_kmh;
  int gear;
  float pull;  // m/s² at full throttle with the default 6 m/s²
};

TEST(VehicleDrivetrain, TheGearAndItsPullFollowTheSpeedInEachRange) {
  const GearCase cases[] = {
      {0.0f, 60.0f, 1, 7.02f},                              // first pulls hardest
      {20.9f, 60.0f, 1, 7.02f},                             // just below 35 percent of the top speed
      {21.1f, 60.0f, 2, 6.9f},                              // shifted up
      {40.0f, 60.0f, 3, 6.6f},    {50.0f, 60.0f, 4, 6.0f},  // the top gear pulls with the authored acceleration
      {0.0f, 200.0f, 1, 2.597f},                            // the high range's long gear: 0.37 of the pull
      {69.0f, 200.0f, 1, 2.597f}, {71.0f, 200.0f, 2, 2.553f},
      {170.0f, 200.0f, 4, 2.22f}, {0.0f, 40.0f, 1, 10.53f},  // a bus's short one: 1.5 times
      {0.0f, 20.0f, 1, 10.53f},                              // never more
  };
  for (const GearCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kmh << " km/h of " << c.top_kmh);
    const float v = c.kmh * tb::mps_per_kmh;
    EXPECT_EQ(tb::gear_at(v, c.top_kmh), c.gear);
    tb::DriveDemand in;
    in.throttle = 1.0f;
    in.top_speed_kmh = c.top_kmh;
    in.ahead = v;
    EXPECT_NEAR(tb::drive_acceleration(in), c.pull, 1e-3f);
  }
  EXPECT_EQ(tb::gear_at(-1.0f, 60.0f), -1);
}

TEST(VehicleDrivetrain, TheRevsClimbThroughEachGearAndFallAtEachChange) {
  struct RevsCase {
    float kmh;
    float top_kmh;
    float revs;
  };
  const RevsCase cases[] = {
      {0.0f, 60.0f, 0.0f},     {10.5f, 60.0f, 0.5f},    // half way through first (it ends at 21)
      {20.9f, 60.0f, 0.99f},   {21.1f, 60.0f, 0.008f},  // shifted up: the revs start again
      {40.5f, 60.0f, 0.5f},                             // third runs from 33 to 48
      {54.0f, 60.0f, 0.5f},    {60.0f, 60.0f, 1.0f},    // the top gear ends at the top speed
      {70.0f, 60.0f, 1.0f},                             // above it (a lowered top): never past
      {100.0f, 200.0f, 0.75f},                          // the high range's long second (70 to 110)
      {-10.5f, 60.0f, 0.5f},                            // backing: as through first
  };
  for (const RevsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kmh << " km/h of " << c.top_kmh);
    EXPECT_NEAR(tb::gear_revs(c.kmh * tb::mps_per_kmh, c.top_kmh), c.revs, 0.01f);
  }
}

TEST(VehicleDrivetrain, NeverPastTheTopOrReverseSpeedAndNothingWithTheEngineOff) {
  tb::DriveDemand in;
  in.throttle = 1.0f;
  in.ahead = 60.0f * tb::mps_per_kmh - 0.01f;  // a hundredth of a m/s short of the top
  EXPECT_NEAR(tb::drive_acceleration(in), 0.01f / in.step, 1e-3f);
  in.ahead = 70.0f * tb::mps_per_kmh;  // above a lowered top speed: it slows at the braking rate
  EXPECT_FLOAT_EQ(tb::drive_acceleration(in), -12.0f);
  in.throttle = -1.0f;
  in.ahead = -25.0f * tb::mps_per_kmh;
  EXPECT_NEAR(tb::drive_acceleration(in), 0.0f, 1e-3f);
  in.ahead = 0.0f;
  in.engine_running = false;
  EXPECT_EQ(tb::drive_acceleration(in), 0.0f);
  in.throttle = 0.0f;
  in.engine_running = true;
  EXPECT_EQ(tb::drive_acceleration(in), 0.0f);
}

TEST(VehicleDrivetrain, TheDriveIsSplitByTheLoadEachAxleCarries) {
  const struct {
    const char* what;
    tb::AxleLoads axles;
    float front, rear;  // newtons through one wheel of each axle
  } cases[] = {
      // 0.9 * 4000 against 1.1 * 6000, shared by two wheels each
      {"all four down", {{4000.0f, 6000.0f}, {2, 2}}, 1764.7f, 3235.3f},
      {"the rear takes more of an even load", {{5000.0f, 5000.0f}, {2, 2}}, 2250.0f, 2750.0f},
      {"one front wheel up: the other front takes its axle's share alone",
       {{2000.0f, 6000.0f}, {1, 2}},
       2142.9f,
       3928.6f},
      {"the front in the air: the rear pulls it all", {{0.0f, 6000.0f}, {0, 2}}, 0.0f, 5000.0f},
      {"nothing on the ground: nothing", {{0.0f, 0.0f}, {0, 0}}, 0.0f, 0.0f},
  };
  const float drive = 10000.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const float front = tb::wheel_drive(drive, c.axles, 0);
    const float rear = tb::wheel_drive(drive, c.axles, 1);
    EXPECT_NEAR(front, c.front, 0.1f);
    EXPECT_NEAR(rear, c.rear, 0.1f);
    // What reaches the ground is the whole drive whenever a wheel carries load.
    const float total = front * static_cast<float>(c.axles.wheels[0]) + rear * static_cast<float>(c.axles.wheels[1]);
    EXPECT_NEAR(total, c.axles.load[0] + c.axles.load[1] > 0.0f ? drive : 0.0f, 0.5f);
  }
}

}  // namespace
