// Every level's track driven end to end on the real gameplay scene: the jeep is
// driven along the level's route with driving input only, passes every zone of the
// route in order, the finish stores the level's flag, and the closing scene ends on
// the win panel; the jeep's roof never goes under the water on the way.
#include <algorithm>
#include <functional>

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/terrain.h"
#include "engine/services/preferences.h"
#include "engine/ui/drive_input.h"
#include "engine/vehicle/route_driver.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/level/GamePlay.h"
#include "game/levels.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;

struct ScenarioTrackDrive : test::RealScenes, ::testing::WithParamInterface<int> {};

TEST_P(ScenarioTrackDrive, TheRouteLeadsThroughEveryZoneToTheFinish) {
  const int level = GetParam();
  GamePlay& gp = drive_level(level);  // the first level's opening hands the jeep over; here at once
  tb::SceneObject& jeep = *gp.Player;

  tb::SceneObject& group = *gp.Levels[static_cast<std::size_t>(level)];
  tb::RouteDriver route;
  route.set_route(*group.child("Route"));
  const tb::VehicleController& vehicle = *jeep.find<tb::VehicleController>();
  std::vector<std::string> zones;  // authored zone objects, in route order
  for (tb::SceneObject* o : group.children()) {
    const tb::Collider* c = o->find<tb::Collider>();
    if (c != nullptr && c->trigger()) zones.push_back(o->name());
  }
  ASSERT_FALSE(zones.empty());

  const std::string key = "Level" + std::to_string(level);
  const tb::SceneObject& roof = *jeep.child("Roof");
  const float water = tb::live_terrain(world)->water_level();
  float lowest_roof = 1e9f;
  int frame = 0;
  for (; frame < 60 * 240 && world.prefs().read_int(key) != 1; ++frame) {
    const tb::RouteInput d = route.drive(vehicle, world.time().scene_time);
    tb::drive_input_of(world).set(world, d.throttle, d.steer, d.brake);
    // The 4x4 lesson points at the low range, and deep mud (its drag) asks for it.
    if (gp.mudpanel->live() || jeep.find<tb::PhysicsBody>()->drag() > 1.0f) gp.Button4x4Low();
    frames(1);
    lowest_roof = std::min(lowest_roof, roof.world_position().y - water);
  }
  EXPECT_GT(lowest_roof, 0.5f) << "the roof stays above the water, fords and all";
  ASSERT_EQ(world.prefs().read_int(key), 1) << "stopped near " << jeep.world_position().x << ", "
                                            << jeep.world_position().z << " after " << frame << " frames";
  // Zones that only hold the ground for a story ("storyGround") are no part of the track.
  std::vector<std::string> ground_only;
  const std::function<void(const tb::SceneObject&)> holders = [&](const tb::SceneObject& o) {
    for (const tb::SceneObject* c : o.children()) {
      if (c->tag() == "storyGround") ground_only.push_back(c->name());
      holders(*c);
    }
  };
  holders(group);
  std::vector<std::string> entered;
  for (const auto& e : journal.of("zone")) {
    if (e["phase"] == "enter" && e["tag"] == "Player") {
      const std::string name = e["obj"];
      if (std::find(ground_only.begin(), ground_only.end(), name) != ground_only.end()) continue;
      if (std::find(entered.begin(), entered.end(), name) == entered.end()) entered.push_back(name);
    }
  }
  EXPECT_EQ(entered, zones);
  EXPECT_FALSE(group.child("Finish1")->shown());

  // The closing scene plays out on the real scene and ends on the win panel.
  int waited = 0;
  while (!gp.winPanel->live() && waited++ < 60 * 25) frames(1);
  EXPECT_TRUE(gp.winPanel->live());
  EXPECT_EQ(journal.of("clip", "source").back()["clip"], "level_complete");
  if (level == 3) {
    // The fourth level's towing played on the way: the stuck jeep came along on the chain.
    EXPECT_TRUE(gp.chain->live());
    EXPECT_TRUE(gp.objects->live());
    EXPECT_FALSE(journal.of("show", "AttachInst").empty());
    EXPECT_FALSE(gp.AttachInst->shown());
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ScenarioTrackDrive, ::testing::Range(game::first_level, game::level_count));

}  // namespace
