// A joint between two bodies, in the physics world alone: a pin holds its two points
// together, a chain is slack until taut at its length, measured between its two
// anchor points (the bodies' own origins by default, wherever their centres of mass
// lie), and a joint that is not live holds nothing.
#include "engine/physics/joint.h"

#include <algorithm>

#include "tests/engine/physics/physics_fixture.h"

namespace {

using physics_test::author;
using tb::Vec3;

struct JointCase {
  const char* name;
  float length;       // 0: a pin
  float start;        // metres the trailer's origin starts behind the lead's
  Vec3 anchor_a;      // on the lead
  Vec3 anchor_b;      // on the trailer
  Vec3 trailer_box;   // where the trailer's collider (and so its centre of mass) sits in its frame
  bool live;          // the joint's object shown
  float slack_steps;  // steps the trailer stands still for (none pulled: every step)
  float held_at;      // metres between the origins once pulled
};

struct PhysicsJoint : physics_test::PhysicsFixture, ::testing::WithParamInterface<JointCase> {};

TEST_P(PhysicsJoint, HoldTheirPointsOrTheirLengthAndNoFurther) {
  const JointCase& c = GetParam();
  const float height = 20.0f;  // far above the ground plane
  tb::SceneObject* lead = nullptr;
  tb::SceneObject* trailer = nullptr;
  scene([&](tb::Scene& s) {
    lead = &s.add_object("lead");
    lead->set_local_position({0.0f, height, 0.0f});
    auto& a = lead->add<tb::PhysicsBody>();
    author(a, "kinematic", true);  // moved by the test, pulling without being pulled
    physics_test::add_box(*lead, {1, 1, 1});
    trailer = &s.add_object("trailer");
    trailer->set_local_position({0.0f, height, -c.start});
    auto& b = trailer->add<tb::PhysicsBody>();
    author(b, "mass", 100.0f);
    author(b, "useGravity", false);
    author(b, "angularDrag", 1000.0f);  // pulled off its centre it would spin: not here
    // As the ground holds back a towed jeep: without it the chain's jerk would send the
    // trailer on ahead into the slack again.
    author(b, "drag", 2.0f);
    author(physics_test::add_box(*trailer, {1, 1, 1}), "center", c.trailer_box);
    tb::SceneObject& chain = s.add_object("chain", nullptr, c.live);
    auto& j = chain.add<tb::Joint>();
    author(j, "anchorA", c.anchor_a);
    author(j, "anchorB", c.anchor_b);
    if (c.length > 0.0f) author(j, "length", c.length);
    j.set_bodies(lead->handle(), trailer->handle());
  });
  const float speed = 5.0f;  // m/s, the lead's along +z
  int still = 0;
  float most = 0.0f;
  for (int i = 0; i < 100; ++i) {
    lead->set_world_position(lead->world_position() + Vec3(0.0f, 0.0f, speed * static_cast<float>(physics_test::step)));
    steps(1);
    if (trailer->world_position().z == -c.start && still == i) ++still;
    most = std::max(most, glm::distance(lead->world_position(), trailer->world_position()));
  }
  EXPECT_NEAR(static_cast<float>(still), c.slack_steps, 1.0f) << "steps the trailer stood still";
  if (!c.live) return;
  // Within a step's travel of the lead (0.1 m).
  EXPECT_LT(most, c.held_at + 0.1f) << "never further apart than the joint allows";
  EXPECT_NEAR(glm::distance(lead->world_position(), trailer->world_position()), c.held_at, 0.1f);
  EXPECT_NEAR(trailer->find<tb::PhysicsBody>()->velocity().z, speed, 0.3f) << "pulled along at the lead's speed";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsJoint,
    ::testing::Values(
        // A pin: the lead's back and the trailer's front held together from the first step.
        JointCase{"pin", 0.0f, 2.0f, {0, 0, -1}, {0, 0, 1}, {0, 0, 0}, true, 0.0f, 2.0f},
        // 4 m of chain, 2 m apart: 2 m of slack at 5 m/s is 20 steps.
        JointCase{"chain_slack_then_taut", 4.0f, 2.0f, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, true, 20.0f, 4.0f},
        // The chain runs from origin to origin: a centre of mass 1 m behind the trailer's
        // origin changes neither the slack nor the length held.
        JointCase{"chain_origin_to_origin", 4.0f, 2.0f, {0, 0, 0}, {0, 0, 0}, {0, 0, -1}, true, 20.0f, 4.0f},
        // Hitches 1 m off each origin lie 2 m apart at the start: taut at 6 m between the origins.
        JointCase{"chain_between_hitches", 4.0f, 4.0f, {0, 0, -1}, {0, 0, 1}, {0, 0, 0}, true, 20.0f, 6.0f},
        JointCase{"hidden_joint_holds_nothing", 4.0f, 2.0f, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, false, 100.0f, 0.0f}),
    physics_test::CaseName());

}  // namespace
