// The spring and damper a wheel carries its share of the vehicle on.
#include "engine/vehicle/suspension.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(VehicleSuspension, LoadFromCompression) {
  const tb::SpringSetup spring;  // 100 N/m and 10 N·s/m per kg, 0.25 m of travel
  const float share = 375.0f;    // a quarter of a 1500 kg jeep
  const struct {
    const char* what;
    // Both in metres, one 0.02 s step apart; their difference over the step is the speed the
    // damper works on.
    float compression, previous;
    float load;
  } cases[] = {
      {"at rest, 9.81 cm in, carries its share", 0.0981f, 0.0981f, 375.0f * 9.81f},
      {"compressing, the damper adds", 0.10f, 0.08f, 375.0f * (10.0f + 10.0f)},
      {"extending fast, it never pulls", 0.05f, 0.20f, 0.0f},
      {"past the travel the bump stop takes it", 0.30f, 0.30f, 375.0f * (30.0f + 1000.0f * 0.05f)},
      {"never more than 20 g", 0.60f, 0.30f, 375.0f * 9.81f * 20.0f},
      {"unloaded", 0.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Per kg of share, 0.10 m after 0.08 m is 10 N of spring plus 10 N of damper at 1 m/s. From
    // 0.20 m out to 0.05 m the sum would be 5 - 75, so the load stops at zero.
    EXPECT_NEAR(tb::suspension_load(spring, c.compression, c.previous, 0.02f, share), c.load, 0.5f);
  }
  EXPECT_NEAR(tb::spring_sag(100.0f, 0.3f), 0.0981f, 1e-4f);
  // 9.81 / 10 would be 0.981 m, more than the 0.3 m rest length, so the sag is held there.
  EXPECT_NEAR(tb::spring_sag(10.0f, 0.3f), 0.3f, 1e-6f) << "a soft spring sits on its rest length";
}

TEST(VehicleSuspension, CompressionFromWhereTheWheelsRayMetTheGround) {
  // The ray runs 0.7 m: the 0.3 m spring, then the 0.4 m wheel under it.
  const struct {
    const char* what;
    // The fraction is the part of the ray's length run before it met the ground.
    float fraction, compression;
  } cases[] = {
      {"the wheel just touches at the spring's full length", 1.0f, 0.0f},
      {"nearer than that the spring takes it up", 0.8f, 0.14f},
      {"half way", 0.5f, 0.35f},
      {"ground at the spring's top: all of the reach", 0.0f, 0.7f},
      {"never drawn out", 1.2f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The unused part of the ray is the compression: 0.7 * (1 - 0.8) = 0.14 m. It may exceed the
    // 0.3 m spring, as 0.35 m does, but a fraction above 1 gives zero, not a negative length.
    EXPECT_NEAR(tb::spring_compression(0.3f, 0.4f, c.fraction), c.compression, 1e-5f);
  }
}

TEST(VehicleSuspension, PushesAlongTheGroundUnlessAStepStandsInTheWay) {
  using tb::Vec3;
  const Vec3 up(0.0f, 1.0f, 0.0f);
  const Vec3 ahead(0.0f, 0.0f, 1.0f);
  // A unit normal leaning towards a level unit vector; leaning against the travel means ground
  // that rises ahead.
  const auto tilted = [](float degrees, Vec3 towards) {
    const float a = glm::radians(degrees);
    return Vec3(0.0f, std::cos(a), 0.0f) + towards * std::sin(a);
  };
  const struct {
    const char* what;
    Vec3 normal, travel, push;
  } cases[] = {
      {"flat ground", up, ahead, up},
      {"a 20 degree slope ahead: along its normal", tilted(20.0f, -ahead), ahead, tilted(20.0f, -ahead)},
      {"a slope falling away ahead: along its normal", tilted(45.0f, ahead), ahead, tilted(45.0f, ahead)},
      {"a side slope: along its normal", tilted(45.0f, Vec3(1.0f, 0.0f, 0.0f)), ahead,
       tilted(45.0f, Vec3(1.0f, 0.0f, 0.0f))},
      {"a 45 degree step ahead: straight up", tilted(45.0f, -ahead), ahead, up},
      {"the same step behind a jeep backing onto it", tilted(45.0f, ahead), -ahead, up},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The travel decides as well as the tilt: the same 45 degree normal is kept when moving with
    // it or across it, and replaced by up when moving against it.
    const Vec3 push = tb::spring_direction(c.normal, up, c.travel);
    EXPECT_NEAR(push.x, c.push.x, 1e-4f);
    EXPECT_NEAR(push.y, c.push.y, 1e-4f);
    EXPECT_NEAR(push.z, c.push.z, 1e-4f);
  }
}

}  // namespace
