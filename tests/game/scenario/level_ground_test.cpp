// The ground of every level of the gameplay scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/terrain.h"
#include "tests/support/real_scenes.h"

namespace {

using tb::Terrain;

// Every level's ground, made one level at a time as the game shows them: one hash of all
// their heights, the same in the native and the browser build.
struct LevelGround : test::RealScenes {};

TEST_F(LevelGround, HeightsHashToOneValueInEveryBuild) {
  start("SampleScene");
  std::uint64_t all = 0xcbf29ce484222325ull;
  for (int n = 1; n <= 10; ++n) {
    tb::SceneObject& group = at("Levels/Level" + std::to_string(n));
    const Terrain* t = group.find<Terrain>();
    ASSERT_NE(t, nullptr) << n;
    const bool shown_at_start = group.live();
    group.show();
    ASSERT_TRUE(t->built()) << n;
    EXPECT_EQ(tb::live_terrain(world), t);
    if (!shown_at_start && n < 10) {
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
  EXPECT_EQ(all, 0xad0eac2a04987a31ull) << std::hex << all;
}

}  // namespace
