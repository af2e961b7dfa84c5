// The story's own camera shots on the real scene: what a cut-away is there to show is
// in the picture, with no ground in the way.
#include "engine/physics/body.h"
#include "engine/render/camera.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "tests/support/in_shot.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;
using game::LevelSlection;

struct LevelGameplayStoryShots : test::RealScenes {
  ~LevelGameplayStoryShots() override { LevelSlection::LevelNo = 0; }
  // The gameplay scene on a level, its opening skipped.
  GamePlay& level(std::int32_t index) {
    LevelSlection::LevelNo = index;
    start("SampleScene");
    GamePlay& g = *world.scene()->find_named("GameController")->find<GamePlay>();
    frames(1);
    g.SkipButton();
    frames(1);
    return g;
  }
};

// The jeep keeps the speed it came in at when it is put on the chain: the cut-away has
// both jeeps in the picture all through, standing or driving off.
TEST_F(LevelGameplayStoryShots, TheTowingCutAwayShowsBothJeepsOnTheChainAtAnySpeed) {
  for (const float kmh : {0.0f, 30.0f, 60.0f}) {
    SCOPED_TRACE(kmh);
    GamePlay& g = level(3);
    tb::PhysicsBody& body = *g.Player->find<tb::PhysicsBody>();
    body.set_velocity(g.Player->transform_direction({0.0f, 0.0f, kmh / 3.6f}));
    g.AttachJeep();
    frames(61);  // the cut-away shows from 1 s to 4 s
    for (int second = 1; second <= 3; ++second) {
      const tb::Camera* cam = tb::active_camera(world);
      ASSERT_NE(cam, nullptr);
      ASSERT_EQ(cam->object().name(), "cam4");
      const tb::Vec3 up{0.0f, 0.9f, 0.0f};
      EXPECT_TRUE(test::in_shot(world, *cam, g.Player->world_position() + up, 30.0f, 25.0f)) << second << " s";
      const tb::SceneObject& towed = *g.objects->find_path("towedJeep");
      EXPECT_TRUE(test::in_shot(world, *cam, towed.world_position() + up, 30.0f, 25.0f)) << second << " s";
      frames(second < 3 ? 60 : 58);
    }
  }
}

}  // namespace
