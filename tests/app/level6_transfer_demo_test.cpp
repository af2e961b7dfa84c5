// The demo input of the sixth level's transfer, played as `trailbound run --input`
// plays it: its call starts the transfer at 20 s and the whole course follows on the
// transfer's clock (frames at 60 fps).
#include <fstream>
#include <sstream>

#include "app/input_script.h"
#include "game/frontend/LevelSlection.h"
#include "tests/support/real_scenes.h"

namespace {

// The test reads the demo file, plays it for 55 s of game time on the real scene, then checks the
// journal. It first finds the frame of the scripted call and measures each later event from there,
// so a wrong start is reported once and not as a whole course of wrong frames.
struct AppLevel6TransferDemo : test::RealScenes {
  ~AppLevel6TransferDemo() override { game::LevelSlection::LevelNo = 0; }
};

TEST_F(AppLevel6TransferDemo, TheScriptedCallPlaysTheWholeTransfer) {
  std::ifstream in(std::string(TRAILBOUND_TEST_CONTENT_DIR) + "/demo/level6_transfer.txt");
  ASSERT_TRUE(in) << "demo input missing";
  std::stringstream text;
  text << in.rdbuf();
  std::vector<app::InputLine> lines;
  std::string error;
  ASSERT_TRUE(app::parse_input_script(text.str(), "level6_transfer.txt", world.registry(), lines, error)) << error;

  // LevelNo counts from zero, so 5 is the sixth level; it is set before the scene starts.
  game::LevelSlection::LevelNo = 5;
  start("SampleScene");
  app::InputPlayer player(std::move(lines));
  // These 3300 frames leave room after the last event checked, which falls in frame 1200 + 1823 =
  // 3023.
  for (int i = 0; i < 60 * 55; ++i) {
    world.begin_frame(1.0 / 60.0);
    player.apply_due(world);
    world.finish_frame();
  }
  // An event that never came gives -1, which fails the comparison below by name instead of reading
  // from an empty list.
  const auto first = [&](const char* ev, const char* obj) -> std::int64_t {
    const auto events = journal.of(ev, obj);
    return events.empty() ? -1 : events.front()["frame"].get<std::int64_t>();
  };
  const auto calls = journal.of("call");
  std::int64_t called = -1;
  for (const auto& c : calls) {
    if (c["handler"] == "GamePlay.Level6_2") called = c["frame"].get<std::int64_t>();
  }
  ASSERT_EQ(called, 1200) << "20 s into the level";
  // Each number is in frames after the call: busdoor at 90 is 1.5 s later, in frame 1290.
  const std::pair<std::pair<const char*, const char*>, std::int64_t> course[] = {
      {{"show", "timeline6_2"}, 0}, {{"animator", "busdoor"}, 90},      {{"path", "woodDroper"}, 210},
      {{"anim", "leftdoor"}, 515},  {{"show", "backSit_6_jeep"}, 1001}, {{"tween", "Player"}, 1031},
      {{"path", "man1_1"}, 1151},   {{"show", "chekpoint6_2"}, 1823},
  };
  for (const auto& [event, after] : course) {
    EXPECT_EQ(first(event.first, event.second), called + after) << event.first << " " << event.second;
  }
  EXPECT_NEAR(journal.of("drag", "Player").back()["value"].get<double>(), 0.1, 1e-6);
  // The last drag change belongs to the same frame as the showing of chekpoint6_2.
  EXPECT_EQ(journal.of("drag", "Player").back()["frame"].get<std::int64_t>(), called + 1823);
}

}  // namespace
