// The drive handlers of the HUD: engine start, the 4x4 ranges, the layout switch
// and the two lesson sequences.
#include "engine/physics/body.h"
#include "engine/services/preferences.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;

struct LevelGameplayDrive : test::RealScenes {
  LevelGameplayDrive() {
    // Set before the scene starts, because the level start reads it.
    game::LevelSlection::LevelNo = 3;
    start("SampleScene");
    frames(1);
    gp = GamePlay::instance.get();
    body = gp->Player->find<tb::PhysicsBody>();
    car = gp->Player->find<tb::VehicleController>();
  }
  // LevelNo is static and outlives the fixture, so it is put back to 0 for the tests that follow.
  ~LevelGameplayDrive() override { game::LevelSlection::LevelNo = 0; }
  // Frames until o's own shown flag differs from its state now; -1 if it never does.
  int frames_until_change(tb::SceneObject& o, int limit) {
    // The state is taken on entry, so a change made earlier in the same handler call isn't seen. A
    // change during the first frame run returns 1.
    const bool was = o.shown();
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (o.shown() != was) return i;
    }
    return -1;
  }
  GamePlay* gp = nullptr;
  tb::PhysicsBody* body = nullptr;
  tb::VehicleController* car = nullptr;
};

TEST_F(LevelGameplayDrive, TheEngineButtonPlaysItsClipEveryTimeAndStartsTheEngine) {
  gp->EngineSatrtButton();
  gp->EngineSatrtButton();
  EXPECT_TRUE(car->engine_running());
  auto clips = journal.of("clip", "source");
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0]["clip"], "engine_start");
  // The second press plays the clip again but logs no further engine event, as the engine is
  // already running.
  EXPECT_EQ(journal.of("engine").size(), 2u);  // off at the start, on once
}

TEST_F(LevelGameplayDrive, HighAndLowRangesSetDragAndTopSpeedAndOnlyHighClosesThePanel) {
  // Shown by hand so that closing it can be observed. Low is pressed first, since High hides the
  // panel.
  gp->mudpanel->show();
  gp->Button4x4Low();
  EXPECT_FLOAT_EQ(body->drag(), 0.1f);
  EXPECT_FLOAT_EQ(car->top_speed_kmh(), 60.0f);
  EXPECT_TRUE(gp->mudpanel->shown());
  gp->Button4x4High();
  EXPECT_FLOAT_EQ(body->drag(), 0.01f);
  EXPECT_FLOAT_EQ(car->top_speed_kmh(), 200.0f);
  EXPECT_FALSE(gp->mudpanel->shown());
}

TEST_F(LevelGameplayDrive, TheLayoutSwitchTogglesTheStoredLayout) {
  // The 5 shows that the switch isn't a plain flip between neighbours: a stored value other than 0
  // or 1 goes to 0.
  for (const auto& [before, after] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{5, 0}}) {
    world.prefs().write_int("Controls", before);
    gp->DriveCTRL();
    EXPECT_EQ(world.prefs().read_int("Controls"), after) << "from " << before;
  }
}

// Each wait starts where the one before it ended. At 60 frames a second the panel shows at frame
// 6, the hint at 18, and the hint goes at 258.
TEST_F(LevelGameplayDrive, TheLessonStartShowsThePanelThenTheHintForFourSeconds) {
  gp->CallButton4x4();
  EXPECT_EQ(frames_until_change(*gp->mudpanel, 100), 6);           // 0.1 s
  EXPECT_EQ(frames_until_change(*gp->Instructions4x4, 100), 12);   // 0.2 s later
  EXPECT_EQ(frames_until_change(*gp->Instructions4x4, 400), 240);  // 4 s later
  EXPECT_TRUE(gp->mudpanel->shown());
}

TEST_F(LevelGameplayDrive, TheLessonEndHoldsTheJeepAndShowsPanelPointerAndHint) {
  gp->CallButton4x4Back();
  EXPECT_FLOAT_EQ(body->drag(), 3.0f);
  // The waits add up as above: pointer at frame 6, hint at 18, hint gone at 198, after 3 s. Panel
  // and pointer have no such end and stay.
  EXPECT_EQ(frames_until_change(*gp->handlow, 100), 6);
  EXPECT_TRUE(gp->mudpanel->shown());
  EXPECT_EQ(frames_until_change(*gp->Instructions4x4End, 100), 12);
  EXPECT_EQ(frames_until_change(*gp->Instructions4x4End, 400), 180);
  EXPECT_TRUE(gp->handlow->shown());
}

}  // namespace
