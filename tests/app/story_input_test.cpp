// Input scripts on the real gameplay scene: a script that drives the jeep into the
// eighth level's pick-up zone, and one that calls the tenth level's pick-up, show the
// whole story sequence at its times. Frames at 60 fps.
#include "app/input_script.h"
#include "game/frontend/LevelSlection.h"
#include "tests/game/story/pickup_courses.h"
#include "tests/game/story/story_course.h"
#include "tests/support/real_scenes.h"

namespace {

using game::LevelSlection;

struct AppStoryInput : test::RealScenes {
  ~AppStoryInput() override { LevelSlection::LevelNo = 0; }
  std::uint64_t frame() const { return world.time().frame; }
  // Starts the level and runs the script's frames until done(frame) gives a frame
  // number (at most `seconds`), then `after` more frames.
  template <class Done>
  std::uint64_t play(int level, const std::string& script, int seconds, Done done, int after) {
    LevelSlection::LevelNo = level;
    start("SampleScene");
    std::vector<app::InputLine> lines;
    std::string error;
    EXPECT_TRUE(app::parse_input_script(script, "in.txt", world.registry(), lines, error)) << error;
    app::InputPlayer player(lines);
    std::uint64_t from = 0;
    for (int i = 0; i < 60 * seconds && from == 0; ++i) {
      world.begin_frame(1.0 / 60);
      player.apply_due(world);
      world.finish_frame();
      from = done();
    }
    if (from != 0) frames(after);
    return from;
  }
};

TEST_F(AppStoryInput, DrivingIntoTheDoctorsZonePlaysTheWholePickUp) {
  const std::uint64_t from = play(
      7, "0.5 call GamePlay.EngineSatrtButton\n0.6 drive 1 0 0\n", 60,
      [&]() -> std::uint64_t {
        for (const nlohmann::json& z : journal.of("zone", "doctorPick1")) {
          if (z["phase"] == "enter") return z["frame"].get<std::uint64_t>();
        }
        return 0;
      },
      1500);
  ASSERT_NE(from, 0u) << "the jeep never reached the pick-up zone";
  EXPECT_FALSE(at("Levels/Level8/doctorPick1").shown());
  std::vector<std::string> seen = story_test::course(journal.lines, from, story_test::doctors_objects);
  // The zone turns interpolation off before it calls the pick-up, in the same step.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "0:interpolation:Player=none");
  seen.erase(seen.begin());
  std::vector<std::string> expected = story_test::doctors_course;
  expected.push_back("1440:interpolation:Player=interpolate");
  EXPECT_EQ(seen, expected);
}

TEST_F(AppStoryInput, CallingTheMechanicPickUpShowsTheWholeSequence) {
  const std::uint64_t from = play(
      9, "3 call GamePlay.Mechanic\n", 10,
      [&]() -> std::uint64_t {
        const auto calls = journal.of("call");
        return calls.empty() ? 0 : calls.front()["frame"].get<std::uint64_t>();
      },
      2050);
  ASSERT_EQ(from, 180u);  // the first frame at t = 3 s
  EXPECT_EQ(story_test::course(journal.lines, from, story_test::mechanic_objects), story_test::mechanic_course);
}

}  // namespace
