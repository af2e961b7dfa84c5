// The ground: made when its level first goes live, the same bits in every build, the
// track carved along the route, zones shaping it, objects standing on it, bad settings
// refused with their place.
#include "engine/physics/terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/content/scene_file.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "tests/support/ground_tags.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace {

using tb::Surface;
using tb::Terrain;
using tb::Vec2;
using tb::Vec3;

// One level group: a three-waypoint route, a deep mud zone (32 m: its dip comes in over
// 8 m at either end, full depth between) and a water zone on it,
// a marker, a hut with its roof, a walker with the path beside him under a plain group.
std::string level_file(const std::string& terrain_fields, const std::string& route = "Level1/Route") {
  return R"({"objects": [{"name": "Level1", "shown": false, "components": [{"type": "Terrain", )" + terrain_fields +
         R"(, "route": ")" + route + R"("}], "children": [
    {"name": "Route", "components": [{"type": "Route"}], "children": [
      {"name": "wp1", "transform": {"position": [0, 0, 0]}},
      {"name": "wp2", "transform": {"position": [0, 0, 100]}},
      {"name": "wp3", "transform": {"position": [40, 0, 160]}}]},
    {"name": "mud1", "tag": "bog", "transform": {"position": [0, 0, 50]},
     "components": [{"type": "Collider", "trigger": true, "size": [16, 4, 32], "center": [0, 2, 0]}]},
    {"name": "water1", "tag": "ford", "transform": {"position": [20, 0, 130]},
     "components": [{"type": "Collider", "trigger": true, "size": [16, 4, 20], "center": [0, 2, 0]}]},
    {"name": "marker", "transform": {"position": [30, 1.5, 20]}},
    {"name": "hut", "transform": {"position": [-30, 0, 70]}, "components": [{"type": "Renderer", "mesh": "hut"}],
     "children": [{"name": "roof", "transform": {"position": [0, 3, 0]}}]},
    {"name": "people", "children": [
      {"name": "walker", "transform": {"position": [-20, 0, 30]}, "components": [{"type": "Renderer", "mesh": "person"}]},
      {"name": "walker_path", "children": [{"name": "p1", "transform": {"position": [-40, 0, 10]}}]}]}]}]})";
}

constexpr const char* good_fields =
    R"("seed": 7, "extent": 256, "cellSize": 2, "relief": 8, "trackWidth": 8, "waterLevel": -1)";

struct PhysicsTerrain : test::WorldFixture {
  PhysicsTerrain() : WorldFixture(true) { test::give_ground_tags(world); }
  test::TempDir dir;
  std::unique_ptr<tb::Scene> load(const std::string& text, std::string& error) {
    return tb::load_scene_file(world, dir.write("level.json", text), "Test", 2, error);
  }
};

TEST_F(PhysicsTerrain, HeightsAreMadeWhenTheGroupFirstGoesLiveAndStandItsObjectsOnTheGround) {
  std::string error;
  auto s = load(level_file(good_fields), error);
  ASSERT_TRUE(s) << error;
  world.activate(std::move(s));
  tb::SceneObject& group = at("Level1");
  const Terrain& t = *group.find<Terrain>();
  EXPECT_FALSE(t.built()) << "a hidden level makes no ground";
  EXPECT_EQ(tb::live_terrain(world), nullptr);

  group.show();
  ASSERT_TRUE(t.built());
  EXPECT_EQ(tb::live_terrain(world), &t);
  EXPECT_EQ(t.heights().size(), static_cast<std::size_t>(t.columns()) * static_cast<std::size_t>(t.rows()));
  EXPECT_EQ(t.surfaces().size(), t.heights().size());
  EXPECT_EQ(t.columns(), 130) << "256 m at 2 m: 128 cells, and a sample to spare each side";
  EXPECT_FLOAT_EQ(t.water_level(), -1.0f);
  const std::uint32_t made = t.generation();

  // Standing objects: their authored height is above the ground under them.
  const Vec3 marker = at("Level1/marker").world_position();
  EXPECT_FLOAT_EQ(marker.y, t.height_at(30, 20) + 1.5f);
  EXPECT_EQ(marker.x, 30.0f);
  EXPECT_EQ(marker.z, 20.0f);
  EXPECT_FLOAT_EQ(at("Level1/hut").world_position().y, t.height_at(-30, 70));
  EXPECT_FLOAT_EQ(at("Level1/hut/roof").world_position().y, t.height_at(-30, 70) + 3.0f) << "parts move with it";
  EXPECT_FLOAT_EQ(at("Level1/people/walker").world_position().y, t.height_at(-20, 30));
  EXPECT_FLOAT_EQ(at("Level1/people/walker_path/p1").world_position().y, t.height_at(-40, 10));
  EXPECT_FLOAT_EQ(at("Level1/mud1").world_position().y, t.height_at(0, 50)) << "the zone's box sits on its dip";
  EXPECT_FLOAT_EQ(at("Level1/Route/wp2").world_position().y, t.height_at(0, 100));

  // Hidden and shown again: the same heights, nothing moved twice.
  group.hide();
  EXPECT_EQ(tb::live_terrain(world), nullptr);
  group.show();
  EXPECT_EQ(t.generation(), made);
  EXPECT_FLOAT_EQ(at("Level1/marker").world_position().y, marker.y);
}

