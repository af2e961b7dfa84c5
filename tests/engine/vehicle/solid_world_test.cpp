// A solid world: at 150 and 200 km/h the jeep goes through nothing, an ambulance, a
// tree or a fence, and the fence's section breaks off, falls and lies on the ground; a
// moving train car pushes the jeep.
#include <cmath>
#include <optional>

#include "tests/support/allocations.h"

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace {

using physics_test::author;
using tb::Vec3;

struct HitCase {
  const char* name;
  enum { ambulance, tree, fence } kind;
  float kmh;
};

struct VehicleSolidWorld : test::VehicleWorld, ::testing::WithParamInterface<HitCase> {};
struct VehicleSolidWorldTrain : test::VehicleWorld {};

// True while p lies inside the box of `size` whose bottom middle stands at o's pose.
bool inside(const tb::SceneObject& o, Vec3 size, Vec3 p) {
  const Vec3 local = glm::conjugate(o.world_rotation()) * (p - o.world_position()) - Vec3(0.0f, 0.5f * size.y, 0.0f);
  return std::fabs(local.x) < 0.5f * size.x && std::fabs(local.y) < 0.5f * size.y && std::fabs(local.z) < 0.5f * size.z;
}

TEST_P(VehicleSolidWorld, At200TheJeepIsNeverInsideWhatItHits) {
  tb::VehicleController* v = nullptr;
  tb::SceneObject* other = nullptr;
  Vec3 size(0.0f);
  const float ahead = 40.0f;
  scene([&](tb::Scene& s) {
    v = &jeep(s, "jeep", 0.01f);
    author(*v->body(), "feelsHits", true);
    switch (GetParam().kind) {
      case HitCase::ambulance: {
        // As the eighth level's: 1800 kg, its box 2.2 by 2 by 5 m from 0.4 m above the ground.
        tb::VehicleController& a = jeep(s, "ambulance", 0.3f, Vec3(0.0f, 0.0f, ahead));
        author(*a.body(), "mass", 1800.0f);
        size = Vec3(2.2f, 2.0f, 5.0f);
        author(*a.object().find<tb::Collider>(), "size", size);
        author(*a.object().find<tb::Collider>(), "center", Vec3(0.0f, 1.4f, 0.0f));
        other = &a.object();
        break;
      }
      case HitCase::tree:
      case HitCase::fence: {
        const bool fence = GetParam().kind == HitCase::fence;
        other = &s.add_object(fence ? "fence" : "tree");
        other->set_local_position(Vec3(0.0f, 0.0f, ahead));
        size = fence ? Vec3(6.0f, 1.2f, 0.3f) : Vec3(0.8f, 9.0f, 0.8f);
        auto& c = other->add<tb::Collider>();
        author(c, "size", size);
        author(c, "center", Vec3(0.0f, 0.5f * size.y, 0.0f));
        if (fence) {
          auto& b = other->add<tb::PhysicsBody>();
          author(b, "mass", 120.0f);
          author(b, "kinematic", true);
          author(b, "breakImpulse", 2500.0f);
        }
        break;
      }
    }
  });
  seconds(1.0);  // on its springs
  v->set_top_speed_kmh(200.0f);
  v->body()->set_velocity(Vec3(0.0f, 0.0f, GetParam().kmh * tb::mps_per_kmh));
  v->set_inputs(1.0f, 0.0f, 0.0f);
  const Vec3 box_lift = GetParam().kind == HitCase::ambulance ? Vec3(0.0f, 0.4f, 0.0f) : Vec3(0.0f);
  // A section breaking off allocates nothing (the journal off: its sink is the test's).
  const bool fence = GetParam().kind == HitCase::fence;
  if (fence) world.journal().attach(nullptr);
  std::optional<test::CountAllocations> counter;
  if (fence) counter.emplace();
  for (int i = 0; i < 3 * test::steps_per_second; ++i) {
    frames(1, test::step);
    const Vec3 centre = v->object().world_position() + Vec3(0.0f, 1.0f, 0.0f);
    ASSERT_FALSE(inside(*other, size, centre - box_lift)) << "step " << i;
    if (GetParam().kind != HitCase::fence) {
      // Not through it: the jeep stays on its own side of what it hit.
      ASSERT_LT(glm::dot(centre - other->world_position(), Vec3(0.0f, 0.0f, 1.0f)), 0.0f) << "step " << i;
    }
  }
  if (fence) {
    EXPECT_EQ(counter->count(), 0);
    counter.reset();
    EXPECT_FALSE(other->find<tb::PhysicsBody>()->kinematic()) << "broken off";
    EXPECT_GT(v->object().world_position().z, ahead + 10.0f) << "the jeep drove through";
    seconds(6.0);
    const tb::PhysicsBody& b = *other->find<tb::PhysicsBody>();
    EXPECT_LT(glm::length(b.velocity()), 0.5f) << "lies still";
    EXPECT_LT(other->world_position().y, 0.5f) << "down on the ground";
  } else {
    EXPECT_FALSE(journal.of("contact", "jeep").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, VehicleSolidWorld,
                         ::testing::Values(HitCase{"ambulance_at_150", HitCase::ambulance, 150.0f},
                                           HitCase{"ambulance", HitCase::ambulance, 200.0f},
                                           HitCase{"tree", HitCase::tree, 200.0f},
                                           HitCase{"fence", HitCase::fence, 200.0f}),
                         [](const ::testing::TestParamInfo<HitCase>& p) { return std::string(p.param.name); });

}  // namespace

namespace {

// A train car as the seventh level's: a kinematic body a script moves, which pushes the
// jeep standing on its track aside and never passes through it.
TEST_F(VehicleSolidWorldTrain, ATrainCarPushesTheJeepOffItsTrack) {
  tb::VehicleController* v = nullptr;
  tb::SceneObject* car = nullptr;
  const Vec3 size(2.8f, 3.4f, 6.6f);
  scene([&](tb::Scene& s) {
    v = &jeep(s, "jeep", 0.3f);
    v->object().set_local_rotation(tb::quat_from_euler_degrees({0.0f, 90.0f, 0.0f}));  // across the rails
    car = &s.add_object("trainleft_1");
    car->set_local_position(Vec3(0.0f, 0.0f, -12.0f));
    auto& b = car->add<tb::PhysicsBody>();
    author(b, "mass", 20000.0f);
    author(b, "kinematic", true);
    auto& c = car->add<tb::Collider>();
    author(c, "size", size);
    author(c, "center", Vec3(0.0f, 0.5f * size.y, 0.0f));
  });
  seconds(1.0);
  const Vec3 start = v->object().world_position();
  // 10 m/s along the rails, through where the jeep stands.
  for (int i = 0; i < 3 * test::steps_per_second; ++i) {
    car->set_world_position(car->world_position() + Vec3(0.0f, 0.0f, 10.0f * static_cast<float>(test::step)));
    frames(1, test::step);
    ASSERT_FALSE(inside(*car, size, v->object().world_position() + Vec3(0.0f, 1.0f, 0.0f))) << "step " << i;
  }
  EXPECT_GT(v->object().world_position().z, start.z + 10.0f) << "pushed ahead of the car";
  EXPECT_GT(v->object().world_position().z, car->world_position().z) << "never through it";
}

}  // namespace
