// The motion components as a scene file authors them, driven the way the fifth
// level's opening drives its driver: walk, halt where he is, walk on slower.
#include "engine/content/scene_file.h"
#include "tests/engine/motion/motion_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The driver has no transform and so starts at the origin, 3 m short of wp1; wp2 is a right-angle
// turn from there, 4 m along x. "loop" is left out of the follower and "enabled" out of the
// controller, to test their defaults.
constexpr const char* scene_text = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "restart", "components": [{"type": "UiRect", "anchoredPosition": [120, -300]}]}]},
  {"name": "path", "children": [
    {"name": "wp1", "transform": {"position": [0, 0, 3]}},
    {"name": "wp2", "transform": {"position": [4, 0, 3]}}]},
  {"name": "driver", "components": [
    {"type": "PathFollower", "enabled": false, "waypoints": ["path/wp1", "path/wp2"], "speed": 2},
    {"type": "AnimationController", "parameters": ["walk"], "applyRootMotion": true}]}
]})";

struct MotionScene : motion_test::MotionFixture {
  test::TempDir dir;
};

TEST_F(MotionScene, AuthoredFieldsBindAndTheDriverResumesWhereHeHalted) {
  std::string error;
  auto s = tb::load_scene_file(world, dir.write("level5.json", scene_text), "SampleScene", 2, error);
  ASSERT_TRUE(s) << error;
  // References into the scene are taken while `s` still owns it and stay good after activate()
  // takes it over.
  tb::SceneObject& driver = *s->find_named("driver");
  auto* follower = driver.find<tb::PathFollower>();
  auto* anim = driver.find<tb::AnimationController>();
  auto* restart = s->find_path("Canvas/restart")->find<tb::UiRect>();
  // Fatal, because all three are dereferenced from here on.
  ASSERT_TRUE(follower && anim && restart);
  EXPECT_EQ(restart->anchored_position(), tb::Vec2(120, -300));
  EXPECT_FALSE(follower->enabled());
  EXPECT_FLOAT_EQ(follower->speed(), 2.0f);
  // Not authored, so this is the default, as is the controller's enabled flag below.
  EXPECT_FALSE(follower->loop());
  EXPECT_TRUE(anim->enabled());
  EXPECT_TRUE(anim->applies_root_motion());
  world.activate(std::move(s));

  // One second: an enabled follower would have gone 2 m.
  frames(60);
  EXPECT_EQ(driver.world_position(), tb::Vec3(0.0f)) << "disabled in the scene: stands still";

  EXPECT_TRUE(anim->set_int("walk", 1));
  follower->set_enabled(true);
  frames(60);  // 2 m towards wp1
  follower->set_enabled(false);
  EXPECT_TRUE(anim->set_int("walk", 0));
  const tb::Vec3 halted = driver.world_position();
  EXPECT_NEAR(halted.z, 2.0f, 1e-4f);
  frames(60);
  // Compared exactly, since a halted follower must not write the position at all, not even with
  // rounding.
  EXPECT_EQ(driver.world_position(), halted);

  follower->set_enabled(true);
  // Set before the next frame runs, so the whole second walk goes at 1 m/s.
  follower->set_speed(1.0f);
  EXPECT_TRUE(anim->set_int("walk", 2));
  // 2 m in 2 s ends at (1, 0, 3). At the old speed x would be 3, and a walk begun again from the
  // origin would have ended at z = 2.
  frames(120);  // 1 m on to wp1, then 1 m towards wp2
  EXPECT_NEAR(driver.world_position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(driver.world_position().z, 3.0f, 1e-4f);
  EXPECT_EQ(anim->get_int("walk"), 2);
}

}  // namespace
