// Input scripts: the lines they accept, the one line a bad line gives, and when a
// line applies.
#include "app/input_script.h"

#include "engine/ui/drive_input.h"
#include "game/frontend/LevelSlection.h"
#include "game/register.h"
#include "tests/support/world_fixture.h"

namespace {

// The fixture parses script text against the world's registry and keeps the resulting lines for a
// test to hand to an InputPlayer. One test checks the exact error for each kind of bad line; the
// other steps a small world frame by frame and notes when each line takes effect.
struct AppInputScript : test::WorldFixture {
  // Handlers are looked up by class name in this registry, so the game's scripts must be in it
  // before a call line is parsed.
  AppInputScript() { game::register_game_scripts(world.registry()); }
  bool parse(const std::string& text, std::string& error) {
    lines.clear();
    return app::parse_input_script(text, "in.txt", world.registry(), lines, error);
  }
  std::vector<app::InputLine> lines;
};

TEST_F(AppInputScript, BadLinesNameFileAndLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"1 tap", "in.txt:1: expected: SECONDS tap OBJECT"},
      {"# fine\n\nsoon tap x", "in.txt:3: 'soon' is not a time in seconds"},
      {"-1 tap x", "in.txt:1: '-1' is not a time in seconds"},
      {"1 jump x", "in.txt:1: unknown command 'jump' (tap, call or drive)"},
      {"1 call Nope.Level 3", "in.txt:1: no script class for 'Nope.Level'"},
      {"1 call LevelSlection.Levels 3", "in.txt:1: 'LevelSlection.Levels' is not a handler"},
      {"1 call LevelSlection.Level", "in.txt:1: 'LevelSlection.Level' takes an int argument"},
      {"1 call LevelSlection.Level 3.5", "in.txt:1: 'LevelSlection.Level' takes an int argument"},
      {"1 call LevelSlection.Level 10", "in.txt:1: 'LevelSlection.Level' takes an argument from 0 to 9, not 10"},
      {"1 call LevelSlection.Level -1", "in.txt:1: 'LevelSlection.Level' takes an argument from 0 to 9, not -1"},
      {"1 drive 1 0", "in.txt:1: expected: SECONDS drive THROTTLE STEER BRAKE"},
      {"1 drive 2 0 0", "in.txt:1: throttle must be a number from -1 to 1"},
      {"1 drive 1 0 -0.5", "in.txt:1: brake must be a number from 0 to 1"},
      {"1 2", "in.txt:1: unknown command '2' (tap, call or drive)"},
      // Quoted words keep to one printable line.
      {"1 jump\x1b[2Jx", "in.txt:1: unknown command 'jump\\x1b[2Jx' (tap, call or drive)"},
      {"1 tap a\r\n1 tap\r\n", "in.txt:2: expected: SECONDS tap OBJECT"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(parse(text, error));
    EXPECT_EQ(error, expected);
  }
}

TEST_F(AppInputScript, LinesApplyInOrderAtTheFirstFrameAtOrPastTheirTime) {
  std::string error;
  ASSERT_TRUE(parse("0.5 drive 1 -0.5 0  # go\n1 call LevelSlection.Level 4\n0.2 tap nothing\n", error)) << error;
  scene([](tb::Scene& s) {
    // The selection with the select buttons and prompts that a level tap wakes.
    game::LevelSlection& sel = s.add_object("menu").add<game::LevelSlection>();
    sel.select = s.add_object("select").add<tb::Button>().object().ref<tb::Button>();
    sel.select2 = s.add_object("select2").add<tb::Button>().object().ref<tb::Button>();
    sel.SlectText = s.add_object("SlectText").add<tb::AnimationController>().object().ref<tb::AnimationController>();
    sel.SlectText2 = s.add_object("SlectText2").add<tb::AnimationController>().object().ref<tb::AnimationController>();
  });
  app::InputPlayer player(lines);
  // LevelNo is static and outlives a test, so it starts from a known value here and is put back at
  // the end.
  game::LevelSlection::LevelNo = 0;
  int frame = 0;
  int drive_frame = 0;
  int level_frame = 0;
  // The limit of 200 frames ends the loop even if a line never applies; the last one is due by
  // frame 60.
  while (!player.finished() && frame < 200) {
    world.begin_frame(1.0 / 60);
    // Input goes in after the frame's time has advanced and before the frame finishes, so its
    // effect can be read below in the same turn.
    player.apply_due(world);
    world.finish_frame();
    ++frame;
    // Zero means not seen yet, so only the first frame with the effect is kept.
    if (drive_frame == 0 && tb::drive_input_of(world).throttle() == 1.0f) drive_frame = frame;
    if (level_frame == 0 && game::LevelSlection::LevelNo == 4) level_frame = frame;
  }
  // 0.5 s at 60 frames a second is frame 30.
  EXPECT_EQ(drive_frame, 30);
  EXPECT_EQ(level_frame, 60);  // 60 frames of 1/60 s reach 1 s despite rounding
  EXPECT_FLOAT_EQ(tb::drive_input_of(world).steer(), -0.5f);
  // The earlier time on the third line applies right after the second.
  auto taps = journal.of("tap");
  // By its own time of 0.2 s the tap would fall in frame 12; frame 60 shows that a line waits for
  // those above it. A tap that finds no button is still journaled, with the reason as its result.
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0]["frame"], 60);
  EXPECT_EQ(taps[0]["result"], "no_button");
  EXPECT_EQ(journal.of("call")[0]["handler"], "LevelSlection.Level");
  game::LevelSlection::LevelNo = 0;
}

}  // namespace
