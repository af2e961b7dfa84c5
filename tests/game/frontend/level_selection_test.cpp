// The level selection on the real "MainMenu" scene: locks from the stored flags,
// the chosen button's growth and the others' snap back, the select buttons that
// answer only once a level is chosen, and a level button bound to an index the
// gameplay scene has no level for.
#include <optional>

#include "engine/content/scene_file.h"
#include "engine/motion/animation.h"
#include "engine/services/preferences.h"
#include "game/levels.h"
#include "tests/game/frontend/frontend_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using frontend_test::FrontEnd;
struct FrontendLevelSelection : frontend_test::FrontEndTest {};
using game::LevelSlection;

// The flags are stored under "Level" plus the index before the menu starts. A lock entry that
// isn't listed in hidden is expected to be shown, so an empty list means all of them are.
struct LockCase {
  const char* name;
  std::vector<std::pair<int, std::int32_t>> flags;  // level index, stored value
  std::vector<int> hidden;                          // lock entries hidden
};

// Each case builds its own front end and writes its flags before start, so the load itself has to
// pick them up. In the last case flags 8 and 9 are both 1, but the entries end at 8, so only that
// one is hidden.
TEST(FrontendLevelSelectionLocks, EachLockFollowsItsLevelsFlagWhenTheMenuLoads) {
  const LockCase cases[] = {
      {"fresh installation", {}, {}},
      {"first four finished", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {0, 1, 2, 3}},
      {"a flag of 2 is not finished", {{0, 1}, {2, 2}}, {0}},
      {"the fifth opens the second mode's first level", {{4, 1}}, {4}},
      {"the tenth has no lock after it", {{8, 1}, {9, 1}}, {8}},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd fe;
    for (const auto& [level, value] : c.flags) fe.world.prefs().write_int("Level" + std::to_string(level), value);
    fe.start("MainMenu");
    const LevelSlection& s = fe.selection();
    // The loop below runs to the list's own size, so a shorter list would quietly check fewer
    // entries without this.
    ASSERT_EQ(s.locks.size(), 9u);
    for (std::size_t i = 0; i < s.locks.size(); ++i) {
      const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), static_cast<int>(i)) != c.hidden.end();
      EXPECT_EQ(s.locks[i]->shown(), !hidden) << "lock entry " << i;
    }
  }
}

// Entry i belongs over level i + 1: entry 0 covers the second level, entry 8 the tenth, and the
// first level has no lock.
TEST_F(FrontendLevelSelection, TheLocksCoverTheLevelAfterTheirIndex) {
  start("MainMenu");
  const LevelSlection& s = selection();
  ASSERT_EQ(s.levels.size(), std::size_t{game::level_count});
  for (std::size_t i = 0; i < s.locks.size(); ++i) {
    SCOPED_TRACE(i);
    // Sharing a parent is what makes the two anchored positions comparable.
    EXPECT_EQ(s.locks[i]->parent(), s.levels[i + 1]->parent());
    EXPECT_EQ(get<tb::UiRect>(s.locks[i]->path()).anchored_position(),
              get<tb::UiRect>(s.levels[i + 1]->path()).anchored_position());
  }
}

TEST_F(FrontendLevelSelection, TheChosenButtonGrowsOverHalfASecondWhileTheOthersSnapBack) {
  start("MainMenu");
  LevelSlection& s = selection();
  tb::SceneObject& third = *s.levels[2];
  tb::SceneObject& fifth = *s.levels[4];
  tap([&] { world.call_handler("LevelSlection.Level", 2); });
  // Ten frames more than the growth needs, so the third button rests at exactly 1.3 before another
  // is chosen.
  frames(40);
  ASSERT_EQ(third.local_scale(), tb::Vec3(1.3f));

  tap([&] {
    world.call_handler("LevelSlection.Level", 4);
    // Checked before the frame goes on: the old button has no tween back, and the new one hasn't
    // started to grow.
    EXPECT_EQ(third.local_scale(), tb::Vec3(1.0f));  // inside the call
    EXPECT_EQ(fifth.local_scale(), tb::Vec3(1.0f));
  });
  EXPECT_EQ(LevelSlection::LevelNo, 4);
  // The tap's own frame already advanced the tween once, so 28 more make 29 of 30.
  frames(28);  // 29 frames of the tween
  // Still short of the end one frame early; an even rise would stand at 1.29 here.
  EXPECT_GT(fifth.local_scale().x, 1.2f);
  EXPECT_LT(fifth.local_scale().x, 1.3f);
  frames(1);  // 30 frames: 0.5 s
  EXPECT_EQ(fifth.local_scale(), tb::Vec3(1.3f));
  for (std::size_t i = 0; i < s.levels.size(); ++i) {
    if (i != 4) {
      EXPECT_EQ(s.levels[i]->local_scale(), tb::Vec3(1.0f)) << i;
    }
  }
}

