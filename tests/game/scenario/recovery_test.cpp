// A drive that can always be finished: straight full-throttle runs through every ford
// never roll the jeep; a jeep on its roof lies still and is put back on the track after
// its recovery time; one that leaves the world is put back at once, once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/terrain.h"
#include "engine/ui/drive_input.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_recovery.h"
#include "game/level/GamePlay.h"
#include "game/levels.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;
using tb::Vec3;

// The level of that index started with its jeep handed over and its engine running.
struct Level : test::RealScenes {
  // Fills the four pointers below, which stay null until then, so it must run before up() or any
  // use of them. The ford run calls it again for each ford, and the pointers then belong to the
  // level just started.
  void begin(int level) {
    gp = &drive_level(level);
    jeep = gp->Player.get();
    frames(1);
    body = jeep->find<tb::PhysicsBody>();
    ground = tb::live_terrain(world);
  }
  // The height of the jeep's own up axis in the world, which is the cosine of its tilt: 1 upright,
  // 0 on its side, -1 flat on its roof.
  float up() const { return (jeep->world_rotation() * Vec3(0.0f, 1.0f, 0.0f)).y; }
  GamePlay* gp = nullptr;
  tb::SceneObject* jeep = nullptr;
  tb::PhysicsBody* body = nullptr;
  const tb::Terrain* ground = nullptr;
};

struct Ford {
  int level;
  std::string zone;
};

struct ScenarioRecoveryFordRun : Level, ::testing::WithParamInterface<float> {
  // Every ford of the game: the "water" and "WatEffectLow" zones of the ten levels.
  std::vector<Ford> every_ford() {
    // Keeps level indices and zone names, not pointers, because the test starts each level afresh
    // and looks the zone up again. Indices count from 0 and group names from 1, so index 4 is read
    // from "Levels/Level5". Just the group's direct children are looked at.
    std::vector<Ford> fords;
    start("SampleScene");
    for (int n = game::first_level; n < game::level_count; ++n) {
      const tb::SceneObject& group = at("Levels/Level" + std::to_string(n + 1));
      for (const tb::SceneObject* o : group.children()) {
        if (o->tag() == "water" || o->tag() == "WatEffectLow") fords.push_back({n, o->name()});
      }
    }
    return fords;
  }
};

