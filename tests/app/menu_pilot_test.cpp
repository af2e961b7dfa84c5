// The autopilot in the main menu: the first visit's taps through the settings to the
// first level, and a locked sixth level on the second visit: it waits for the lock,
// taps nothing, and allocates nothing while it waits.
#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "engine/services/preferences.h"
#include "game/frontend/LevelSlection.h"
#include "tests/support/allocations.h"
#include "tests/support/real_scenes.h"

namespace {

using nlohmann::json;

constexpr double dt = 1.0 / 60.0;

struct AppMenuPilot : test::RealScenes {
  ~AppMenuPilot() override { game::LevelSlection::LevelNo = 0; }
  void play(app::Autopilot& pilot, double seconds) {
    const int n = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < n; ++i) {
      world.begin_frame(dt);
      pilot.act(world);
      world.finish_frame();
      pilot.observe(world);
    }
  }
  std::vector<std::string> taps_since(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < journal.lines.size(); ++i) {
      if (journal.lines[i]["ev"] == "tap") out.push_back(journal.lines[i]["obj"]);
    }
    return out;
  }
};

TEST_F(AppMenuPilot, ALockedLevelIsWaitedForAndNeverTapped) {
  start("MainMenu");
  app::Autopilot pilot;
  play(pilot, 7.0);  // the select tap comes at 5.1 s, the level 3 s after it
  EXPECT_EQ(taps_since(0), (std::vector<std::string>{"SettingButton", "MusicOn", "SettingBackButton", "PlayButton",
                                                     "mode_1", "slect", "Level1", "select"}));
  EXPECT_STREQ(pilot.waiting_for(), "the loading screen");
  EXPECT_EQ(world.prefs().read_int("Music"), 1);

  // Back in the menu as after the fifth level, but with the fifth level never finished.
  world.load_scene("MainMenu");
  const std::size_t second = journal.lines.size();
  play(pilot, 5.0);
  EXPECT_EQ(pilot.menus().visits(), 2);
  EXPECT_EQ(taps_since(second), (std::vector<std::string>{"PlayButton", "mode_2", "slect"}));
  EXPECT_STREQ(pilot.waiting_for(), "the level's lock to open");

  world.journal().attach(nullptr);  // the game runs without a journal
  long allocated = 0;
  {
    test::CountAllocations counter;
    play(pilot, 30.0);
    allocated = counter.count();
  }
  world.journal().attach(&journal);
  EXPECT_EQ(allocated, 0);
  EXPECT_STREQ(pilot.waiting_for(), "the level's lock to open");
  EXPECT_FALSE(pilot.menus().campaign_over());
}

}  // namespace
