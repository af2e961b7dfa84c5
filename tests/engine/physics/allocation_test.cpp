// A physics step allocates nothing, whatever is loaded: 500 zones loaded, 20 of them
// live, a jeep driving through those, entering and leaving as it goes.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/physics/physics_fixture.h"

namespace {

// Counted only while a test asks; the rest of the program allocates as usual.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t n) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n == 0 ? 1 : n);
}

void* allocate_or_throw(std::size_t n) {
  if (void* p = allocate(n)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Every unaligned form, so that each allocation and its release meet in malloc/free
// (the library's temporary buffers use the nothrow ones). Aligned forms stay the
// library's own, paired among themselves.
void* operator new(std::size_t n) { return allocate_or_throw(n); }
void* operator new[](std::size_t n) { return allocate_or_throw(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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
    jeep->add<tb::PhysicsBody>();
    physics_test::add_box(*jeep, {1, 1, 1});
    jeep->add<QuietZone>();
  });
  world.journal().attach(nullptr);  // the journal off: its sink is the test's, not the game's
  jeep->find<tb::PhysicsBody>()->set_velocity({10, 0, 0});
  steps(2);  // scripts started

  tb::PhysicsSystem& physics = tb::physics_of(world);
  allocations = 0;
  counting = true;
  for (int i = 0; i < 320; ++i) physics.physics_step(physics_test::step);  // 64 m: past every live zone
  counting = false;

  EXPECT_EQ(allocations.load(), 0);
  // The path under test ran: the jeep went into and out of the last live zone.
  EXPECT_TRUE(live.back()->entered);
  EXPECT_TRUE(live.back()->stayed);
  EXPECT_TRUE(live.back()->left);
}

}  // namespace
