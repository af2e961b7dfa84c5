// The spinner turns its part about the part's own axes in game time; stopped game
// time or a switched-off component leaves it where it is.
#include "game/vehicle/RotateTransform.h"

#include <cmath>
#include <string>

#include "tests/game/vehicle/props_fixture.h"

namespace {
namespace rotate_transform_test {

using tb::Quat;
using tb::Vec3;

// The wheel's hub is tilted 90 degrees about z, so its own y axis lies along world
// -x: a turn composed on the wrong side would turn it about world y instead.
constexpr const char* wheel = R"({"objects": [
  {"name": "jeep1", "transform": {"rotation": [0, 30, 0]}, "children": [
    {"name": "tyre", "transform": {"rotation": [0, 0, 90]}, "components": [{"type": "RotateTransform"}]},
    {"name": "fan", "transform": {"rotation": [0, 0, 90]},
     "components": [{"type": "RotateTransform", "Speed": [-45, 0, 0]}]}]}
]})";

const Quat hub = tb::quat_from_euler_degrees({0, 0, 90});

// Same rotation (either sign of the quaternion).
::testing::AssertionResult same_rotation(const Quat& a, const Quat& b) {
  const float d = std::fabs(glm::dot(a, b));
  if (d > 1.0f - 1e-6f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << glm::degrees(2.0f * std::acos(std::fmin(d, 1.0f)))
                                       << " degrees";
}

struct VehicleRotateTransform : props_test::PropsFixture {
  VehicleRotateTransform() { load(wheel); }
  const Quat& tyre() { return at("jeep1/tyre").local_rotation(); }
  const Quat& fan() { return at("jeep1/fan").local_rotation(); }
};

struct TurnCase {
  const char* name;
  double fps;
  double time_scale;
  int frames;
  float tyre_degrees;  // about its own y, at the default rate of 20 per second
};

TEST_F(VehicleRotateTransform, TurnsAboutItsOwnAxesByRateTimesGameTime) {
  const TurnCase cases[] = {
      {"one second", 60.0, 1.0, 60, 20.0f},         {"three seconds at 50 fps", 50.0, 1.0, 150, 60.0f},
      {"half speed", 60.0, 0.5, 60, 10.0f},         {"stopped game time", 60.0, 0.0, 120, 0.0f},
      {"eighteen seconds", 30.0, 1.0, 540, 360.0f},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    at("jeep1/tyre").set_local_rotation(hub);
    at("jeep1/fan").set_local_rotation(hub);
    world.set_time_scale(c.time_scale);
    frames(c.frames, 1.0 / c.fps);
    EXPECT_TRUE(same_rotation(tyre(), hub * glm::angleAxis(glm::radians(c.tyre_degrees), Vec3(0, 1, 0))));
    // Its own up axis stays put; a spin about world y would have moved it.
    EXPECT_NEAR(glm::distance(tyre() * Vec3(0, 1, 0), hub * Vec3(0, 1, 0)), 0.0f, 1e-5f);
    const float seconds = c.tyre_degrees / 20.0f;
    EXPECT_TRUE(same_rotation(fan(), hub * glm::angleAxis(glm::radians(-45.0f * seconds), Vec3(1, 0, 0))))
        << "an authored rate about its own x";
  }
}

TEST_F(VehicleRotateTransform, SwitchedOffHoldsItsAngleAndTurnsOnWhenSwitchedOn) {
  auto& spinner = get<game::RotateTransform>("jeep1/tyre");
  frames(30);  // 10 degrees
  spinner.set_enabled(false);
  frames(90);
  EXPECT_TRUE(same_rotation(tyre(), hub * glm::angleAxis(glm::radians(10.0f), Vec3(0, 1, 0))));
  spinner.set_enabled(true);
  frames(60);
  EXPECT_TRUE(same_rotation(tyre(), hub * glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0))));
}

}  // namespace rotate_transform_test
}  // namespace
