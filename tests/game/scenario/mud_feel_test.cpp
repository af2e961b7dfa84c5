// The fourth level's mud on its real ground: entering deep or light mud at 50 km/h
// the jeep slows without a wall and holds a struggling but moving speed (light mud the
// faster); a jeep that crawls in the lesson's deep mud stays crawling until the low
// range, which then pulls it out at speed.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/body.h"
#include "engine/physics/terrain.h"
#include "engine/ui/drive_input.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "game/level/GamePlay.h"
#include "tests/support/real_scenes.h"

namespace {
namespace mud_feel_test {

using game::GamePlay;
using tb::Vec3;

constexpr double frame = 1.0 / 60.0;

struct ScenarioMudFeel : test::RealScenes {
  ScenarioMudFeel() {
    gp = &drive_level(3);
    jeep = gp->Player.get();
    vehicle = jeep->find<tb::VehicleController>();
  }

  // Puts the jeep `before` metres short of the zone's near end on its axis, facing along
  // it, moving at `kmh`.
  void approach(const tb::SceneObject& zone, float half_length, float before, float kmh) {
    const Vec3 ahead = zone.world_rotation() * Vec3(0.0f, 0.0f, 1.0f);
    Vec3 at = zone.world_position() - ahead * (half_length + before);
    at.y = tb::live_terrain(world)->height_at(at.x, at.z);  // on its wheels
    jeep->set_world_position(at);
    jeep->set_world_rotation(zone.world_rotation());
    jeep->find<tb::PhysicsBody>()->set_velocity(ahead * (kmh * tb::mps_per_kmh));
  }
  // Metres the jeep's centre is along the zone's axis from its centre.
  float along(const tb::SceneObject& zone) const {
    return glm::dot(jeep->world_position() - zone.world_position(), zone.world_rotation() * Vec3(0.0f, 0.0f, 1.0f));
  }
  bool entered(const tb::SceneObject& zone) const {
    for (const auto& e : journal.of("zone", zone.name()))
      if (e["phase"] == "enter") return true;
    return false;
  }

  GamePlay* gp = nullptr;
  tb::SceneObject* jeep = nullptr;
  tb::VehicleController* vehicle = nullptr;
};

struct MudCase {
  const char* zone;
  float half_length;
  float least_kmh, most_kmh;
  // On the track's line all the way in; light mud sits on a bend, so its axis comes in
  // over the bank beside the track, which lifts wheels of its own.
  bool on_track_line;
};

// Full throttle into each mud at 50 km/h: its speed over the zone's middle stretch.
TEST_F(ScenarioMudFeel, EnteringAt50TheJeepSlowsToAStruggleNotAStop) {
  const MudCase cases[] = {{"Levels/Level4/mud1", 22.5f, 12.0f, 25.0f, true},
                           {"Levels/Level4/mud11", 15.0f, 12.0f, 25.0f, false}};
  float held[2] = {0.0f, 0.0f};
  for (int k = 0; k < 2; ++k) {
    const MudCase& c = cases[k];
    SCOPED_TRACE(c.zone);
    const tb::SceneObject& zone = at(c.zone);
    approach(zone, c.half_length, 14.0f, 50.0f);
    tb::drive_input_of(world).set(world, 1.0f, 0.0f, 0.0f);
    int waited = 0;
    while (!entered(zone) && waited++ < 120) frames(1, frame);
    ASSERT_TRUE(entered(zone));
    const float at_entry = vehicle->speed_kmh();
    EXPECT_GT(at_entry, 45.0f);
    // The dip's edge comes in gently: the front wheels stay on the ground (a 3 m edge
    // threw them off it for 0.4 s at this speed).
    int wheels_off = 0;
    for (int f = 0; f < 60; ++f) {
      frames(1, frame);
      for (const auto& w : vehicle->wheels()) wheels_off += w->in_contact() ? 0 : 1;
    }
    if (c.on_track_line) {
      EXPECT_EQ(wheels_off, 0) << "wheel-frames off the ground over the first second";
    }
    const float g = (at_entry - vehicle->speed_kmh()) * tb::mps_per_kmh / 9.81f;
    // No wall (it was 2 g at first and 1.1 g over the first second): the drive keeps
    // pulling through the drag as it slows. What is left over 0.8 g is the drag of 1.5
    // itself against the drive (from 53 km/h it settles towards 15 km/h with a time
    // constant of 1 / 1.5 s, 0.84 g over the first second), not the ground.
    EXPECT_LE(g, 0.85f) << "over the first second, from " << at_entry << " km/h";
    // Past the first 15 m of the zone, to 5 m short of its end.
    float least = 1e9f;
    float most = 0.0f;
    float sum = 0.0f;
    int n = 0;
    for (int f = 0; f < 60 * 20 && along(zone) < c.half_length - 5.0f; ++f) {
      frames(1, frame);
      if (along(zone) < -c.half_length + 15.0f) continue;
      least = std::min(least, vehicle->speed_kmh());
      most = std::max(most, vehicle->speed_kmh());
      sum += vehicle->speed_kmh();
      ++n;
    }
    ASSERT_GT(n, 30) << "it got through";
    EXPECT_GE(least, c.least_kmh);
    EXPECT_LE(most, c.most_kmh);
    held[k] = sum / static_cast<float>(n);
    // Out of the zone before the next case.
    tb::drive_input_of(world).set(world, 0.0f, 0.0f, 1.0f);
    frames(120, frame);
  }
  EXPECT_GT(held[1], held[0]) << "light mud is the faster";
}

TEST_F(ScenarioMudFeel, InTheLessonsMudACrawlingJeepCrawlsUntilTheLowRangePullsItOut) {
  const tb::SceneObject& mud = at("Levels/Level4/mud1");
  // Come to a stop in the lesson's mud, as a player who slows for its hint.
  approach(mud, 22.5f, -15.0f, 0.0f);
  tb::drive_input_of(world).set(world, 0.0f, 0.0f, 1.0f);
  frames(60, frame);
  ASSERT_TRUE(entered(mud));
  ASSERT_FLOAT_EQ(jeep->find<tb::PhysicsBody>()->drag(), 1.5f);
  tb::drive_input_of(world).set(world, 1.0f, 0.0f, 0.0f);
  float most = 0.0f;
  for (int f = 0; f < 5 * 60; ++f) {
    frames(1, frame);
    most = std::max(most, vehicle->speed_kmh());
  }
  EXPECT_LE(most, 8.0f) << "full throttle, before Low";
  EXPECT_GT(vehicle->speed_kmh(), 2.0f) << "struggling, not stuck";
  gp->Button4x4Low();
  int f = 0;
  while (vehicle->speed_kmh() < 25.0f && f < 4 * 60) {
    frames(1, frame);
    ++f;
  }
  EXPECT_GE(vehicle->speed_kmh(), 25.0f) << "within 4 s of Low";
}

}  // namespace mud_feel_test
}  // namespace
