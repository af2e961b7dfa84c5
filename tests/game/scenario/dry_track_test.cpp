// Every level's track against its water: dry (0.3 m above the water at least) outside
// the fords, its finish on dry ground, and no step along it steeper than about 15
// degrees, fords included, so a jeep driven straight through them at full throttle is
// not launched.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/terrain.h"
#include "engine/vehicle/vehicle_recovery.h"
#include "tests/support/real_scenes.h"

namespace {

using tb::Vec3;

constexpr float dry_margin = 0.3f;
// tan(16 degrees): about 15, a sample's rounding to spare.
constexpr float steepest = 0.2867f;

// Undoes the zone's position, rotation and scale to compare p with the collider in its own space.
// Height is ignored, so a zone floating above the track or sunk below it still counts.
bool inside_box(const tb::SceneObject& zone, const Vec3& p) {
  const tb::Collider& box = *zone.find<tb::Collider>();
  const Vec3 local = glm::conjugate(zone.world_rotation()) * (p - zone.world_position()) / zone.world_scale();
  const Vec3 d = local - box.center();
  return std::fabs(d.x) <= 0.5f * box.size().x && std::fabs(d.z) <= 0.5f * box.size().z;
}

struct ScenarioDryTrack : test::RealScenes {};

TEST_F(ScenarioDryTrack, EveryLevelsTrackStaysAboveItsWaterOutsideTheFordsAndClimbsNoWall) {
  start("SampleScene");
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    tb::SceneObject& group = at("Levels/Level" + std::to_string(n));
    // Showing the group gets its ground built, so this comes before the height and route queries.
    group.show();
    const tb::Terrain& t = *group.find<tb::Terrain>();
    ASSERT_TRUE(t.built());
    std::vector<const tb::SceneObject*> fords;
    std::vector<const tb::SceneObject*> finishes;
    for (const tb::SceneObject* o : group.children()) {
      const tb::Collider* c = o->find<tb::Collider>();
      if (c == nullptr || !c->trigger()) continue;
      if (o->tag() == "water" || o->tag() == "WatEffectLow") fords.push_back(o);
      if (o->tag() == "Finish") finishes.push_back(o);
    }
    ASSERT_FALSE(finishes.empty());
    const float water = t.water_level();
    float lowest_margin = 1e9f;
    float lowest_at = 0.0f;
    float steepest_seen = 0.0f;
    float steepest_at = 0.0f;
    float before = 0.0f;
    bool in_finish = false;
    // Has no bound here: the break at the bottom ends it, once locate() puts the point more than 1
    // m behind the distance asked for. If points stay at the end of a 100 m route, the last sample
    // is at 101.5 m.
    for (float along = 0.0f;; along += 0.5f) {
      Vec3 p;
      Vec3 heading;
      ASSERT_TRUE(tb::route_point(t, along, p, heading));
      if (along > 0.0f) {
        // Rise or fall over one half-metre step, so the limit allows about 0.14 m between samples.
        // The first sample has none before it to compare with.
        const float slope = std::fabs(p.y - before) / 0.5f;
        if (slope > steepest_seen) {
          steepest_seen = slope;
          steepest_at = along;
        }
      }
      before = p.y;
      bool ford = false;
      for (const tb::SceneObject* z : fords) ford = ford || inside_box(*z, p);
      // Unlike ford, which is worked out afresh for each sample, this stays true once a sample has
      // been inside a finish.
      for (const tb::SceneObject* z : finishes) in_finish = in_finish || inside_box(*z, p);
      if (!ford && p.y - water < lowest_margin) {
        lowest_margin = p.y - water;
        lowest_at = along;
      }
      float a = 0.0f;
      float across = 0.0f;
      t.locate(p.x, p.z, a, across);
      if (along > a + 1.0f) break;  // past the route's end
    }
    // A level at or below -1e8 counts as no water, and the margin is then not checked.
    if (water > -1e8f) {
      EXPECT_GE(lowest_margin, dry_margin) << "at " << lowest_at << " m along the route";
    }
    EXPECT_LE(steepest_seen, steepest) << "at " << steepest_at << " m along the route";
    EXPECT_TRUE(in_finish) << "the route reaches its finish";
    for (const tb::SceneObject* f : finishes) {
      // The ground under the zone's centre is measured, not the zone's own height, as the centre
      // may lie off the sampled route.
      const Vec3 c = f->world_position();
      if (water > -1e8f) {
        EXPECT_GE(t.height_at(c.x, c.z) - water, dry_margin) << f->name() << " lies on dry ground";
      }
    }
    group.hide();
  }
}

}  // namespace
