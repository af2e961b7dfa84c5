// The pause and win panels' buttons on the real gameplay scene: what Pause and
// Resume freeze and restore, the two ad breaks to the frame, and which level the
// reloads of Restart and Next play.
#include <functional>

#include "engine/physics/body.h"
#include "engine/services/ads.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "tests/support/journal_since.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;
using game::LevelSlection;
using nlohmann::json;

struct LevelGameplayMenus : test::RealScenes {
  ~LevelGameplayMenus() override { LevelSlection::LevelNo = 0; }
  GamePlay& play(std::int32_t level) {
    LevelSlection::LevelNo = level;
    start("SampleScene");
    frames(1);
    mark();
    return *GamePlay::instance;
  }
  // Later events are read from here; frames count from the current one.
  void mark() {
    from = journal.lines.size();
    call_frame = static_cast<std::int64_t>(world.time().frame);
  }
  // "ev:obj", "ad:op" or "scene:name" of every event since the mark, with its frame after the mark.
  test::TimedEvents since() const { return test::events_since(journal, from, call_frame, test::event_label); }
  // Frame (after the mark) of the first such event; -1 if none.
  std::int64_t first(std::string_view what) const { return test::first_frame(since(), what); }
  // The listed events in the order they happened, others left out.
  std::vector<std::string> order_of(const std::vector<std::string>& wanted) const {
    return test::in_order(since(), wanted);
  }
  std::size_t from = 0;
  std::int64_t call_frame = 0;
};

struct PauseCase {
  std::int32_t level;
  bool engine_started;
  bool rain_back;
  bool wind_back;
};

TEST_F(LevelGameplayMenus, PauseFreezesAndSilencesResumeRestoresTheLevelsAmbienceAndTheEngine) {
  for (const PauseCase c : {PauseCase{3, true, true, false}, PauseCase{2, false, false, true},
                            PauseCase{1, true, false, false}, PauseCase{6, false, false, false}}) {
    SCOPED_TRACE(c.level);
    GamePlay& gp = play(c.level);
    if (c.engine_started) gp.EngineSatrtButton();
    // Both ambient sounds playing, so that Pause has something to silence everywhere.
    gp.rainSound->show();
    gp.windSounds->show();
    tb::PhysicsBody* body = gp.vehicle->object().find<tb::PhysicsBody>();

    gp.Pause();
    EXPECT_FALSE(gp.vehicle->engine_running());
    EXPECT_TRUE(body->kinematic());
    EXPECT_TRUE(gp.menuSound->shown());
    EXPECT_FALSE(gp.rainSound->shown());
    EXPECT_FALSE(gp.windSounds->shown());
    frames(150);  // the pause panel is up

    mark();
    gp.Resume();
    EXPECT_TRUE(gp.vehicle->engine_running());
    EXPECT_FALSE(body->kinematic());
    EXPECT_FALSE(gp.menuSound->shown());
    EXPECT_EQ(gp.rainSound->shown(), c.rain_back);
    EXPECT_EQ(gp.windSounds->shown(), c.wind_back);
    EXPECT_TRUE(gp.pausepanel->shown());  // its button closes it
    EXPECT_EQ(order_of({"ad:rect_hide", "ad:banner_top_right"}),
              (std::vector<std::string>{"ad:rect_hide", "ad:banner_top_right"}));
  }
}

TEST_F(LevelGameplayMenus, ThePausePanelComesTwoSecondsAfterTheAdPanelBetweenInterstitialAndBanner) {
  GamePlay& gp = play(4);
  gp.Pause();
  EXPECT_TRUE(gp.Adspanel->shown());
  frames(119);
  EXPECT_TRUE(gp.Adspanel->shown());
  EXPECT_FALSE(gp.pausepanel->shown());
  frames(1);
  EXPECT_EQ(first("show:Adspanel"), 0);
  EXPECT_EQ(first("hide:Adspanel"), 120);
  EXPECT_EQ(first("show:pausepanel"), 120);
  EXPECT_EQ(order_of({"ad:interstitial", "hide:Adspanel", "show:pausepanel", "ad:rect_show"}),
            (std::vector<std::string>{"ad:interstitial", "hide:Adspanel", "show:pausepanel", "ad:rect_show"}));
  // Game time went on meanwhile: the world was never slowed.
  EXPECT_DOUBLE_EQ(world.time().time_scale, 1.0);
}

