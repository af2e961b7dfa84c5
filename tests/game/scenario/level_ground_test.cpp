// The ground of every level of the gameplay scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/terrain.h"
#include "game/levels.h"
#include "tests/support/real_scenes.h"

namespace {

using tb::Terrain;

// Every level's ground, made one level at a time as the game shows them: one hash of all
// their heights, the same in the native and the browser build.
struct ScenarioLevelGround : test::RealScenes {};

TEST_F(ScenarioLevelGround, HeightsHashToOneValueInEveryBuild) {
  start("SampleScene");
  std::uint64_t all = 0xcbf29ce484222325ull;
  for (int n = 1; n <= game::level_count; ++n) {
    tb::SceneObject& group = at("Levels/Level" + std::to_string(n));
    const Terrain* t = group.find<Terrain>();
    ASSERT_NE(t, nullptr) << n;
    const bool shown_at_start = group.live();
    group.show();
    ASSERT_TRUE(t->built()) << n;
    EXPECT_EQ(tb::live_terrain(world), t);
    if (!shown_at_start && n < game::level_count) {
      const tb::SceneObject& next = at("Levels/Level" + std::to_string(n + 1));
      EXPECT_FALSE(next.find<Terrain>()->built()) << "level " << n + 1 << " is not made before it is shown";
    }
    const std::uint64_t h = t->heights_hash();
    for (int b = 0; b < 8; ++b) {
      all ^= (h >> (8 * b)) & 0xffu;
      all *= 0x100000001b3ull;
    }
    group.hide();
  }
  EXPECT_EQ(all, 0x0e15fc31f2e2dec3ull) << std::hex << all;
}

// Heights in the level files are above the ground: a marker the story puts the jeep on,
// a camera, a waypoint stand on it once the level shows; a frame of story coordinates
// stays where the file puts it. The obstacles stand clear of the track and its zones.
TEST_F(ScenarioLevelGround, TheLevelsObjectsStandOnTheirGround) {
  start("SampleScene");
  tb::SceneObject& group = at("Levels/Level8");
  const tb::Vec3 frame = at("Levels/Level8/pick_doctor").world_position();
  group.show();
  const Terrain& t = *tb::live_terrain(world);
  const auto ground = [&t](const tb::SceneObject& o) {
    return t.height_at(o.world_position().x, o.world_position().z);
  };
  const tb::SceneObject& marker = at("Levels/Level8/docterPickPoss");
  EXPECT_FLOAT_EQ(marker.world_position().y, ground(marker));
  const tb::SceneObject& cam = at("Levels/Level8/Cam8");
  EXPECT_FLOAT_EQ(cam.world_position().y, ground(cam) + 4.0f);
  const tb::SceneObject& waypoint = at("Levels/Level8/ambulence1_route/wp3");
  EXPECT_FLOAT_EQ(waypoint.world_position().y, ground(waypoint));
  EXPECT_EQ(at("Levels/Level8/pick_doctor").world_position(), frame);
  const tb::SceneObject& doctor = at("Levels/Level8/pick_doctor/doctor1");
  EXPECT_NEAR(doctor.world_position().y, ground(doctor), 1e-4f) << "in a frame far off: to its float precision";

  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    tb::SceneObject& level = at("Levels/Level" + std::to_string(n));
    level.show();
    const Terrain& ground_of = *level.find<Terrain>();
    const tb::SceneObject* obstacles = level.child("Obstacles");
    ASSERT_NE(obstacles, nullptr);
    EXPECT_GE(obstacles->children().size(), 40u);
    for (const tb::SceneObject* o : obstacles->children()) {
      const tb::Vec3 p = o->world_position();
      float along = 0.0f;
      float across = 0.0f;
      ground_of.locate(p.x, p.z, along, across);
      EXPECT_GE(across, 12.0f) << o->name();
      EXPECT_EQ(ground_of.surface_at(p.x, p.z), tb::Surface::grass) << o->name();
      EXPECT_FLOAT_EQ(p.y, ground_of.height_at(p.x, p.z)) << o->name();
    }
    level.hide();
  }
}

}  // namespace