TEST_F(FrontendLevelSelection, TheSelectButtonsAnswerOnlyBetweenALevelTapAndBack) {
  start("MainMenu");
  LevelSlection& s = selection();
  // Both mode panels are shown by hand, so the refused taps below are put down to the buttons and
  // not to a hidden panel.
  at("Canvas/mode1Level").show();
  at("Canvas/mode2Level").show();
  frames(1);
  EXPECT_EQ(s.select->tap(), tb::TapResult::disabled);
  EXPECT_EQ(s.select2->tap(), tb::TapResult::disabled);
  EXPECT_FALSE(s.SlectText->enabled());

  // Index 6 lies in the second mode, yet the select buttons and texts of both are expected to come
  // on.
  tap([&] { world.call_handler("LevelSlection.Level", 6); });
  EXPECT_TRUE(s.select->enabled());
  EXPECT_TRUE(s.select2->enabled());
  EXPECT_TRUE(s.SlectText->enabled());
  EXPECT_TRUE(s.SlectText2->enabled());
  // Lets the growth finish, so the scale checked after Back is exactly 1.3.
  frames(30);

  tap([&] { world.call_handler("LevelSlection.Back", std::nullopt); });
  EXPECT_EQ(s.select->tap(), tb::TapResult::disabled);
  EXPECT_EQ(s.select2->tap(), tb::TapResult::disabled);
  EXPECT_FALSE(s.SlectText->enabled());
  EXPECT_FALSE(s.SlectText2->enabled());
  // Back withdraws only the means to confirm: the button stays grown and LevelNo keeps the choice.
  EXPECT_EQ(s.levels[6]->local_scale(), tb::Vec3(1.3f));
  EXPECT_EQ(LevelSlection::LevelNo, 6);
  EXPECT_FALSE(s.LoadingPenel->shown());
}

TEST_F(FrontendLevelSelection, SelectShowsTheLoadingPanelInTheFrameOfItsAdRequests) {
  start("MainMenu");
  tap([&] { world.call_handler("LevelSlection.Level", 0); });
  // Marked after the level is chosen, so that call stays out of the events and the Select tap
  // falls in frame 1.
  mark();
  tap([&] { world.call_handler("LevelSlection.Sletect", std::nullopt); });
  EXPECT_EQ(first("show:LoadingPenel"), 1);
  EXPECT_EQ(first("ad:interstitial"), 1);
  EXPECT_EQ(first("ad:rect_show"), 1);
  // The whole list is compared, which fixes the order, panel before ad requests, and rules out
  // further events.
  EXPECT_EQ(events(),
            (std::vector<std::string>{"call:LevelSlection", "show:LoadingPenel", "ad:interstitial", "ad:rect_show"}));
}

TEST(FrontendLevelSelectionScene, ALevelButtonBoundOutsideTheTenLevelsIsRefusedAtLoad) {
  // One past the last index, one below the first, and the largest 32-bit value.
  for (const int arg : {10, -1, 2147483647}) {
    SCOPED_TRACE(arg);
    test::TestWorld w(true);
    game::register_game_scripts(w.world.registry());
    game::install_ground_tags(w.world);
    test::TempDir dir;
    const std::string path = dir.write("MainMenu.json", R"({"objects": [
        {"name": "LevelSlection", "components": [{"type": "LevelSlection"}]},
        {"name": "Level11", "components": [{"type": "Button", "onTap": [
            {"target": "LevelSlection", "handler": "LevelSlection.Level", "arg": )" +
                                                            std::to_string(arg) + "}]}]}]}");
    std::string error;
    EXPECT_FALSE(tb::load_scene_file(w.world, path, "MainMenu", 1, error));
    // The full message is compared, so it must name the file, object, component, field entry,
    // handler, accepted range and the refused value.
    EXPECT_EQ(error, path +
                         ": object 'Level11' component Button field 'onTap[0]': 'LevelSlection.Level' takes an "
                         "\"arg\" from 0 to 9, not " +
                         std::to_string(arg));
  }
}

}  // namespace