TEST_F(LevelGameplayMenus, HomeShowsTheAdPanelForTwoSecondsThenAsksForAnAdAndLoadsTheMainMenu) {
  GamePlay& gp = play(2);
  gp.Home();
  EXPECT_EQ(order_of({"ad:rect_hide", "show:Adspanel"}), (std::vector<std::string>{"ad:rect_hide", "show:Adspanel"}));
  frames(119);
  EXPECT_EQ(world.scene()->name(), "SampleScene");
  EXPECT_EQ(first("ad:interstitial"), -1);
  frames(1);
  ASSERT_TRUE(world.fatal_error().empty()) << world.fatal_error();
  EXPECT_EQ(world.scene()->name(), "MainMenu");
  EXPECT_EQ(first("ad:interstitial"), 120);
  EXPECT_EQ(first("scene:MainMenu"), 120);
  EXPECT_EQ(order_of({"ad:interstitial", "hide:Adspanel", "scene:MainMenu"}),
            (std::vector<std::string>{"ad:interstitial", "hide:Adspanel", "scene:MainMenu"}));
  EXPECT_FALSE(GamePlay::instance);
}

struct ReloadCase {
  const char* name;
  void (GamePlay::*handler)();
  std::int32_t level;
  std::int32_t next_level;
  std::vector<std::string> ads;
};

TEST_F(LevelGameplayMenus, RestartReplaysTheLevelAndNextPlaysTheFollowingOne) {
  const std::vector<ReloadCase> cases{
      {"Restart", &GamePlay::Restart, 6, 6, {"ad:rect_hide"}},
      {"Restart", &GamePlay::Restart, 0, 0, {"ad:rect_hide"}},
      {"Next", &GamePlay::Next, 6, 7, {"ad:rect_hide", "ad:banner_top_right"}},
      {"Next", &GamePlay::Next, 0, 1, {"ad:rect_hide", "ad:banner_top_right"}},
      {"Next", &GamePlay::Next, 8, 9, {"ad:rect_hide", "ad:banner_top_right"}},
      // The tenth level hides its next button; called anyway it plays the tenth again.
      {"Next", &GamePlay::Next, 9, 9, {"ad:rect_hide", "ad:banner_top_right"}},
  };
  for (const ReloadCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(c.level));
    GamePlay& gp = play(c.level);
    world.set_time_scale(0.5);
    mark();
    const GamePlay* old = &gp;
    std::invoke(c.handler, gp);
    EXPECT_EQ(order_of({"ad:rect_hide", "ad:banner_top_right"}), c.ads);
    EXPECT_EQ(world.scene(), &old->object().scene());  // the load waits for the frame's end
    frames(1);
    ASSERT_TRUE(world.fatal_error().empty()) << world.fatal_error();
    EXPECT_EQ(first("scene:SampleScene"), 1);
    EXPECT_EQ(LevelSlection::LevelNo, c.next_level);
    ASSERT_TRUE(GamePlay::instance);
    GamePlay& fresh = *GamePlay::instance;
    frames(1);  // the new controller's level start
    EXPECT_TRUE(fresh.Levels[static_cast<std::size_t>(c.next_level)]->live());
    if (std::string_view(c.name) == "Restart") {
      EXPECT_DOUBLE_EQ(world.time().time_scale, 1.0);
    }
    world.set_time_scale(1.0);
  }
}

TEST_F(LevelGameplayMenus, RestartSetsTheSoundsBackOnTheSceneBeingReplaced) {
  for (const PauseCase c :
       {PauseCase{3, false, true, false}, PauseCase{2, false, false, true}, PauseCase{5, false, false, false}}) {
    SCOPED_TRACE(c.level);
    GamePlay& gp = play(c.level);
    gp.Pause();
    frames(30);  // mid ad break
    mark();
    gp.Restart();
    // Same frame, old objects.
    EXPECT_FALSE(gp.menuSound->shown());
    EXPECT_EQ(gp.rainSound->shown(), c.rain_back);
    EXPECT_EQ(gp.windSounds->shown(), c.wind_back);
    frames(200);
    // The reload ended the pending ad break: no interstitial, no pause panel.
    EXPECT_EQ(first("ad:interstitial"), -1);
    EXPECT_EQ(first("show:pausepanel"), -1);
    EXPECT_EQ(world.scene()->name(), "SampleScene");
  }
}

}  // namespace
