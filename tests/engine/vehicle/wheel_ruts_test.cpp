// Ruts through the whole chain: jeeps on a level's ground dig its mud by their load and
// their spin, the dug ground holds the next pass, the same drive digs the same bits,
// a restart brings fresh ground, digging allocates nothing and the trace shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/scene_file.h"
#include "engine/physics/terrain.h"
#include "engine/vehicle/pose_trace.h"
#include "tests/engine/vehicle/vehicle_fixture.h"
#include "tests/support/allocations.h"
#include "tests/support/ground_tags.h"
#include "tests/support/temp_dir.h"

namespace {
namespace wheel_ruts_test {

using tb::Surface;
using tb::Terrain;
using tb::Vec3;

// A flat level half a metre a sample: a straight route along z, deep mud
// from z -32 to -8, light mud from 12 to 28, stone from 40 to 50, track elsewhere.
std::string level_file(const std::string& extra = "") {
  return R"({"objects": [{"name": "Level1", "components": [{"type": "Terrain", "seed": 3, "extent": 160,
      "cellSize": 0.5, "relief": 0, "roughness": 0, "trackWidth": 8, "route": "Level1/Route")" +
         extra + R"(}], "children": [
    {"name": "Route", "components": [{"type": "Route"}], "children": [
      {"name": "wp1", "transform": {"position": [0, 0, -60]}},
      {"name": "wp2", "transform": {"position": [0, 0, 60]}}]},
    {"name": "mud", "tag": "bog", "transform": {"position": [0, 0, -20]},
     "components": [{"type": "Collider", "trigger": true, "size": [14, 4, 24], "center": [0, 2, 0]}]},
    {"name": "mud1", "tag": "puddle", "transform": {"position": [0, 0, 20]},
     "components": [{"type": "Collider", "trigger": true, "size": [14, 4, 16], "center": [0, 2, 0]}]},
    {"name": "stone", "tag": "rocks", "transform": {"position": [0, 0, 45]},
     "components": [{"type": "Collider", "trigger": true, "size": [14, 4, 10], "center": [0, 2, 0]}]}]}]})";
}

// A world as the vehicle tests' (vehicle_fixture.h), one per case so that a test may
// hold two.
struct RutWorld : test::TestWorld {
  RutWorld() {
    if (world.registry().find("VehicleController") == nullptr) tb::register_vehicle(world.registry());
    if (world.registry().find("PhysicsBody") == nullptr) tb::register_physics(world.registry());
    tb::install_vehicle(world);
    tb::install_physics(world);
    test::give_ground_tags(world);
  }
  test::TempDir dir;

  void seconds(double s) { frames(static_cast<int>(s * test::steps_per_second + 0.5), test::step); }

  Terrain& ground() { return *tb::live_terrain(world); }

  void load(const std::string& extra = "") {
    std::string error;
    auto s = tb::load_scene_file(world, dir.write("level.json", level_file(extra)), "Test", 2, error);
    ASSERT_TRUE(s) << error;
    world.activate(std::move(s));
    ASSERT_NE(tb::live_terrain(world), nullptr);
  }

  // A jeep standing on the ground at x, z, heading along +z.
  tb::VehicleController& jeep_at(const std::string& name, float x, float z, float drag = 0.3f) {
    tb::Scene& s = *world.scene();
    tb::VehicleController& v =
        test::VehicleWorld::jeep(s, name, drag, Vec3(x, ground().height_at(x, z), z), nullptr, false);
    v.object().show();
    return v;
  }

  // The deepest rut among the samples of world x0..x1, z0..z1 (m).
  float deepest(float x0, float x1, float z0, float z1) {
    const Terrain& t = ground();
    float most = 0.0f;
    for (int r = 0; r < t.rows(); ++r) {
      for (int c = 0; c < t.columns(); ++c) {
        const float x = t.origin().x + t.cell_size() * static_cast<float>(c);
        const float z = t.origin().z + t.cell_size() * static_cast<float>(r);
        if (x >= x0 && x <= x1 && z >= z0 && z <= z1) most = std::max(most, t.ruts().depth(c, r));
      }
    }
    return most;
  }
};

