// No frame of a running level allocates: every level played by the autopilot from its
// load to its win panel, as `make bench` plays it, counting our allocations and
// Bullet's once the level has run for a second (the finish, the closing scene and the
// win panel included).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_setup.h"
#include "app/level_timing.h"
#include "engine/physics/physics_system.h"
#include "game/levels.h"
#include "tests/support/allocations.h"

namespace {

const test::CountAllocations* counting = nullptr;

std::int64_t blocks_so_far() { return (counting != nullptr ? counting->count() : 0) + tb::bullet_allocations(); }

struct AppLevelAllocation : ::testing::TestWithParam<int> {};

TEST_P(AppLevelAllocation, NoFrameAfterTheFirstSecondAllocates) {
  app::GameOptions options;
  options.prefs_path = ":memory:";
  options.keep_records = false;  // as the benchmarks and every autopilot's run
  std::string error;
  std::unique_ptr<app::Game> game = app::Game::open(
      options, [](std::string_view) {}, error);
  ASSERT_TRUE(game) << error;
  app::LevelTimingOptions timing;
  timing.allocations_so_far = &blocks_so_far;
  test::CountAllocations counter;
  counting = &counter;
  const app::LevelTiming t = app::time_level(*game, GetParam(), timing);
  counting = nullptr;
  EXPECT_TRUE(t.finished);
  EXPECT_GT(t.counted_frames, 60);
  EXPECT_EQ(t.allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AppLevelAllocation, ::testing::Range(game::first_level, game::level_count));

}  // namespace
