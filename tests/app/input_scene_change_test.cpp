// Input lines across a scene change, on the real scenes: a line due in the frame that
// ends in a load counts in the new scene, and the lines that reached nothing are named
// in one line at the end. Frames at 60 fps.
#include "app/input_script.h"
#include "game/frontend/LevelSlection.h"
#include "tests/support/real_scenes.h"

namespace {

using game::LevelSlection;

struct AppInputSceneChange : test::RealScenes {
  ~AppInputSceneChange() override { LevelSlection::LevelNo = 0; }
  app::InputPlayer play(const std::string& script, int frames) {
    std::vector<app::InputLine> lines;
    std::string error;
    EXPECT_TRUE(app::parse_input_script(script, "in.txt", world.registry(), lines, error)) << error;
    app::InputPlayer player(std::move(lines));
    for (int i = 0; i < frames; ++i) {
      world.begin_frame(1.0 / 60);
      player.apply_due(world);
      world.finish_frame();
    }
    return player;
  }
};

TEST_F(AppInputSceneChange, ALineDueInTheFrameOfALoadCountsInTheNewScene) {
  LevelSlection::LevelNo = 1;
  start("SampleScene");
  const app::InputPlayer player = play("1 call GamePlay.Restart\n1 call GamePlay.EngineSatrtButton\n", 150);
  const auto calls = journal.of("call");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]["frame"], 60);
  // Restart reloads at the end of frame 60; the next line waits for 1 s of the new scene.
  EXPECT_EQ(calls[1]["frame"], 120);
  EXPECT_EQ(journal.of("scene").size(), 2u);  // the start and the reload
  EXPECT_EQ(player.missed_summary("in.txt"), "");
}

TEST_F(AppInputSceneChange, LinesThatReachedNothingAreNamedInOneLine) {
  struct Case {
    const char* script;
    int frames;
    const char* expected;
  };
  const Case cases[] = {
      {"0.5 call GamePlay.EngineSatrtButton\n1 drive 1 0 0\n", 90, ""},
      // The splash has no level controller and no such button.
      {"0.5 call GamePlay.EngineSatrtButton\n1 drive 1 0 0\n2 tap nothing\n", 150,
       "input lines that reached nothing: in.txt:1 (no live script), in.txt:3 (no live, enabled button)"},
      {"0.5 drive 1 0 0\n3 tap nothing\n4 drive 0 0 1\n", 60,
       "input lines that reached nothing: 2 from in.txt:2 not due before the run ended"},
      {"0.5 tap nothing\n3 tap nothing\n", 60,
       "input lines that reached nothing: in.txt:1 (no live, enabled button); 1 from in.txt:2 not due before the run "
       "ended"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    LevelSlection::LevelNo = 1;
    start(c.frames == 90 ? "SampleScene" : "Splash");
    EXPECT_EQ(play(c.script, c.frames).missed_summary("in.txt"), c.expected);
  }
}

}  // namespace
