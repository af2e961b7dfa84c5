#pragma once
// The game's real content in a test world: the scene list, the clips and skies, and
// a way to start a scene at once.
#include "engine/content/scene_list.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "tests/support/game_fixture.h"

namespace test {

struct RealScenes : GameFixture {
  RealScenes() {
    std::string error;
    scenes = tb::ContentScenes::open(TRAILBOUND_TEST_CONTENT_DIR, error);
    EXPECT_TRUE(scenes) << error;
    EXPECT_TRUE(tb::load_engine_content(world, TRAILBOUND_TEST_CONTENT_DIR, error)) << error;
    world.set_scene_source(scenes.get());
  }
  /// Makes the named scene active now, as the game's first scene.
  void start(std::string_view name) {
    auto build = scenes->begin(world, scenes->index_of(name));
    while (!build->step(100000)) {
    }
    auto s = build->take();
    ASSERT_TRUE(s) << build->error();
    world.activate(std::move(s));
  }
  /// Starts the level of that index on the gameplay scene with its jeep handed over and
  /// its engine running, as once its opening is skipped; the next test starts on the first.
  game::GamePlay& drive_level(int level) {
    game::LevelSlection::LevelNo = level;
    started_level = true;
    start("SampleScene");
    frames(1);
    game::GamePlay& gp = *game::GamePlay::instance;
    gp.Player->show();
    gp.EngineSatrtButton();
    return gp;
  }
  ~RealScenes() override {
    if (started_level) game::LevelSlection::LevelNo = 0;
  }
  std::unique_ptr<tb::ContentScenes> scenes;
  bool started_level = false;
};

}  // namespace test
