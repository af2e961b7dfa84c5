// A level that runs costs no heap allocation a frame: the controller's every-frame
// rules, the jeep driving, the zones, the sounds and the HUD.
#include "engine/ui/drive_input.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "tests/support/allocations.h"
#include "tests/support/real_scenes.h"

namespace {

struct LevelGameplayFrames : test::RealScenes {
  ~LevelGameplayFrames() override { game::LevelSlection::LevelNo = 0; }
};

TEST_F(LevelGameplayFrames, ARunningLevelAllocatesNothingAFrame) {
  for (const int level : {3, 7}) {
    SCOPED_TRACE(level);
    game::LevelSlection::LevelNo = level;
    start("SampleScene");
    world.journal().attach(nullptr);  // the game runs without a journal
    frames(2);
    game::GamePlay::instance->EngineSatrtButton();
    tb::drive_input_of(world).set(world, 1.0f, 0.2f, 0.0f);
    frames(120);  // warmed up: voices, tweens and contacts have been used once
    long allocated = 0;
    {
      test::CountAllocations counter;
      frames(600);
      allocated = counter.count();
    }
    EXPECT_EQ(allocated, 0);
    world.journal().attach(&journal);
  }
}

}  // namespace