TEST_F(PhysicsTerrain, TheTrackFollowsTheRouteAndTheZonesShapeIt) {
  std::string error;
  auto s = load(level_file(good_fields), error);
  ASSERT_TRUE(s) << error;
  world.activate(std::move(s));
  at("Level1").show();
  const Terrain& t = *at("Level1").find<Terrain>();

  // Along the route, away from the zones, the ground is the track's height: on the
  // samples of the first leg (the route starts on a sample) to the float's precision,
  // to the interpolation's few millimetres between samples on the second.
  for (float z = 0.0f; z <= 100.0f; z += 2.0f) {
    if (z > 34.0f && z < 66.0f) continue;  // the mud, 34 to 66 m
    EXPECT_NEAR(t.height_at(0, z), t.track_height(z), 1e-5f) << "at " << z << " m";
    EXPECT_EQ(t.surface_at(0, z), Surface::track) << "at " << z << " m";
  }
  const Vec3 b(0, 0, 100);
  const Vec3 c(40, 0, 160);
  for (float along = 100.0f; along <= 107.0f; along += 1.0f) {
    const Vec3 p = b + (c - b) * ((along - 100.0f) / glm::length(c - b));
    EXPECT_NEAR(t.height_at(p.x, p.z), t.track_height(along), 5e-3f) << "at " << along << " m";
  }
  EXPECT_EQ(t.height_at(0, 0), 0.0f) << "the route starts at the group's height";

  // Deep mud: a dip of more than half a metre, rutted from sample to sample.
  float lowest = 1e9f;
  float highest = -1e9f;
  for (float z = 46.0f; z <= 54.0f; z += 2.0f) {
    EXPECT_LT(t.height_at(0, z), t.track_height(z) - 0.59f) << "at " << z << " m";
    lowest = std::min(lowest, t.height_at(0, z) - t.track_height(z));
    highest = std::max(highest, t.height_at(0, z) - t.track_height(z));
  }
  EXPECT_GT(highest - lowest, 0.03f) << "not a flat floor";
  EXPECT_EQ(t.surface_at(0, 50), Surface::mud);
  // The ford: the track comes down to the water and the channel lies below it.
  EXPECT_LT(t.height_at(20, 130), t.water_level() - 0.5f);
  EXPECT_EQ(t.surface_at(20, 130), Surface::water);
  // Beside the track, a bank, then open ground.
  EXPECT_EQ(t.surface_at(5.5f, 20), Surface::bank);
  EXPECT_EQ(t.surface_at(-60, 20), Surface::grass);
  // Outside the samples the edge holds.
  EXPECT_EQ(t.height_at(-1e6f, 20), t.height_at(t.origin().x, 20));
}

// The zones' tags are words the world is given, not the engine's: without them the same
// file's zones shape nothing, and a tag left out of them is an ordinary object.
TEST(PhysicsTerrainTags, OnlyTheTagsTheWorldGivesShapeTheGround) {
  struct Case {
    const char* what;
    bool given;
    Surface at_mud;
    Surface at_water;
  };
  const Case cases[] = {{"given", true, Surface::mud, Surface::water},
                        {"none given", false, Surface::track, Surface::track}};
  for (const Case& c : cases) {
    test::TestWorld w(true);
    if (c.given) test::give_ground_tags(w.world);
    test::TempDir dir;
    std::string error;
    auto s = tb::load_scene_file(w.world, dir.write("level.json", level_file(good_fields)), "Test", 2, error);
    ASSERT_TRUE(s) << error;
    w.world.activate(std::move(s));
    w.at("Level1").show();
    const Terrain& t = *tb::live_terrain(w.world);
    EXPECT_EQ(t.surface_at(0, 50), c.at_mud) << c.what;
    EXPECT_EQ(t.surface_at(20, 130), c.at_water) << c.what;
    if (!c.given) {
      EXPECT_NEAR(t.height_at(0, 50), t.track_height(50), 1e-5f) << "no dip: " << c.what;
    }
  }
}

