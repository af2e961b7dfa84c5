// On the real gameplay scene: the first level's opening played to its end without a
// skip, and the third and fourth levels' weather sounds. Frames at 60 fps, counted
// from the level's first frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/camera.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/levels.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;
using nlohmann::json;

struct LevelGameplayOpeningAndWeather : test::RealScenes {
  ~LevelGameplayOpeningAndWeather() override { game::LevelSlection::LevelNo = 0; }
  void begin(int level) {
    journal.lines.clear();
    game::LevelSlection::LevelNo = level;
    start("SampleScene");
    frames(1);
    start_frame = world.time().frame;
  }
  void to(std::uint64_t since) {
    while (world.time().frame < start_frame + since) frames(1);
  }
  // "frame:ev:obj" of show, hide and path events of these objects.
  std::vector<std::string> course(std::initializer_list<const char*> objects) const {
    std::vector<std::string> out;
    for (const json& l : journal.lines) {
      if (!l.contains("obj") || std::find(objects.begin(), objects.end(), l["obj"]) == objects.end()) continue;
      const std::string ev = l["ev"];
      if (ev != "show" && ev != "hide" && ev != "path") continue;
      out.push_back(std::to_string(l["frame"].get<std::uint64_t>() - start_frame) + ":" + ev + ":" +
                    l["obj"].get<std::string>());
    }
    return out;
  }
  GamePlay& gp() { return *GamePlay::instance; }
  std::uint64_t start_frame = 0;
};

// The opening's end at 25 s hands the camera back and nothing more: its scene script
// walks the girl off and hides her at 30.1 s, and the controller's hiding at 40 s finds
// her hidden already.
TEST_F(LevelGameplayOpeningAndWeather, TheFirstLevelsOpeningLetsItsSceneScriptFinish) {
  begin(0);
  to(2460);
  EXPECT_EQ(course({"girl", "openingCam1", "SkipButton1", "afterOpening1", "Cutscen1st", "Player"}),
            (std::vector<std::string>{"0:hide:Player", "1320:path:girl", "1500:show:Player", "1500:hide:openingCam1",
                                      "1500:hide:SkipButton1", "1500:show:afterOpening1", "1806:hide:girl"}));
  EXPECT_TRUE(gp().Cutscen1st->shown());
  EXPECT_EQ(world.find_service<tb::CameraSystem>()->active(), gp().DriveCam->find<tb::Camera>());
}

// Each weather sound plays on its own level from the start, and on no other; pausing
// silences it, resuming brings it back.
TEST_F(LevelGameplayOpeningAndWeather, WindAndRainPlayFromTheirLevelsStartOnly) {
  for (int level = game::first_level; level < game::level_count; ++level) {
    SCOPED_TRACE(level);
    begin(level);
    EXPECT_EQ(gp().windSounds->live(), level == 2);
    EXPECT_EQ(gp().rainSound->live(), level == 3);
    tap([&] { gp().Pause(); });
    EXPECT_FALSE(gp().windSounds->live());
    EXPECT_FALSE(gp().rainSound->live());
    frames(200);
    tap([&] { gp().Resume(); });
    EXPECT_EQ(gp().windSounds->live(), level == 2);
    EXPECT_EQ(gp().rainSound->live(), level == 3);
  }
}

}  // namespace
