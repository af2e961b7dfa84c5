// Bodies and colliders authored in a scene file, under the names the scenes use.
#include "engine/content/scene_file.h"

#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using tb::Vec3;

struct PhysicsSceneFile : physics_test::PhysicsFixture {
  test::TempDir dir;
};

TEST_F(PhysicsSceneFile, AuthoredFieldsReachTheBodyAndTheColliders) {
  world.registry().add<physics_test::ZoneLog>();
  dir.write("scene.json", R"({"objects": [
    {"name": "Player", "tag": "Player", "transform": {"position": [0, 0.5, 0]}, "components": [
      {"type": "PhysicsBody", "mass": 1200, "drag": 0.3, "angularDrag": 0.5, "kinematic": false,
       "useGravity": false, "interpolation": 1, "constraints": 112},
      {"type": "Collider", "shape": 0, "size": [2, 1, 4], "center": [0, 0.25, 0], "material": "wood"}]},
    {"name": "fountain", "tag": "fountain", "transform": {"position": [0, 0.5, 3.4]}, "components": [
      {"type": "Collider", "shape": 1, "radius": 1.5, "trigger": true},
      {"type": "Collider", "enabled": false, "trigger": true, "size": [4, 4, 4]},
      {"type": "ZoneLog"}]}
  ]})");
  std::string error;
  auto s = tb::load_scene_file(world, dir / "scene.json", "Test", 2, error);
  ASSERT_TRUE(s) << error;
  tb::SceneObject& jeep = *s->find_named("Player");
  tb::SceneObject& fountain = *s->find_named("fountain");
  const tb::PhysicsBody& b = *jeep.find<tb::PhysicsBody>();
  EXPECT_FLOAT_EQ(b.mass(), 1200.0f);
  EXPECT_FLOAT_EQ(b.drag(), 0.3f);
  EXPECT_FALSE(b.kinematic());
  EXPECT_FALSE(b.uses_gravity());
  EXPECT_EQ(b.interpolation(), tb::Interpolation::interpolate);
  EXPECT_EQ(b.constraints(), tb::constraint::rotation_all);
  const tb::Collider& box = *jeep.find<tb::Collider>();
  EXPECT_EQ(box.shape(), tb::ColliderShape::box);
  EXPECT_EQ(box.size(), Vec3(2, 1, 4));
  EXPECT_EQ(box.center(), Vec3(0, 0.25f, 0));
  EXPECT_EQ(box.material(), "wood");
  EXPECT_FALSE(box.trigger());
  EXPECT_EQ(box.tag(), "Player");

  // Live: the jeep's front (z 2) is inside the 1.5 m sphere at z 3.4; the switched-off
  // second zone, the same size as the jeep, would reach it too but says nothing.
  world.activate(std::move(s));
  steps(1);
  EXPECT_EQ(fountain.find<physics_test::ZoneLog>()->calls, (std::vector<std::string>{"1 enter Player"}));
  EXPECT_EQ(jeep.world_position(), Vec3(0, 0.5f, 0)) << "no gravity: it stays up";
}

}  // namespace
