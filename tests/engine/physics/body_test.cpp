// Physics bodies on Bullet: drag, kinematic hold, the constraint mask, the ground, toppling.
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace {

using physics_test::author;
using physics_test::middle;
using physics_test::up_of;
using tb::Vec3;

constexpr float g_h2 = 9.81f * 0.02f * 0.02f;  // metres fallen per step per step of falling

struct PhysicsBody : physics_test::PhysicsFixture {
  tb::PhysicsBody& body_at(Vec3 position, const char* name = "body") {
    tb::PhysicsBody* b = nullptr;
    scene([&](tb::Scene& s) {
      auto& o = s.add_object(name);
      o.set_local_position(position);
      b = &o.add<tb::PhysicsBody>();
    });
    return *b;
  }
};

// --- Drag --------------------------------------------------------------------

struct DragCase {
  const char* name;
  float drag;
  float push;         // m/s² along x, applied before physics each step
  float start_speed;  // m/s along x
  int steps;
  float min_distance;
  float max_distance;
};

class PhysicsBodyDrag : public PhysicsBody, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PhysicsBodyDrag, SpeedFollowsTheStepRuleAndDistanceStaysInBounds) {
  const DragCase& c = GetParam();
  tb::PhysicsBody& b = body_at({0, 0, 0});
  b.set_drag(c.drag);
  b.set_velocity({c.start_speed, 0, 0});
  pusher.pushes.push_back({&b, {c.push, 0, 0}});
  steps(c.steps);

  // v_n = q (v_{n-1} + a h) with q = 1 / (1 + drag h): closed form towards a / drag.
  const double h = physics_test::step;
  const auto drag = static_cast<double>(c.drag);
  const auto push = static_cast<double>(c.push);
  const auto v0 = static_cast<double>(c.start_speed);
  const double q = 1.0 / (1.0 + drag * h);
  const double expected =
      drag == 0.0 ? v0 + push * h * c.steps : push / drag + std::pow(q, c.steps) * (v0 - push / drag);
  EXPECT_NEAR(static_cast<double>(b.velocity().x), expected, 1e-3 * std::max(1.0, std::fabs(expected)));
  const float x = b.object().world_position().x;
  EXPECT_GE(x, c.min_distance);
  EXPECT_LE(x, c.max_distance);
  EXPECT_TRUE(b.grounded());  // on the ground throughout: gravity never builds up
  EXPECT_NEAR(b.object().world_position().y, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsBodyDrag,
                         ::testing::Values(
                             // The jeep held in place while a scene plays: pushed, it creeps under a metre in 10 s.
                             DragCase{"drag100_holds_a_pushed_body", 100.0f, 3.0f, 0.0f, 500, 0.0f, 1.0f},
                             // Stopping from speed within a few steps (a rule of v *= 1 - drag h would flip sign).
                             DragCase{"drag100_stops_a_moving_body", 100.0f, 0.0f, 20.0f, 25, 0.0f, 0.25f},
                             // Normal ground: the same push drives on at close to push / drag.
                             DragCase{"drag0_3_lets_a_pushed_body_drive", 0.3f, 3.0f, 0.0f, 500, 60.0f, 75.0f},
                             DragCase{"no_drag_keeps_its_speed", 0.0f, 0.0f, 10.0f, 100, 19.99f, 20.01f}),
                         physics_test::CaseName());

// --- Kinematic ---------------------------------------------------------------

TEST_F(PhysicsBody, KinematicBodyHoldsUntilReleasedThenFallsToTheStep) {
  tb::PhysicsBody& b = body_at({0, 5, 0});
  b.set_velocity({4, 0, 0});
  b.set_kinematic(true);
  pusher.pushes.push_back({&b, {3, 0, 0}});  // its vehicle keeps pushing
  steps(50);
  EXPECT_EQ(b.object().world_position(), Vec3(0, 5, 0));
  EXPECT_EQ(b.velocity(), Vec3(0.0f));
  EXPECT_FALSE(b.grounded());

  pusher.pushes.clear();
  b.set_kinematic(false);  // released at rest: it falls straight down
  // After n steps it has fallen g h² n (n + 1) / 2 (Bullet integrates the speed first).
  steps(40);
  EXPECT_NEAR(b.object().world_position().y, 5.0f - g_h2 * 40 * 41 / 2, 1e-3f);
  EXPECT_NEAR(b.object().world_position().x, 0.0f, 1e-6f);
  EXPECT_FALSE(b.grounded());
  steps(20);
  EXPECT_TRUE(b.grounded());
  EXPECT_NEAR(glm::length(b.object().world_position()), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(b.velocity()), 0.0f, 1e-2f);
}

// --- Constraint mask ---------------------------------------------------------

struct MaskCase {
  const char* name;
  std::int32_t mask;
  Vec3 angular_velocity;  // rad/s
  Vec3 expected_position;
  float expected_yaw;  // radians about world up after the steps
};

class PhysicsBodyConstraints : public PhysicsBody, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(PhysicsBodyConstraints, FrozenAxesNeitherMoveNorKeepVelocity) {
  using namespace tb::constraint;
  const MaskCase& c = GetParam();
  // In the air, no colliders: 10 steps of (2, 0, 1) m/s under gravity.
  tb::PhysicsBody& b = body_at({0, 3, 0});
  b.set_constraints(c.mask);
  b.set_velocity({2, 0, 1});
  b.set_angular_velocity(c.angular_velocity);
  steps(10);
  const Vec3 p = b.object().world_position();
  EXPECT_NEAR(p.x, c.expected_position.x, 1e-4f);
  EXPECT_NEAR(p.y, c.expected_position.y, 1e-4f);
  EXPECT_NEAR(p.z, c.expected_position.z, 1e-4f);
  const Vec3 v = b.velocity();
  EXPECT_EQ(v.x == 0.0f, (c.mask & position_x) != 0);
  EXPECT_EQ(v.y == 0.0f, (c.mask & position_y) != 0);
  EXPECT_EQ(v.z == 0.0f, (c.mask & position_z) != 0);

