// Input lines due in a level's first frame, on the real gameplay scene: they come
// before the start calls of that frame, so they wait for the next one and reach
// only scripts that have started.
#include "app/input_script.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/levels.h"
#include "tests/support/real_scenes.h"

namespace {

using game::LevelSlection;

struct AppFirstFrameInput : test::RealScenes {
  ~AppFirstFrameInput() override { LevelSlection::LevelNo = 0; }
};

TEST_F(AppFirstFrameInput, WaitsForTheFirstFrameAfterTheStartCallsOnEveryLevel) {
  struct Case {
    const char* line;
    const char* event;  // the journal event the line makes once it applies
  };
  const Case cases[] = {
      {"0 tap EngineButton", "tap"},          {"0 call GamePlay.Pause", "call"},
      {"0 call GamePlay.Resume", "call"},     {"0 call GamePlay.EngineSatrtButton", "call"},
      {"0 call GamePlay.DocterPick", "call"},
  };
  for (int level = game::first_level; level < game::level_count; ++level) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(level) + ": " + c.line);
      LevelSlection::LevelNo = level;
      start("SampleScene");
      journal.lines.clear();
      std::vector<app::InputLine> lines;
      std::string error;
      ASSERT_TRUE(app::parse_input_script(c.line, "in.txt", world.registry(), lines, error)) << error;
      app::InputPlayer player(lines);
      const std::uint64_t first = world.time().frame + 1;
      for (int i = 0; i < 60; ++i) {
        world.begin_frame(1.0 / 60);
        player.apply_due(world);
        world.finish_frame();
      }
      ASSERT_TRUE(world.fatal_error().empty()) << world.fatal_error();
      EXPECT_TRUE(player.finished());
      const auto applied = journal.of(c.event);
      ASSERT_FALSE(applied.empty());
      EXPECT_EQ(applied.front()["frame"].get<std::uint64_t>(), first + 1);
      EXPECT_TRUE(game::GamePlay::instance->started());
    }
  }
}

}  // namespace
