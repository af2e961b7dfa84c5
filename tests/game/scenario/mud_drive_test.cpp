// The sixth level's deep mud on its real ground: the jeep sinks into the dip, and out
// of it only the 4x4 low range pulls it; the high range's long gear spins its wheels.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/terrain.h"
#include "engine/ui/drive_input.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/level/GamePlay.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;

struct ScenarioMudDrive : test::RealScenes, ::testing::WithParamInterface<bool> {};

TEST_P(ScenarioMudDrive, TheJeepSinksInAndOnlyTheLowRangePullsItOut) {
  const bool low = GetParam();
  GamePlay& gp = drive_level(5);
  tb::SceneObject& jeep = *gp.Player;
  const tb::SceneObject& mud = at("Levels/Level6/mud1");
  const tb::Vec3 centre = mud.world_position();
  jeep.set_world_position(centre - tb::Vec3(0.0f, 0.0f, 10.0f));
  jeep.set_world_rotation(mud.world_rotation());
  tb::drive_input_of(world).set(world, 0.0f, 0.0f, 1.0f);
  frames(120);
  const tb::Terrain& ground = *tb::live_terrain(world);
  const tb::Vec3 at_rest = jeep.world_position();
  const float banks =
      std::min(ground.height_at(centre.x, centre.z - 25.0f), ground.height_at(centre.x, centre.z + 25.0f));
  EXPECT_LT(at_rest.y, banks - 0.4f) << "it sits down in the dip, below the track on either side";

  if (low)
    gp.Button4x4Low();
  else
    gp.Button4x4High();
  tb::drive_input_of(world).set(world, 1.0f, 0.0f, 0.0f);
  frames(60 * 12);
  const float travelled = glm::length(jeep.world_position() - at_rest);
  bool left = false;
  for (const auto& e : journal.of("zone")) left = left || (e["obj"] == "mud1" && e["phase"] == "exit");
  if (low) {
    EXPECT_TRUE(left) << "pulled out, " << travelled << " m on";
  } else {
    EXPECT_FALSE(left);
    EXPECT_LT(travelled, 1.0f) << "its wheels turn, it goes nowhere";
  }
}

INSTANTIATE_TEST_SUITE_P(Range, ScenarioMudDrive, ::testing::Values(false, true));

}  // namespace
