// Weak handles and the scene-wide single instances built on them.
#include "tests/support/world_fixture.h"

namespace {

// Registers itself when the slot is empty or its holder is gone, as the game's
// level controller does.
class Hub : public tb::Script {
 public:
  TB_COMPONENT(Hub)
  static void describe(tb::Describe<Hub>&) {}
  static inline tb::Ref<Hub> instance;
  void on_create() override {
    if (!instance) instance = self<Hub>();
  }
};

struct CoreHandle : test::WorldFixture {
  ~CoreHandle() override { Hub::instance = {}; }
};

TEST_F(CoreHandle, ReadAsGoneOnceTheirSceneUnloads) {
  tb::ObjectHandle h;
  scene([&](tb::Scene& s) { h = s.add_object("a").handle(); });
  ASSERT_TRUE(h);
  EXPECT_EQ(h->name(), "a");
  // Slots are reused by the next scene's objects; the old handle must not see them.
  scene([](tb::Scene& s) {
    for (int i = 0; i < 10; ++i) s.add_object("b" + std::to_string(i));
  });
  EXPECT_FALSE(h);
  EXPECT_EQ(h.get(), nullptr);
}

TEST_F(CoreHandle, EachLoadRegistersItsOwnInstanceAndASecondOneIsIgnored) {
  Hub* first = nullptr;
  Hub* second = nullptr;
  scene([&](tb::Scene& s) {
    first = &s.add_object("hub").add<Hub>();
    second = &s.add_object("hub2").add<Hub>();
  });
  EXPECT_EQ(Hub::instance.get(), first);
  (void)second;

  Hub* reloaded = nullptr;
  scene([&](tb::Scene& s) { reloaded = &s.add_object("hub").add<Hub>(); });
  EXPECT_EQ(Hub::instance.get(), reloaded);
}

TEST_F(CoreHandle, KeptObjectsSurviveLoads) {
  tb::ObjectHandle host;
  tb::ObjectHandle child;
  scene([&](tb::Scene& s) {
    auto& h = s.add_object("host");
    child = s.add_object("child", &h).handle();
    h.add<test::Probe>();
    host = h.handle();
  });
  host->keep_across_loads();
  scene([](tb::Scene& s) { s.add_object("x"); }, "Next");
  ASSERT_TRUE(host);
  ASSERT_TRUE(child);
  EXPECT_TRUE(host->live());
  test::moments().clear();
  frames(1, 0.005);
  EXPECT_EQ(test::moments(), (std::vector<std::string>{"host:start", "host:frame"}));
}

}  // namespace