struct VehicleWheelRuts : RutWorld, ::testing::Test {};

TEST_F(VehicleWheelRuts, SpinningDigsDeeperThanRollingLightMudLessAndFirmGroundNever) {
  load();
  const std::vector<float> made(ground().heights().begin(), ground().heights().end());
  // Held by its drag, wheels spinning in deep mud; the same in light mud; on stone; on
  // the track; and one rolling through the deep mud in a lane of its own.
  tb::VehicleController& deep_spin = jeep_at("deep_spin", -3.5f, -20.0f, 100.0f);
  tb::VehicleController& light_spin = jeep_at("light_spin", -3.5f, 20.0f, 100.0f);
  tb::VehicleController& stone_spin = jeep_at("stone_spin", 0.0f, 45.0f, 100.0f);
  tb::VehicleController& track_spin = jeep_at("track_spin", 0.0f, 0.0f, 100.0f);
  tb::VehicleController& roll = jeep_at("roll", 3.5f, -36.0f);
  for (tb::VehicleController* v : {&deep_spin, &light_spin, &stone_spin, &track_spin}) {
    test::VehicleWorld::set_grip(*v, 15.0f, 4.0f);
    v->set_inputs(1.0f, 0.0f, 0.0f);
  }
  roll.set_top_speed_kmh(15.0f);  // the short gear that pulls through deep mud
  roll.body()->set_velocity(Vec3(0.0f, 0.0f, 4.0f));
  roll.set_inputs(1.0f, 0.0f, 0.0f);
  seconds(10.0);
  ASSERT_GT(roll.object().world_position().z, -8.0f) << "through the mud";

  const float spun = deepest(-6.0f, -1.0f, -30.0f, -10.0f);
  const float rolled = deepest(1.0f, 6.0f, -30.0f, -10.0f);
  const float light = deepest(-6.0f, -1.0f, 14.0f, 26.0f);
  const tb::RutSettings limits;
  EXPECT_NEAR(spun, limits.deep_mud, 1e-5f) << "spinning in place digs to the limit";
  EXPECT_GT(rolled, 0.02f) << "rolling presses a rut too";
  EXPECT_LT(rolled, 0.6f * spun);
  EXPECT_NEAR(light, limits.light_mud, 1e-5f);
  EXPECT_LT(light, spun);
  // Every sample but mud's is as made, to the bit.
  const Terrain& t = ground();
  for (std::size_t i = 0; i < made.size(); ++i) {
    const auto s = static_cast<Surface>(t.surfaces()[i]);
    if (s == Surface::mud || s == Surface::light_mud) continue;
    ASSERT_EQ(t.heights()[i], made[i]) << "sample " << i << " of surface " << static_cast<int>(s);
  }
  // Mud rose at the spinning jeep's rut edges, a little.
  bool raised = false;
  for (std::size_t i = 0; i < made.size(); ++i) raised = raised || t.heights()[i] > made[i];
  EXPECT_TRUE(raised);
}

// A jeep driving straight along +z through the deep mud from x, z -36; its x as it
// leaves the mud (z -10).
float across_at_mud_end(RutWorld& w, const std::string& name, float x) {
  tb::VehicleController& v = w.jeep_at(name, x, -36.0f);
  v.set_top_speed_kmh(15.0f);  // the short gear that pulls through deep mud
  v.body()->set_velocity(Vec3(0.0f, 0.0f, 4.0f));
  v.set_inputs(1.0f, 0.0f, 0.0f);
  for (int i = 0; i < 15 * test::steps_per_second && v.object().world_position().z < -10.0f; ++i)
    w.frames(1, test::step);
  EXPECT_GE(v.object().world_position().z, -10.0f) << name << " through the mud";
  const float across = v.object().world_position().x;
  v.object().hide();
  return across;
}