  // Turned only about world up (if at all), by the expected angle (angular drag 0.05).
  const tb::Quat r = b.object().world_rotation();
  EXPECT_NEAR(glm::dot(up_of(b.object()), Vec3(0, 1, 0)), 1.0f, 1e-5f);
  const Vec3 forward = r * Vec3(0, 0, 1);
  EXPECT_NEAR(std::atan2(forward.x, forward.z), c.expected_yaw, 2e-3f);
}

constexpr float fallen = 3.0f - g_h2 * 10 * 11 / 2;
using namespace tb::constraint;
INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsBodyConstraints,
    ::testing::Values(
        MaskCase{"free", 0, {0, 0, 0}, {0.4f, fallen, 0.2f}, 0.0f},
        MaskCase{"position_x", position_x, {0, 0, 0}, {0.0f, fallen, 0.2f}, 0.0f},
        // Frozen height: gravity does not pull it down (a tree held upright).
        MaskCase{"position_y", position_y, {0, 0, 0}, {0.4f, 3.0f, 0.2f}, 0.0f},
        MaskCase{"position_z", position_z, {0, 0, 0}, {0.4f, fallen, 0.0f}, 0.0f},
        MaskCase{"all_positions", position_x | position_y | position_z, {0, 0, 0}, {0, 3, 0}, 0.0f},
        MaskCase{"spins_when_free", 0, {0, 1, 0}, {0.4f, fallen, 0.2f}, 0.2f},
        MaskCase{"rotation_y_stops_a_spin", rotation_y, {0, 1, 0}, {0.4f, fallen, 0.2f}, 0.0f},
        // Only the free axis of a tumble survives.
        MaskCase{"rotation_x_and_z_leave_the_yaw", rotation_x | rotation_z, {1, 1, 1}, {0.4f, fallen, 0.2f}, 0.2f}),
    physics_test::CaseName());

// --- Ground ------------------------------------------------------------------

struct GroundCase {
  const char* name;
  std::function<void(tb::SceneObject& body)> build;
  float resting_height;  // of the body's position
};

