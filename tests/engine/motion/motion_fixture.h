#pragma once
// A world with the motion facility installed, and a script whose moments run
// whatever a test hands it (to start tweens and walks where the game's scripts do).
#include <cmath>
#include <functional>

#include "engine/motion/animation.h"
#include "engine/motion/path_follower.h"
#include "engine/motion/register.h"
#include "engine/motion/tween.h"
#include "engine/ui/rect.h"
#include "tests/support/world_fixture.h"

namespace motion_test {

class Hook : public tb::Script {
 public:
  TB_COMPONENT(Hook)
  static void describe(tb::Describe<Hook>&) {}
  void on_start() override {
    if (start) start();
  }
  void on_frame() override {
    if (frame) frame();
  }
  std::function<void()> start;
  std::function<void()> frame;
};

struct MotionFixture : test::WorldFixture {
  MotionFixture() {
    // The engine's own registration may already include the motion components.
    if (world.registry().find(tb::PathFollower::kind) == nullptr) tb::register_motion(world.registry());
    tb::install_motion(world);
  }
};

/// Heading about the vertical in degrees, 0 along +Z, 90 along +X.
inline float yaw_degrees(const tb::SceneObject& o) {
  const tb::Vec3 f = o.world_rotation() * tb::Vec3(0, 0, 1);
  return glm::degrees(std::atan2(f.x, f.z));
}

/// Angle in degrees between two rotations.
inline float angle_between(const tb::Quat& a, const tb::Quat& b) {
  // From the relative rotation's axis part: acos near 1 would lose a tenth of a degree.
  const tb::Quat r = glm::inverse(a) * b;
  const float axis = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return glm::degrees(2.0f * std::atan2(axis, std::fabs(r.w)));
}

}  // namespace motion_test