TEST_P(ScenarioRecoveryFordRun, StraightThroughEveryFordAtFullThrottleTheJeepStaysOnItsWheels) {
  const float kmh = GetParam();
  const std::vector<Ford> fords = every_ford();
  // Fixes the count, so that a renamed tag or a lost zone stops the test instead of quietly
  // shortening the loop.
  ASSERT_EQ(fords.size(), 13u);
  for (const Ford& f : fords) {
    SCOPED_TRACE("level index " + std::to_string(f.level) + ", " + f.zone + " at " + std::to_string(kmh) + " km/h");
    begin(f.level);
    const tb::SceneObject& zone = at("Levels/Level" + std::to_string(f.level + 1) + "/" + f.zone);
    // The run follows the zone's own z axis, flattened so that a tilted zone adds no climb, and
    // made unit length so that the products below are in metres and metres per second.
    Vec3 axis = zone.world_rotation() * Vec3(0.0f, 0.0f, 1.0f);
    axis.y = 0.0f;
    axis = glm::normalize(axis);
    // Half the zone's length along its z axis. With a size of 10 and a scale of 2 it is 10 m, so
    // the run starts 25 m before the centre and ends 25 m past it.
    const float half = 0.5f * zone.find<tb::Collider>()->size().z * zone.world_scale().z;
    const Vec3 centre = zone.world_position();
    const Vec3 from = centre - axis * (half + 15.0f);
    jeep->set_world_position(Vec3(from.x, ground->height_at(from.x, from.z) + 0.1f, from.z));
    // Yaw that turns the jeep's forward z onto the axis: for an axis along +x, atan2(1, 0) is a
    // quarter turn.
    jeep->set_world_rotation(glm::angleAxis(std::atan2(axis.x, axis.z), Vec3(0.0f, 1.0f, 0.0f)));
    tb::VehicleController& vehicle = *jeep->find<tb::VehicleController>();
    vehicle.set_top_speed_kmh(kmh);
    // Starts at full speed, so the ford is not met while still gathering it: 40 km/h is 11.1 m/s,
    // 100 km/h is 27.8 m/s.
    body->set_velocity(axis * (kmh / 3.6f));
    float lowest_up = 1.0f;
    float past = -1e9f;
    // Ends 15 m beyond the far edge, or after 10 s if the jeep gets stuck, in which case the check
    // on past fails.
    for (int i = 0; i < 60 * 10 && past < half + 15.0f; ++i) {
      tb::drive_input_of(world).set(world, 1.0f, 0.0f, 0.0f);
      frames(1);
      // The minimum over all frames, so a roll that ends back on the wheels still counts.
      lowest_up = std::min(lowest_up, up());
      past = glm::dot(jeep->world_position() - centre, axis);
    }
    // A tilt of about 53 degrees at the worst moment.
    EXPECT_GT(lowest_up, 0.6f);
    EXPECT_GE(past, half + 15.0f) << "through the ford and out";
    EXPECT_TRUE(journal.of("recover").empty());
    // Leaves the next ford an empty journal, so a recovery is reported against the ford where it
    // happened.
    journal.lines.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, ScenarioRecoveryFordRun, ::testing::Values(40.0f, 60.0f, 80.0f, 100.0f),
                         [](const ::testing::TestParamInfo<float>& i) {
                           // Test names may not hold a dot, so the speed is cut to a whole number;
                           // two speeds with the same whole part would clash.
                           return std::to_string(static_cast<int>(i.param)) + "kmh";
                         });

struct ScenarioRecovery : Level {};

TEST_F(ScenarioRecovery, AJeepOnItsRoofLiesStillAndIsPutBackOnTheTrackAfterItsRecoveryTime) {
  begin(1);
  const tb::VehicleRecovery& recovery = *jeep->find<tb::VehicleRecovery>();
  // The frame counts below rest on this value: 60 + 90 frames are 2.5 s, still short of it.
  EXPECT_FLOAT_EQ(recovery.recovery_time(), 3.0f);
  Vec3 on_track;
  Vec3 heading;
  ASSERT_TRUE(tb::route_point(*ground, 120.0f, on_track, heading));
  tap([&] {
    jeep->set_world_position(on_track + Vec3(0.0f, 2.5f, 0.0f));
    // The right-hand factor acts first: half a turn about the jeep's length, then the yaw.
    // Swapped, the roll would mirror the nose away from the route's heading.
    jeep->set_world_rotation(glm::angleAxis(std::atan2(heading.x, heading.z), Vec3(0.0f, 1.0f, 0.0f)) *
                             glm::angleAxis(glm::pi<float>(), Vec3(0.0f, 0.0f, 1.0f)));
    body->set_velocity(heading * 3.0f);  // still rolling as it lands
  });
  const double placed = world.time().scene_time;
  tb::drive_input_of(world).set(world, 1.0f, 0.7f, 0.0f);  // the player keeps trying
  frames(60);
  ASSERT_LT(up(), -0.9f) << "on its roof";
  const Vec3 lying = jeep->world_position();
  frames(90);
  EXPECT_LT(glm::length(jeep->world_position() - lying), 0.3f) << "its roof grips the ground";
  EXPECT_LT(glm::length(body->angular_velocity()), 0.2f) << "no spinning in place";
  EXPECT_TRUE(journal.of("recover").empty());
  while (journal.of("recover").empty() && world.time().scene_time < placed + 5.0) frames(1);
  const auto recovered = journal.of("recover", "Player");
  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_EQ(recovered[0]["reason"], "rolled");
  // Lying from its first physics step on: 3 s to the step, seen in the frame that runs it.
  EXPECT_NEAR(recovered[0]["t"].get<double>() - placed, 3.0, 0.021);
  EXPECT_GT(up(), 0.999f);
  EXPECT_LT(glm::length(body->velocity()), 0.01f);
  float along = 0.0f;
  float across = 0.0f;
  ground->locate(jeep->world_position().x, jeep->world_position().z, along, across);
  EXPECT_LT(across, 0.01f) << "on the route's line";
  // Measured from the 120 m at which the jeep was dropped; the 2 m leave room for its slide after
  // landing.
  EXPECT_NEAR(along, 120.0f - tb::VehicleRecovery::back_along, 2.0f) << "a little behind where it lay";
  // The heading was taken at 120 m, so this also relies on the route hardly bending between there
  // and the point behind.
  EXPECT_GT(glm::dot(jeep->world_rotation() * Vec3(0.0f, 0.0f, 1.0f), heading), 0.999f) << "facing along the route";
  EXPECT_TRUE(jeep->find<tb::VehicleController>()->engine_running());
  // Two more seconds, so that a second recovery straight after the first would show in the count
  // below.
  frames(120);
  EXPECT_GT(up(), 0.95f) << "settled on its wheels";
  EXPECT_EQ(journal.of("recover").size(), 1u);
}

TEST_F(ScenarioRecovery, AJeepOutOfTheWorldIsPutBackOnTheTrackOnce) {
  begin(6);
  const Vec3 corner = ground->origin();
  // 20 m outside the terrain's corner on both x and z, so there is no ground under the jeep.
  tap([&] { jeep->set_world_position(corner + Vec3(-20.0f, 5.0f, -20.0f)); });
  frames(120);
  EXPECT_EQ(journal.of("out_of_world", "Player").size(), 1u);
  const auto recovered = journal.of("recover", "Player");
  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_EQ(recovered[0]["reason"], "out_of_world");
  float along = 0.0f;
  float across = 0.0f;
  ground->locate(jeep->world_position().x, jeep->world_position().z, along, across);
  // Looser than after the roll, because the jeep has had up to 2 s to settle since it was put
  // back.
  EXPECT_LT(across, 1.0f);
  EXPECT_GT(up(), 0.95f);
  // And it drives on from there.
  for (int i = 0; i < 180; ++i) {
    tb::drive_input_of(world).set(world, 1.0f, 0.0f, 0.0f);
    frames(1);
  }
  EXPECT_GT(jeep->find<tb::VehicleController>()->speed_kmh(), 15.0f);
  EXPECT_EQ(journal.of("out_of_world").size(), 1u);
}

}  // namespace
