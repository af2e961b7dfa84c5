// Path followers: how far and which way a walker goes, halting and resuming, speed
// changes and the end of the path.
#include <string>
#include <vector>

#include "tests/engine/motion/motion_fixture.h"

namespace {

using motion_test::yaw_degrees;
using tb::Vec3;

void expect_near(const Vec3& got, const Vec3& want, const char* what) {
  // Positions go through the group's transform: rounding of metres at 100 m.
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// A walker inside a level group that is moved and turned, so that walking in world
// space and in the group's space differ; its waypoints sit in another group.
struct MotionPathFollower : motion_test::MotionFixture {
  void build(const std::vector<Vec3>& points, float speed, bool loop = false) {
    scene([&](tb::Scene& s) {
      group = &s.add_object("Level6");
      group->set_local_position({100, 0, 0});
      group->set_local_rotation(tb::quat_from_euler_degrees({0, 90, 0}));
      walker = &s.add_object("woodDroper", group);
      follower = &walker->add<tb::PathFollower>();
      tb::SceneObject& path = s.add_object("path");
      std::vector<tb::ObjectHandle> waypoints;
      for (std::size_t i = 0; i < points.size(); ++i) {
        tb::SceneObject& w = s.add_object("wp" + std::to_string(i + 1), &path);
        w.set_local_position(points[i]);
        waypoints.push_back(w.handle());
      }
      follower->set_waypoints(std::move(waypoints));
      follower->set_speed(speed);
      follower->set_loop(loop);
      follower->set_enabled(false);
    });
    walker->set_world_position({0, 0, 0});
    frames(1);
  }
  // Frames of a quarter second.
  void walk(int n) { frames(n, 0.25); }

  tb::SceneObject* group = nullptr;
  tb::SceneObject* walker = nullptr;
  tb::PathFollower* follower = nullptr;
};

TEST_F(MotionPathFollower, WalksItsSpeedAcrossWaypointsFacingTheLegUpright) {
  // 4 m/s in frames of 0.25 s: 1 m a frame. An uphill leg of 2.5 m, then 5 m along
  // +Z, then 3 m along -X.
  build({{1.5f, 2, 0}, {1.5f, 2, 5}, {-1.5f, 2, 5}}, 4.0f);
  follower->set_enabled(true);
  struct Checkpoint {
    int frames;  // walked in all
    Vec3 position;
    float yaw;
    bool arrived;
  };
  const Checkpoint checkpoints[] = {
      {1, {0.6f, 0.8f, 0}, 90, false},
      {3, {1.5f, 2, 0.5f}, 0, false},  // the half metre left at the first waypoint goes on along the next leg
      {8, {1, 2, 5}, -90, false},
      {30, {-1.5f, 2, 5}, -90, true},  // stopped at the last waypoint, still facing its leg
  };
  int walked = 0;
  for (const Checkpoint& c : checkpoints) {
    walk(c.frames - walked);
    walked = c.frames;
    SCOPED_TRACE(c.frames);
    expect_near(walker->world_position(), c.position, "position");
    EXPECT_NEAR(yaw_degrees(*walker), c.yaw, 0.01f);
    const Vec3 up = walker->world_rotation() * Vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f) << "no pitch on the slope";
    EXPECT_EQ(follower->arrived(), c.arrived);
  }
}

TEST_F(MotionPathFollower, HaltsAndResumesFromWhereItStandsTowardsTheSameWaypoint) {
  struct Case {
    const char* name;
    std::function<void(MotionPathFollower&)> halt, resume;
    Vec3 resumed;  // one frame after resuming
  };
  const std::vector<Case> cases = {
      {"disabled",
       [](MotionPathFollower& f) { f.follower->set_enabled(false); },
       [](MotionPathFollower& f) { f.follower->set_enabled(true); },
       {4, 0, 2}},
      {"object hidden",
       [](MotionPathFollower& f) { f.walker->hide(); },
       [](MotionPathFollower& f) { f.walker->show(); },
       {4, 0, 2}},
      {"its group hidden",
       [](MotionPathFollower& f) { f.group->hide(); },
       [](MotionPathFollower& f) { f.group->show(); },
       {4, 0, 2}},
      // A tween or root motion may move a halted walker; the walk goes on from there.
      {"moved while halted",
       [](MotionPathFollower& f) {
         f.follower->set_enabled(false);
         f.walker->set_world_position({4, 0, 0});
       },
       [](MotionPathFollower& f) { f.follower->set_enabled(true); },
       {4, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build({{4, 0, 0}, {4, 0, 4}}, 4.0f);
    follower->set_enabled(true);
    walk(5);  // past the first waypoint, 1 m up the second leg
    ASSERT_NO_FATAL_FAILURE(expect_near(walker->world_position(), {4, 0, 1}, "walked"));
    c.halt(*this);
    const Vec3 halted = walker->world_position();
    walk(8);
    expect_near(walker->world_position(), halted, "halted");
    c.resume(*this);
    walk(1);
    expect_near(walker->world_position(), c.resumed, "resumed");
    EXPECT_EQ(follower->next_waypoint(), 1u);
  }
}

TEST_F(MotionPathFollower, TheEnabledFlagIsJournaledOnAChangeOnly) {
  build({{4, 0, 0}}, 1.0f);
  journal.lines.clear();
  for (const bool on : {true, true, false, false, true}) follower->set_enabled(on);
  std::vector<bool> got;
  for (const auto& e : journal.of("path", "woodDroper")) got.push_back(e["enabled"].get<bool>());
  EXPECT_EQ(got, (std::vector<bool>{true, false, true}));
}

TEST_F(MotionPathFollower, ASpeedChangeTakesEffectFromTheNextFrame) {
  struct Case {
    float before, after;
    float walked;  // metres after one second at each speed
  };
  const Case cases[] = {{1, 3, 4}, {2, 0.5f, 2.5f}, {2, -1, 2}, {2, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " then " << c.after);
    build({{100, 0, 0}}, c.before);
    follower->set_enabled(true);
    walk(4);
    journal.lines.clear();
    follower->set_speed(c.after);
    walk(4);
    EXPECT_NEAR(walker->world_position().x, c.walked, 1e-3f);
    const auto changes = journal.of("path_speed", "woodDroper");
    if (c.after == c.before) {
      EXPECT_TRUE(changes.empty());
    } else {
      ASSERT_EQ(changes.size(), 1u);
      EXPECT_EQ(changes[0]["value"], std::max(c.after, 0.0f));
    }
  }
}

TEST_F(MotionPathFollower, TheEndOfThePathStopsUnlessItLoops) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    bool loop;
    int frames;
    Vec3 position;
  };
  const float r = 1.0f / std::sqrt(2.0f);
  const std::vector<Case> cases = {
      {"stops at the last", {{2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, false, 7, {0, 0, 2}},
      {"loops to the first", {{2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, true, 7, {r, 0, 2 - r}},
      {"loops round twice", {{2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, true, 19, {4 * std::sqrt(2.0f) - 5, 0, 2}},
      // All waypoints on the walker's own spot: nothing to walk, and no endless loop.
      {"loops on one spot", {{0, 0, 0}, {0, 0, 0}}, true, 3, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.points, 4.0f, c.loop);
    follower->set_enabled(true);
    walk(c.frames);
    expect_near(walker->world_position(), c.position, "position");
    EXPECT_FALSE(c.loop && follower->arrived());
  }
}

}  // namespace
