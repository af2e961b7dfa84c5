// Which colliders meet: oriented boxes, spheres, world scale and rotation through
// parents, and the pairs that never report.
#include "tests/engine/physics/physics_fixture.h"

namespace {

using physics_test::author;
using physics_test::ZoneLog;
using tb::Vec3;

// One side of a pair, placed in the world (under a parent when parent_scale or
// parent_euler is set).
struct Part {
  // Chooses which extent matters: the box cases are worked from size and the sphere cases from
  // radius, though place writes both.
  bool sphere = false;
  Vec3 size{1.0f};
  float radius = 0.5f;
  Vec3 center{0.0f};
  Vec3 position{0.0f};
  Vec3 euler{0.0f};  // degrees
  Vec3 scale{1.0f};
  Vec3 parent_euler{0.0f};
  Vec3 parent_scale{1.0f};
  bool trigger = false;
  // When false, place adds no PhysicsBody. A part that is neither a trigger nor on a body is
  // expected to enter no zone.
  bool body = true;
};

// The default box reaches 1 m from its centre along each axis, the figure most distances in the
// table are worked from.
Part zone(Vec3 position, Vec3 size = Vec3(2.0f)) {
  Part p;
  p.position = position;
  p.size = size;
  p.trigger = true;
  p.body = false;
  return p;
}

// Keeps the defaults of Part, a solid collider on a body. The default box reaches 0.5 m each way,
// so along x it meets a default zone up to 1.0 + 0.5 = 1.5 m away.
Part thing(Vec3 position, Vec3 size = Vec3(1.0f)) {
  Part p;
  p.position = position;
  p.size = size;
  return p;
}

// Takes the part by value, so a case can vary a shared constant such as sphere_zone without
// changing it for the others.
template <class F>
Part with(Part p, F&& f) {
  f(p);
  return p;
}

struct PairCase {
  const char* name;
  Part a;
  Part b;
  // Holds for both sides at once: either both logs get a call or neither does.
  bool contact;
};

class PhysicsShapes : public physics_test::PhysicsFixture, public ::testing::WithParamInterface<PairCase> {
 public:
  tb::SceneObject& place(tb::Scene& s, const char* name, const Part& p) {
    tb::SceneObject* parent = nullptr;
    // The parent stays at the origin, so its rotation and scale act on the child's position as
    // well as on its shape.
    if (p.parent_euler != Vec3(0.0f) || p.parent_scale != Vec3(1.0f)) {
      parent = &s.add_object(std::string(name) + "_parent");
      parent->set_local_rotation(tb::quat_from_euler_degrees(p.parent_euler));
      parent->set_local_scale(p.parent_scale);
    }
    auto& o = s.add_object(name, parent);
    o.set_local_position(p.position);
    o.set_local_rotation(tb::quat_from_euler_degrees(p.euler));
    o.set_local_scale(p.scale);
    if (p.body) author(o.add<tb::PhysicsBody>(), "kinematic", true);  // stays where placed
    auto& c = o.add<tb::Collider>();
    author(c, "shape", static_cast<std::int32_t>(p.sphere ? tb::ColliderShape::sphere : tb::ColliderShape::box));
    author(c, "size", p.size);
    author(c, "radius", p.radius);
    author(c, "center", p.center);
    author(c, "trigger", p.trigger);
    // Both sides carry a log, because a contact has to be reported to the zone and to what enters
    // it.
    o.add<ZoneLog>();
    return o;
  }
};

TEST_P(PhysicsShapes, ZoneReportsExactlyTheOverlapsThatCount) {
  const PairCase& c = GetParam();
  tb::SceneObject* a = nullptr;
  tb::SceneObject* b = nullptr;
  scene([&](tb::Scene& s) {
    a = &place(s, "a", c.a);
    b = &place(s, "b", c.b);
  });
  // One step is enough: the parts start out overlapping or apart, and kinematic bodies do not have
  // to move into contact.
  steps(1);
  const bool a_called = !a->find<ZoneLog>()->calls.empty();
  const bool b_called = !b->find<ZoneLog>()->calls.empty();
  EXPECT_EQ(a_called, c.contact);
  EXPECT_EQ(b_called, c.contact);
}

// The turned corners reach 1.41 m along x and z. A 0.2 m box at (1.1, 0, 1.1) lies inside those
// bounds, yet its nearest corner is 1.41 m out along the diagonal, where the zone's face is at 1
// m. At x = 1.3 the box starts at 1.2, short of the corner but past the 1 m of an unturned zone.
const Part upright_cube_zone_45 = with(zone({0, 0, 0}), [](Part& p) { p.euler = {0, 45, 0}; });
// Keeps the 2 m size from zone, so a box in its place would have the same bounds. The corner case
// tells them apart: the small box's nearest corner, (0.75, 0.75), is 1.06 m from the centre,
// outside the radius but inside such a box.
const Part sphere_zone = with(zone({0, 0, 0}), [](Part& p) {
  p.sphere = true;
  p.radius = 1.0f;
});

// Distances sit near the limit, so a wrong extent flips the result. A 1 m zone scaled by 3 reaches
// 1.5 m and meets a box starting at 1.4; unscaled, it would end at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsShapes,
    ::testing::Values(
        PairCase{"apart", zone({0, 0, 0}), thing({1.6f, 0, 0}), false},
        PairCase{"faces_touching_count", zone({0, 0, 0}), thing({1.5f, 0, 0}), true},
        // A zone turned 45 degrees: a box in the corner of its bounds misses it, one
        // where its corner points reaches it.
        PairCase{"turned_zone_misses_its_bounds_corner", upright_cube_zone_45, thing({1.1f, 0, 1.1f}, Vec3(0.2f)),
                 false},
        PairCase{"turned_zone_reaches_along_its_corner", upright_cube_zone_45, thing({1.3f, 0, 0}, Vec3(0.2f)), true},
        PairCase{"turned_body_reaches_with_its_corner", zone({0, 0, 0}),
                 with(thing({1.65f, 0, 0}),
                      [](Part& p) {
                        // The turned corner reaches 0.71 m, to x = 0.94, inside the zone's face at
                        // 1. Unturned, the box would stop at 1.15.
                        p.euler = {0, 0, 45};
                      }),
                 true},
        PairCase{"zone_sized_by_its_scale", with(zone({0, 0, 0}, Vec3(1.0f)), [](Part& p) { p.scale = Vec3(3.0f); }),
                 thing({1.9f, 0, 0}), true},
        PairCase{"zone_sized_by_its_parent_scale",
                 with(zone({0, 0, 0}, Vec3(1.0f)), [](Part& p) { p.parent_scale = Vec3(3.0f); }), thing({1.9f, 0, 0}),
                 true},
        // The centre offset turns with the object: (2, 0, 0) turned 90 degrees about y is (0, 0, -2).
        PairCase{"centre_offset_turns_with_the_object",
                 with(zone({0, 0, 0}, Vec3(1.0f)),
                      [](Part& p) {
                        p.center = {2, 0, 0};
                        p.euler = {0, 90, 0};
                      }),
                 thing({0, 0, -2}, Vec3(0.5f)), true},
        PairCase{"centre_offset_is_not_left_unturned",
                 with(zone({0, 0, 0}, Vec3(1.0f)),
                      [](Part& p) {
                        // The same zone as in the case before, with the box now where an unturned
                        // offset would have put it.
                        p.center = {2, 0, 0};
                        p.euler = {0, 90, 0};
                      }),
                 thing({2, 0, 0}, Vec3(0.5f)), false},
        PairCase{"zone_turned_by_its_parent",
                 with(zone({3, 0, 0}, {4, 1, 1}),
                      [](Part& p) {
                        // The parent's turn moves the centre to (0, 0, -3) and lays the 4 m side
                        // along z, from -5 to -1. Turning the centre alone would end the zone at
                        // -3.5, short of the box at -4.5.
                        p.parent_euler = {0, 90, 0};
                      }),
                 thing({0, 0, -4.5f}, Vec3(0.5f)), true},
        // A sphere misses a box just off its bounds' corner but meets a face.
        PairCase{"sphere_misses_a_box_in_its_bounds_corner", sphere_zone, thing({0.85f, 0.85f, 0}, Vec3(0.2f)), false},
        PairCase{"sphere_meets_a_box_face", sphere_zone, thing({1.05f, 0, 0}, Vec3(0.2f)), true},
        PairCase{"sphere_meets_a_sphere", sphere_zone, with(thing({1.49f, 0, 0}), [](Part& p) { p.sphere = true; }),
                 true},
        PairCase{"sphere_misses_a_sphere", sphere_zone, with(thing({1.51f, 0, 0}), [](Part& p) { p.sphere = true; }),
                 false},
        PairCase{"sphere_radius_takes_the_largest_scale",
                 with(sphere_zone,
                      [](Part& p) {
                        // The scale of 2 on y widens the sphere along x too: it reaches 2 m and
                        // meets the box starting at 1.9. The x scale alone would leave it at 1 m.
                        p.scale = {1, 2, 1};
                      }),
                 thing({2.4f, 0, 0}), true},
        // Pairs that never report: bodies do not meet bodies, zones do not meet zones,
        // and only colliders of bodies enter zones.
        PairCase{"body_meets_no_body", thing({0, 0, 0}), thing({0.5f, 0, 0}), false},
        PairCase{"zone_meets_no_zone", zone({0, 0, 0}), zone({0.5f, 0, 0}), false},
        PairCase{"collider_without_a_body_enters_no_zone", zone({0, 0, 0}),
                 with(thing({0.5f, 0, 0}), [](Part& p) { p.body = false; }), false},
        PairCase{"zone_on_a_body_meets_another_body", with(zone({0, 0, 0}), [](Part& p) { p.body = true; }),
                 thing({0.5f, 0, 0}), true}),
    physics_test::CaseName());

// A fixture without the parameter interface, since its test is a plain TEST_F with no PairCase to
// read.
struct PhysicsShapesOwnZone : physics_test::PhysicsFixture {};

// A zone carried by a body does not report that body's own colliders.
TEST_F(PhysicsShapesOwnZone, BodysOwnZoneDoesNotReportTheBody) {
  tb::SceneObject* jeep = nullptr;
  scene([&](tb::Scene& s) {
    jeep = &s.add_object("jeep");
    jeep->add<tb::PhysicsBody>();
    physics_test::add_box(*jeep, {1, 1, 1});
    auto& hook = s.add_object("hook", jeep);
    // The hook has no body of its own and sits at the jeep's origin, so its 3 m zone encloses the
    // jeep's 1 m box. Only their sharing a body keeps the logs empty.
    physics_test::add_box(hook, {3, 3, 3}, true);
    hook.add<ZoneLog>();
    jeep->add<ZoneLog>();
  });
  steps(2);
  EXPECT_TRUE(jeep->find<ZoneLog>()->calls.empty());
  EXPECT_TRUE(jeep->child("hook")->find<ZoneLog>()->calls.empty());
}

}  // namespace
