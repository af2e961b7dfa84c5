// The order in which scripts get their moments, and who gets none.
#include "tests/support/world_fixture.h"

namespace {
namespace lifecycle_test {

using test::moments;
using test::Probe;
using Strings = std::vector<std::string>;

struct CoreLifecycle : test::WorldFixture {};

TEST_F(CoreLifecycle, CreatedThenStartedBeforeTheFirstFrameInAuthoringOrder) {
  scene([](tb::Scene& s) {
    auto& a = s.add_object("a");
    a.add<Probe>();
    s.add_object("b", &a).add<Probe>();
    s.add_object("c").add<Probe>();
  });
  EXPECT_EQ(moments(), (Strings{"a:create", "b:create", "c:create"}));
  moments().clear();
  frames(1, 0.02);  // exactly one physics step
  EXPECT_EQ(moments(),
            (Strings{"a:start", "b:start", "c:start", "a:step", "b:step", "c:step", "a:frame", "b:frame", "c:frame"}));
}

TEST_F(CoreLifecycle, PhysicsStepsFollowScaledTime) {
  scene([](tb::Scene& s) { s.add_object("a").add<Probe>(); });
  auto steps = [] { return std::count(moments().begin(), moments().end(), "a:step"); };
  frames(1, 0.01);  // half a step: none yet
  EXPECT_EQ(steps(), 0);
  frames(1, 0.01);
  EXPECT_EQ(steps(), 1);
  frames(1, 0.05);  // two and a half steps' worth
  EXPECT_EQ(steps(), 3);
  world.set_time_scale(0.0);
  frames(10, 0.05);
  EXPECT_EQ(steps(), 3);
}

TEST_F(CoreLifecycle, HiddenObjectsGetNothingAndAreCreatedWhenFirstShown) {
  tb::SceneObject* group = nullptr;
  scene([&](tb::Scene& s) {
    group = &s.add_object("group", nullptr, false);
    s.add_object("inner", group).add<Probe>();
    s.add_object("other").add<Probe>();
  });
  frames(3);
  EXPECT_EQ(std::count(moments().begin(), moments().end(), "inner:create"), 0);
  EXPECT_EQ(std::count_if(moments().begin(), moments().end(), [](auto& m) { return m.rfind("inner", 0) == 0; }), 0);

  moments().clear();
  group->show();  // a handler between frames
  EXPECT_EQ(moments(), (Strings{"inner:create"}));
  moments().clear();
  frames(1, 0.02);
  EXPECT_EQ(moments(), (Strings{"inner:start", "other:step", "inner:step", "other:frame", "inner:frame"}));

  moments().clear();
  group->hide();
  frames(2, 0.02);
  EXPECT_EQ(moments(), (Strings{"other:step", "other:frame", "other:step", "other:frame"}));
  moments().clear();
  group->show();
  frames(1, 0.02);
  // Created and started once only; back in the calls in its creation order.
  EXPECT_EQ(moments(), (Strings{"other:step", "inner:step", "other:frame", "inner:frame"}));
}

// Shows a sibling from its frame call, and hides another.
class Switcher : public tb::Script {
 public:
  TB_COMPONENT(Switcher)
  static void describe(tb::Describe<Switcher>&) {}
  void on_frame() override {
    if (done) return;
    done = true;
    to_show->show();
    to_hide->hide();
  }
  tb::ObjectHandle to_show;
  tb::ObjectHandle to_hide;
  bool done = false;
};

TEST_F(CoreLifecycle, ChangesDuringAFramePassTakeEffectAsTheyHappen) {
  scene([](tb::Scene& s) {
    auto& sw = s.add_object("switch").add<Switcher>();
    auto& late = s.add_object("late", nullptr, false);
    late.add<Probe>();
    auto& doomed = s.add_object("doomed");
    doomed.add<Probe>();
    sw.to_show = late.handle();
    sw.to_hide = doomed.handle();
  });
  frames(1, 0.005);
  // "doomed" is hidden before its turn and gets no frame call; "late" is created at
  // once but starts, like any new script, in the next frame.
  EXPECT_EQ(moments(), (Strings{"doomed:create", "doomed:start", "late:create"}));
  moments().clear();
  frames(1, 0.005);
  EXPECT_EQ(moments(), (Strings{"late:start", "late:frame"}));
}

TEST_F(CoreLifecycle, AScriptHiddenBeforeItsStartStartsWhenShownAgain) {
  tb::SceneObject* o = nullptr;
  scene([&](tb::Scene& s) {
    o = &s.add_object("a");
    o->add<Probe>();
  });
  o->hide();
  frames(2);
  EXPECT_EQ(moments(), (Strings{"a:create"}));
  o->show();
  frames(1, 0.005);
  EXPECT_EQ(moments(), (Strings{"a:create", "a:start", "a:frame"}));
}

TEST_F(CoreLifecycle, ASwitchedOffScriptGetsNoCallsButItsSequencesRunOn) {
  test::Probe* p = nullptr;
  scene([&](tb::Scene& s) { p = &s.add_object("a").add<Probe>(); });
  p->set_enabled(false);
  frames(2, 0.02);
  EXPECT_EQ(moments(), (Strings{"a:create"}));  // not even started
  p->set_enabled(true);
  frames(1, 0.02);
  EXPECT_EQ(moments(), (Strings{"a:create", "a:start", "a:step", "a:frame"}));
  moments().clear();
  p->set_enabled(false);
  p->object().hide();
  p->object().show();  // showing does not switch it back on
  frames(1, 0.02);
  EXPECT_TRUE(moments().empty());
  ASSERT_EQ(journal.of("script", "a").size(), 3u);
  EXPECT_EQ(journal.of("script", "a")[2]["enabled"], false);
}

}  // namespace lifecycle_test
}  // namespace