TEST(VehicleWheelRutsHold, ASecondPassFollowsTheRutAFirstPassOnSmoothMudDoesNot) {
  const float offset = 0.3f;
  // A jeep drifts a little through deep mud however straight it is steered: each pass is
  // compared with one from x 0 on smooth mud of its own.
  RutWorld plain;
  plain.load();
  const float drift = across_at_mud_end(plain, "straight", 0.0f);
  RutWorld smooth;
  smooth.load();
  const float alone = across_at_mud_end(smooth, "alone", offset);
  RutWorld rutted;
  rutted.load();
  const float first = across_at_mud_end(rutted, "first", 0.0f);
  const float second = across_at_mud_end(rutted, "second", offset);
  EXPECT_GT(std::fabs(alone - drift), 0.8f * offset) << "nothing pulls it toward x 0 on smooth mud";
  EXPECT_LT(std::fabs(second - first), 0.5f * offset) << "pulled back into the first pass's rut";
}

// One jeep spinning and turning in the deep mud for a few seconds; the heights after.
std::uint64_t dug_hash(RutWorld& w) {
  w.load();
  tb::VehicleController& v = w.jeep_at("jeep", 0.0f, -24.0f);
  test::VehicleWorld::set_grip(v, 8.0f, 4.0f);
  v.set_inputs(1.0f, 0.6f, 0.0f);
  w.seconds(4.0);
  return w.ground().heights_hash();
}

TEST(VehicleWheelRutsAgain, TheSameDriveDigsTheSameRutsAndARestartBringsFreshGround) {
  RutWorld a;
  RutWorld b;
  const std::uint64_t first = dug_hash(a);
  EXPECT_EQ(dug_hash(b), first);
  // The level loaded again, as a restart does: its ground as made.
  RutWorld fresh;
  fresh.load();
  const std::uint64_t made = fresh.ground().heights_hash();
  EXPECT_NE(first, made);
  a.load();
  EXPECT_EQ(a.ground().heights_hash(), made);
  EXPECT_EQ(a.ground().ruts().changed(), 0u);
}

TEST_F(VehicleWheelRuts, DiggingAllocatesNothingAndAFullPoolStopsNewSamples) {
  load(R"(, "rutPool": 16)");
  tb::VehicleController& v = jeep_at("jeep", 0.0f, -24.0f);
  test::VehicleWorld::set_grip(v, 8.0f, 4.0f);
  v.set_inputs(1.0f, 0.5f, 0.0f);
  seconds(0.5);  // the first steps of a level may size what they use
  ASSERT_GT(ground().ruts().changed(), 0u);
  {
    test::CountAllocations count;
    seconds(4.0);
    EXPECT_EQ(count.count(), 0);
  }
  EXPECT_EQ(ground().ruts().changed(), 16u) << "the pool filled and held";
}

TEST_F(VehicleWheelRuts, TheTraceShowsEachChangedGroupAtMostOnceASecond) {
  load();
  tb::VehicleController& v = jeep_at("jeep", 0.0f, -24.0f, 100.0f);
  test::VehicleWorld::set_grip(v, 15.0f, 4.0f);
  v.set_inputs(1.0f, 0.0f, 0.0f);
  tb::PoseTrace trace(10.0);
  for (int i = 0; i < 3 * test::steps_per_second; ++i) {
    frames(1, test::step);
    trace.frame(world);
  }
  const auto lines = journal.of("rut");
  ASSERT_FALSE(lines.empty());
  std::vector<std::string> seen;
  double last_t = -1.0;
  float deepest_seen = 0.0f;
  for (const auto& e : lines) {
    const double t = e["t"].get<double>();
    if (t != last_t) seen.clear();
    last_t = t;
    const std::string area = e["area"].get<std::string>();
    EXPECT_EQ(std::count(area.begin(), area.end(), ','), 3) << area;
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), area) == seen.end()) << "one line a group at " << t;
    seen.push_back(area);
    EXPECT_NEAR(t, std::round(t), 0.021) << "on the second";
    const double deep = e["deepest"].get<double>();
    EXPECT_EQ(deep, std::round(deep * 1000.0) / 1000.0);
    deepest_seen = std::max(deepest_seen, static_cast<float>(deep));
  }
  EXPECT_GT(deepest_seen, 0.0f);
  EXPECT_NEAR(deepest_seen, deepest(-3.0f, 3.0f, -30.0f, -18.0f), 5e-4f) << "the last line has the deepest";
}

}  // namespace wheel_ruts_test
}  // namespace
