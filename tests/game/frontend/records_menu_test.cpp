// The records in the main menu: each level panel's best times as stored, and the
// ghost's switch in the settings, stored and said from the next frame.
#include "engine/services/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/levels.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

struct FrontendRecordsMenu : frontend_test::FrontEndTest {};

TEST_F(FrontendRecordsMenu, TheLevelPanelsShowTheStoredBestTimes) {
  world.prefs().write_int("BestTime2", 61867);
  world.prefs().write_int("BestTime9", 125049);
  world.prefs().write_int("BestTime4", -3);  // nothing a run stores: no best time
  start("MainMenu");
  for (int i = game::first_level; i < game::level_count; ++i) {
    SCOPED_TRACE(i);
    const std::string path = "Canvas/mode" + std::to_string(i < 5 ? 1 : 2) + "Level/bestTime" + std::to_string(i + 1);
    EXPECT_EQ(get<tb::Text>(path).text(), i == 2 ? "Best 61.9 s" : i == 9 ? "Best 125.0 s" : "");
  }
}

TEST_F(FrontendRecordsMenu, TheGhostSwitchStoresItsChoiceAndSaysItTheNextFrame) {
  start("MainMenu");
  menu().Setting();
  frames(1);
  const tb::Text& caption = get<tb::Text>("Canvas/settingPenal/ghostSwitch");
  EXPECT_EQ(caption.text(), "Ghost: shown");
  world.prefs().write_int("HideGhost", 7);  // only 1 hides it
  frames(1);
  EXPECT_EQ(caption.text(), "Ghost: shown");
  for (const auto& [stored, says] : {std::pair{1, "Ghost: hidden"}, std::pair{0, "Ghost: shown"}}) {
    SCOPED_TRACE(says);
    world.begin_frame(1.0 / 60.0);
    at("Canvas/settingPenal/ghostSwitch").find<tb::Button>()->tap();
    EXPECT_EQ(world.prefs().read_int("HideGhost"), stored);
    world.finish_frame();
    EXPECT_EQ(caption.text(), says);
  }
}

}  // namespace