class PhysicsBodyGround : public PhysicsBody, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(PhysicsBodyGround, DroppedBodyRestsWithItsLowestPointOnTheGround) {
  const GroundCase& c = GetParam();
  tb::PhysicsBody* b = nullptr;
  scene([&](tb::Scene& s) {
    auto& o = s.add_object("body");
    o.set_local_position({1, 3 + c.resting_height, 2});
    b = &o.add<tb::PhysicsBody>();
    c.build(o);
  });
  steps(100);
  EXPECT_TRUE(b->grounded());
  EXPECT_NEAR(glm::length(b->velocity()), 0.0f, 1e-3f);
  EXPECT_NEAR(b->object().world_position().y, c.resting_height, 2e-3f);
  // Landing straight down moves it sideways by no more than the bounce of its corners.
  EXPECT_NEAR(b->object().world_position().x, 1.0f, 0.05f);
  EXPECT_NEAR(b->object().world_position().z, 2.0f, 0.05f);
  steps(50);  // and stays
  EXPECT_NEAR(b->object().world_position().y, c.resting_height, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsBodyGround,
                         ::testing::Values(GroundCase{"no_collider_rests_its_position", [](tb::SceneObject&) {}, 0.0f},
                                           GroundCase{"centred_box",
                                                      [](tb::SceneObject& o) {
                                                        physics_test::add_box(o, {1, 2, 1});
                                                      },
                                                      1.0f},
                                           GroundCase{
                                               "box_above_its_origin",
                                               [](tb::SceneObject& o) {
                                                 author(physics_test::add_box(o, {1, 2, 1}), "center", Vec3(0, 1, 0));
                                               },
                                               0.0f},
                                           GroundCase{"box_turned_upright",
                                                      [](tb::SceneObject& o) {
                                                        o.set_local_rotation(tb::quat_from_euler_degrees({0, 0, 90}));
                                                        physics_test::add_box(o, {4, 1, 1});
                                                      },
                                                      2.0f},
                                           GroundCase{"scaled_sphere",
                                                      [](tb::SceneObject& o) {
                                                        o.set_local_scale({2, 2, 2});
                                                        physics_test::add_sphere(o, 0.5f);
                                                      },
                                                      1.0f},
                                           GroundCase{"collider_on_a_child_moves_with_the_body",
                                                      [](tb::SceneObject& o) {
                                                        auto& wheel = o.scene().add_object("wheel", &o);
                                                        wheel.set_local_position({0, -0.5f, 0});
                                                        physics_test::add_box(wheel, {1, 1, 1});
                                                      },
                                                      1.0f},
                                           GroundCase{"trigger_is_not_a_foot",
                                                      [](tb::SceneObject& o) {
                                                        physics_test::add_box(o, {1, 4, 1}, true);
                                                      },
                                                      0.0f},
                                           GroundCase{"switched_off_collider_is_not_a_foot",
                                                      [](tb::SceneObject& o) {
                                                        physics_test::add_box(o, {1, 2, 1});
                                                        author(physics_test::add_box(o, {1, 6, 1}), "enabled", false);
                                                      },
                                                      1.0f}),
                         physics_test::CaseName());

// --- Toppling ----------------------------------------------------------------

// A tree: a 1 x 10 x 1 box standing on its object's origin.
tb::PhysicsBody& plant_tree(tb::Scene& s, const tb::Quat& rotation) {
  auto& o = s.add_object("tree");
  o.set_local_rotation(rotation);
  auto& b = o.add<tb::PhysicsBody>();
  author(physics_test::add_box(o, {1, 10, 1}), "center", Vec3(0, 5, 0));
  return b;
}

enum class TreeEnd { lies, stands_upright, keeps_its_pose };

struct TreeCase {
  const char* name;
  Vec3 tilt_degrees;
  Vec3 angular_velocity;
  std::int32_t mask;
  bool kinematic;
  TreeEnd end;
  Vec3 end_middle;  // where its middle ends up when it lies or stands up again
};

class PhysicsBodyToppling : public PhysicsBody, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(PhysicsBodyToppling, TreeFallsOnlyWhenItsMiddleIsBeyondItsBase) {
  const TreeCase& c = GetParam();
  tb::PhysicsBody* tree = nullptr;
  scene([&](tb::Scene& s) {
    tree = &plant_tree(s, tb::quat_from_euler_degrees(c.tilt_degrees));
    author(*tree, "constraints", c.mask);
    author(*tree, "kinematic", c.kinematic);
  });
  tree->set_angular_velocity(c.angular_velocity);
  const tb::Quat start = tree->object().world_rotation();
  steps(400);
  const tb::SceneObject& o = tree->object();
  switch (c.end) {
    case TreeEnd::lies:
      EXPECT_NEAR(up_of(o).y, 0.0f, 0.02f);
      break;
    case TreeEnd::stands_upright:
      EXPECT_NEAR(up_of(o).y, 1.0f, 1e-3f);
      break;
    case TreeEnd::keeps_its_pose:
      EXPECT_NEAR(std::fabs(glm::dot(o.world_rotation(), start)), 1.0f, 1e-5f);
      break;
  }
  if (c.end != TreeEnd::keeps_its_pose) {
    // Lying, its middle is half its thickness up, on the side it fell to; standing,
    // it is where it was.
    const Vec3 m = middle(o);
    EXPECT_NEAR(m.y, c.end_middle.y, 0.02f);
    for (const int axis : {0, 2}) {
      if (c.end_middle[axis] == 0.0f) {
        EXPECT_NEAR(m[axis], 0.0f, 0.2f);
      } else {
        EXPECT_GT(m[axis] * c.end_middle[axis], 0.0f) << "fallen the way it leant or was pushed";
      }
    }
    EXPECT_TRUE(tree->grounded());
  }
  // Settled: it barely drifts or rocks afterwards.
  const Vec3 before = middle(o);
  steps(100);
  EXPECT_NEAR(glm::length(middle(o) - before), 0.0f, 0.05f);
  EXPECT_NEAR(glm::length(tree->angular_velocity()), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsBodyToppling,
    ::testing::Values(
        // Tilted 8 degrees towards +x (its middle is past the bottom edge at x = 0.5),
        // free to turn about z only: it swings down about that edge and its middle
        // ends 5 m beyond it.
        TreeCase{"tilted_past_its_base_falls_over_its_edge",
                 {0, 0, -8},
                 {0, 0, 0},
                 rotation_x | rotation_y,
                 false,
                 TreeEnd::lies,
                 {5.5f, 0.5f, 0.0f}},
        // 3 degrees leaves its middle above its base: it rocks back and stands.
        TreeCase{"tilted_within_its_base_rocks_back",
                 {0, 0, -3},
                 {0, 0, 0},
                 rotation_x | rotation_y,
                 false,
                 TreeEnd::stands_upright,
                 {0.0f, 5.0f, 0.0f}},
        // Upright and nudged about x: it rocks onto its +z edge and goes over.
        TreeCase{
            "nudged_falls_the_way_it_was_pushed", {0, 0, 0}, {0.6f, 0, 0}, 0, false, TreeEnd::lies, {0, 0.5f, 5.5f}},
        // Too weak a nudge to lift the middle over the edge.
        TreeCase{"weak_nudge_rocks_back", {0, 0, 0}, {0.05f, 0, 0}, 0, false, TreeEnd::stands_upright, {0, 5, 0}},
        TreeCase{"upright_stands", {0, 0, 0}, {0, 0, 0}, 0, false, TreeEnd::keeps_its_pose, {}},
        TreeCase{
            "frozen_rotation_stands_tilted", {0, 0, -8}, {0, 0, 0}, rotation_all, false, TreeEnd::keeps_its_pose, {}},
        // The scene's trees before their fall: held, or held at their height.
        TreeCase{"kinematic_stands", {0, 0, -8}, {0, 0, 0}, rotation_x | rotation_y, true, TreeEnd::keeps_its_pose, {}},
        TreeCase{"frozen_height_stands",
                 {0, 0, -8},
                 {0, 0, 0},
                 rotation_x | rotation_y | position_y,
                 false,
                 TreeEnd::keeps_its_pose,
                 {}}),
    physics_test::CaseName());

// The woodcutter's tree: made non-kinematic first, its height freed a second later.
TEST_F(PhysicsBody, TreeReleasedInTwoStagesFallsOnlyOnceItsHeightIsFree) {
  tb::PhysicsBody* tree = nullptr;
  scene([&](tb::Scene& s) {
    tree = &plant_tree(s, tb::quat_from_euler_degrees({0, 0, -8}));
    author(*tree, "constraints", rotation_x | rotation_y | position_y);
    author(*tree, "kinematic", true);
  });
  const tb::Quat start = tree->object().world_rotation();
  steps(10);
  tree->set_kinematic(false);
  steps(50);
  EXPECT_NEAR(std::fabs(glm::dot(tree->object().world_rotation(), start)), 1.0f, 1e-5f);
  tree->set_constraints(tree->constraints() & ~position_y);
  steps(25);
  EXPECT_LT(up_of(tree->object()).y, (start * Vec3(0, 1, 0)).y - 1e-3f) << "has begun to fall";
  steps(400);
  EXPECT_NEAR(up_of(tree->object()).y, 0.0f, 0.02f);
  EXPECT_NEAR(middle(tree->object()).y, 0.5f, 0.02f);
}

// A body at rest is left alone until something of its state changes; each change
// must wake it into the same motion a body that never rested would have.
struct WakeCase {
  const char* name;
  std::function<void(tb::PhysicsBody&)> change;
  std::function<void(const tb::PhysicsBody&)> check;  // after the change and 200 more steps
};

class PhysicsBodyRest : public PhysicsBody, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(PhysicsBodyRest, ARestingTreeWakesWhenItsStateChanges) {
  tb::PhysicsBody* tree = nullptr;
  scene([&](tb::Scene& s) {
    tree = &plant_tree(s, tb::quat_from_euler_degrees({0, 0, -8}));
    author(*tree, "constraints", rotation_x | rotation_y);
  });
  steps(400);  // fallen and lying still
  const Vec3 lying = middle(tree->object());
  steps(50);
  ASSERT_LT(glm::length(middle(tree->object()) - lying), 1e-3f) << "at rest it does not move";
  GetParam().change(*tree);
  steps(200);
  GetParam().check(*tree);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsBodyRest,
    ::testing::Values(
        WakeCase{"lifted_falls_back_down",
                 [](tb::PhysicsBody& b) { b.object().set_world_position(b.object().world_position() + Vec3(0, 3, 0)); },
                 [](const tb::PhysicsBody& b) {
                   EXPECT_TRUE(b.grounded());
                   EXPECT_NEAR(middle(b.object()).y, 0.5f, 0.02f);
                 }},
        WakeCase{"pushed_slides",
                 [](tb::PhysicsBody& b) {
                   b.set_velocity({0, 0, 2});
                 },
                 [](const tb::PhysicsBody& b) {
                   EXPECT_GT(middle(b.object()).z, 0.2f);
                   EXPECT_NEAR(glm::length(b.velocity()), 0.0f, 1e-2f) << "friction stops it again";
                 }},
        WakeCase{"its_foot_switched_off_sinks_to_its_origin",
                 [](tb::PhysicsBody& b) { b.object().find<tb::Collider>()->set_enabled(false); },
                 [](const tb::PhysicsBody& b) { EXPECT_NEAR(b.object().world_position().y, 0.0f, 2e-3f); }}),
    physics_test::CaseName());

// --- Journal -----------------------------------------------------------------

struct StateCase {
  const char* name;
  std::function<void(tb::PhysicsBody&)> set;
  const char* kind;
  nlohmann::json value;
};

class PhysicsBodyJournal : public PhysicsBody, public ::testing::WithParamInterface<StateCase> {};

TEST_P(PhysicsBodyJournal, RealChangesOnlyAreJournaled) {
  const StateCase& c = GetParam();
  tb::PhysicsBody& b = body_at({0, 0, 0}, "Player");
  c.set(b);
  c.set(b);  // the same value again journals nothing
  const auto events = journal.of(c.kind);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["obj"], "Player");
  EXPECT_EQ(events[0]["value"], c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsBodyJournal,
    ::testing::Values(StateCase{"drag", [](tb::PhysicsBody& b) { b.set_drag(1.5f); }, "drag", 1.5},
                      StateCase{"kinematic", [](tb::PhysicsBody& b) { b.set_kinematic(true); }, "kinematic", true},
                      StateCase{"interpolation",
                                [](tb::PhysicsBody& b) { b.set_interpolation(tb::Interpolation::interpolate); },
                                "interpolation", "interpolate"},
                      StateCase{"constraints",
                                [](tb::PhysicsBody& b) { b.set_constraints(b.constraints() | rotation_all); },
                                "constraints", 112}),
    physics_test::CaseName());

}  // namespace