TEST_F(PhysicsTerrain, ABodyRestsOnTheGroundBeneathIt) {
  std::string error;
  auto s = load(level_file(good_fields), error);
  ASSERT_TRUE(s) << error;
  world.activate(std::move(s));
  at("Level1").show();
  const Terrain& t = *tb::live_terrain(world);
  // A metre crate dropped from 12 m, its collider there before its body (added while the
  // level runs): it falls, lands on the slope under it and stays there.
  tb::SceneObject& crate = world.scene()->add_object("crate");
  crate.set_world_position(Vec3(-50.0f, 12.0f, 80.0f));
  crate.add<tb::Collider>();
  crate.add<tb::PhysicsBody>();
  frames(300);  // the fall, the landing and its last rocking, before it falls asleep
  const Vec3 p = crate.world_position();
  EXPECT_NEAR(p.y - 0.5f, t.height_at(p.x, p.z), 0.1f);
  EXPECT_LT(glm::length(Vec2(p.x + 50.0f, p.z - 80.0f)), 0.5f) << "it stays where it landed";
  frames(60);
  EXPECT_LT(glm::length(crate.world_position() - p), 1e-3f);
}

struct BadTerrain {
  std::string name;
  std::string fields;
  std::string route;
  std::string message;
};

class PhysicsTerrainBadFields : public ::testing::TestWithParam<BadTerrain> {};

TEST_P(PhysicsTerrainBadFields, AreRefusedWithFileObjectAndField) {
  const BadTerrain& c = GetParam();
  test::TestWorld w(true);
  test::give_ground_tags(w.world);
  test::TempDir dir;
  const std::string path = dir.write("level.json", level_file(c.fields, c.route.empty() ? "Level1/Route" : c.route));
  std::string error;
  EXPECT_FALSE(tb::load_scene_file(w.world, path, "Test", 2, error));
  EXPECT_EQ(error, path + ": object 'Level1' component Terrain " + c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Terrain, PhysicsTerrainBadFields,
    ::testing::Values(BadTerrain{"zero_cell", R"("extent": 256, "cellSize": 0)", "",
                                 "field 'cellSize': must be more than 0 and at most 64, not 0"},
                      BadTerrain{"negative_cell", R"("extent": 256, "cellSize": -2)", "",
                                 "field 'cellSize': must be more than 0 and at most 64, not -2"},
                      BadTerrain{"too_many_cells", R"("extent": 4096, "cellSize": 2)", "",
                                 "field 'extent': 4096 m at cellSize 2 gives 2048 cells a side; at most 1024 fit the "
                                 "memory a level may use"},
                      BadTerrain{"too_many_cells_either_order", R"("cellSize": 0.1, "extent": 256)", "",
                                 "field 'extent': 256 m at cellSize 0.1 gives 2560 cells a side; at most 1024 fit the "
                                 "memory a level may use"},
                      BadTerrain{"beyond_a_float", R"("extent": 256, "relief": 1e39)", "",
                                 "field 'relief': number out of range"},
                      BadTerrain{"negative_relief", R"("extent": 256, "relief": -1)", "",
                                 "field 'relief': must be from 0 to 500, not -1"},
                      BadTerrain{"no_track", R"("extent": 256, "trackWidth": 0)", "",
                                 "field 'trackWidth': must be more than 0 and at most 64, not 0"},
                      BadTerrain{"water_not_a_number", R"("extent": 256, "waterLevel": "low")", "",
                                 "field 'waterLevel': expected a number"},
                      BadTerrain{"route_not_a_route", R"("extent": 256)", "Level1/marker",
                                 "field 'route': the object 'marker' has no Route"},
                      BadTerrain{"route_nowhere", R"("extent": 256)", "Level1/nothing",
                                 "field 'route': no object at path 'Level1/nothing'"},
                      BadTerrain{"route_too_long", R"("extent": 100)", "",
                                 "field 'extent': 100 m is too small for the route 'Route': it needs at least 176 m"},
                      BadTerrain{"rut_depth_negative", R"("extent": 256, "rutDepthMud": -0.1)", "",
                                 "field 'rutDepthMud': must be from 0 to 5, not -0.1"},
                      BadTerrain{"light_rut_beyond_a_float", R"("extent": 256, "rutDepthLightMud": 1e39)", "",
                                 "field 'rutDepthLightMud': number out of range"},
                      BadTerrain{"rut_rate_negative", R"("extent": 256, "rutRate": -1)", "",
                                 "field 'rutRate': must be from 0 to 100, not -1"},
                      BadTerrain{"rut_pool_negative", R"("extent": 256, "rutPool": -1)", "",
                                 "field 'rutPool': must be 0 or more, not -1"},
                      BadTerrain{"rut_pool_past_the_memory", R"("extent": 256, "rutPool": 262145)", "",
                                 "field 'rutPool': 262145 samples; at most 262144 fit the memory a level may use"}),
    [](const auto& p) { return p.param.name; });

}  // namespace
