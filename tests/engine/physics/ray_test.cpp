// The physics system's ray, as a wheel casts it down from its spring's top: what it
// may meet (the ground, static colliders, other bodies, whether moving, held by
// scripts or with their height frozen) and what it never meets (the body it is cast
// past, triggers, bodies out of the world, anything beyond its end).
#include <optional>

#include "tests/engine/physics/physics_fixture.h"

namespace {

using physics_test::author;
using tb::Vec3;

enum class Below { nothing, body, kinematic_body, held_body, static_collider, trigger, hidden_body };

struct RayCase {
  const char* name;
  Below below;     // a 1 m box whose top is 5.5 m up, between the car and the ground
  bool past_self;  // cast past the car's own body
  float reach;     // metres down from 20 m up
  std::optional<float> hit_y;
};

struct PhysicsRay : physics_test::PhysicsFixture, ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRay, MeetsWhatAWheelStandsOnAndNothingElse) {
  const RayCase& c = GetParam();
  tb::PhysicsBody* car = nullptr;
  scene([&](tb::Scene& s) {
    // The car's box: 1 m high, its top 10.5 m up.
    tb::SceneObject& o = s.add_object("car");
    o.set_local_position({0.0f, 10.0f, 0.0f});
    car = &o.add<tb::PhysicsBody>();
    author(*car, "useGravity", false);
    physics_test::add_box(o, {2, 1, 4});
    if (c.below == Below::nothing) return;
    tb::SceneObject& thing = s.add_object("thing", nullptr, c.below != Below::hidden_body);
    thing.set_local_position({0.0f, 5.0f, 0.0f});
    physics_test::add_box(thing, {1, 1, 1}, c.below == Below::trigger);
    if (c.below == Below::static_collider || c.below == Below::trigger) return;
    auto& body = thing.add<tb::PhysicsBody>();
    author(body, "useGravity", false);
    if (c.below == Below::kinematic_body) author(body, "kinematic", true);
    if (c.below == Below::held_body) author(body, "constraints", tb::constraint::position_y);
  });
  steps(1);
  const Vec3 from(0.0f, 20.0f, 0.0f);
  const Vec3 to = from - Vec3(0.0f, c.reach, 0.0f);
  const tb::RayHit hit = tb::physics_of(world).cast_ray(from, to, c.past_self ? car : nullptr);
  ASSERT_EQ(hit.hit, c.hit_y.has_value());
  if (!c.hit_y) return;
  EXPECT_NEAR(hit.point.y, *c.hit_y, 1e-3f);
  EXPECT_NEAR(hit.fraction, (20.0f - *c.hit_y) / c.reach, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << "every top here is flat";
  EXPECT_NEAR(hit.point.x, 0.0f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsRay,
                         ::testing::Values(RayCase{"own_body_not_past_it", Below::nothing, false, 30.0f, 10.5f},
                                           RayCase{"past_own_body_the_ground", Below::nothing, true, 30.0f, 0.0f},
                                           RayCase{"another_body", Below::body, true, 30.0f, 5.5f},
                                           RayCase{"a_held_body", Below::kinematic_body, true, 30.0f, 5.5f},
                                           RayCase{"a_body_its_height_frozen", Below::held_body, true, 30.0f, 5.5f},
                                           RayCase{"a_static_collider", Below::static_collider, true, 30.0f, 5.5f},
                                           RayCase{"through_a_trigger", Below::trigger, true, 30.0f, 0.0f},
                                           RayCase{"past_a_hidden_body", Below::hidden_body, true, 30.0f, 0.0f},
                                           RayCase{"short_of_the_ground", Below::nothing, true, 19.0f, std::nullopt},
                                           RayCase{"short_of_a_body", Below::body, true, 14.0f, std::nullopt}),
                         physics_test::CaseName());

}  // namespace
