// A physics step allocates nothing, whatever is loaded: 500 zones loaded, 20 of them
// live, a jeep driving through those, entering and leaving as it goes.
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/allocations.h"

namespace {

// Records the last step of each kind of call without allocating.
class QuietZone : public tb::Script {
 public:
  TB_COMPONENT(QuietZone)
  static void describe(tb::Describe<QuietZone>&) {}
  void on_zone_enter(tb::Collider&) override { entered = true; }
  void on_zone_stay(tb::Collider&) override { stayed = true; }
  void on_zone_exit(tb::Collider&) override { left = true; }
  bool entered = false;
  bool stayed = false;
  bool left = false;
};

struct PhysicsAllocation : physics_test::PhysicsFixture {};

TEST_F(PhysicsAllocation, StepsWithFiveHundredZonesLoadedAndTwentyLiveAllocateNothing) {
  tb::SceneObject* jeep = nullptr;
  std::vector<QuietZone*> live;
  scene([&](tb::Scene& s) {
    // Nine hidden level groups of zones, as the gameplay scene holds them...
    for (int level = 0; level < 10; ++level) {
      auto& group = s.add_object("level" + std::to_string(level), nullptr, level == 0);
      const int zones = level == 0 ? 20 : 480 / 9 + 1;
      for (int i = 0; i < zones; ++i) {
        auto& z = s.add_object("zone" + std::to_string(i), &group);
        z.set_local_position({2.05f + 3.0f * static_cast<float>(i), 0.5f, 0.0f});
        physics_test::add_box(z, {2, 2, 2}, true);
        auto& q = z.add<QuietZone>();
        if (level == 0) live.push_back(&q);
      }
    }
    jeep = &s.add_object("jeep");
    jeep->set_tag("Player");
    jeep->set_local_position({0, 0.5f, 0});
    auto& body = jeep->add<tb::PhysicsBody>();
    body.set_friction_scale(0.0f);  // slides like a vehicle on its wheels
    body.set_feels_hits(true);      // as the game's jeep: its hits are journaled
    physics_test::add_box(*jeep, {1, 1, 1});
    jeep->add<QuietZone>();
  });
  world.journal().attach(nullptr);  // the journal off: its sink is the test's, not the game's
  jeep->find<tb::PhysicsBody>()->set_velocity({10, 0, 0});
  steps(2);  // scripts started

  tb::PhysicsSystem& physics = tb::physics_of(world);
  long allocated = 0;
  {
    test::CountAllocations counter;
    for (int i = 0; i < 320; ++i) physics.physics_step(physics_test::step);  // 64 m: past every live zone
    allocated = counter.count();
  }
  EXPECT_EQ(allocated, 0);
  // The path under test ran: the jeep went into and out of the last live zone.
  EXPECT_TRUE(live.back()->entered);
  EXPECT_TRUE(live.back()->stayed);
  EXPECT_TRUE(live.back()->left);
}

}  // namespace
