// Timed sequences: when steps run, and what ends them.
#include "tests/support/world_fixture.h"

namespace {

// Runs one sequence of waits and records the frame each step ran in.
class Timer : public tb::Script {
 public:
  TB_COMPONENT(Timer)
  static void describe(tb::Describe<Timer>&) {}

  // The waits are taken by value because the coroutine keeps its own copy across suspensions; a
  // reference to the braced list a caller passes would dangle after the first wait. N waits record
  // N + 1 frames, the first before any waiting.
  tb::Sequence Waits(std::vector<double> waits) {
    steps.push_back(world().time().frame);
    for (double w : waits) {
      co_await wait(w);
      steps.push_back(world().time().frame);
    }
  }
  tb::Sequence HideSelfAfter(double t) {
    co_await wait(t);
    object().hide();
    after_hide = true;  // the rest of the step still runs
    // A hidden object's sequence ends at its next suspension, so even a wait of 0 never comes
    // back.
    co_await wait(0.0);
    never = true;
  }
  // Loops until something outside ends it. The count is written through a raw pointer, so it must
  // outlive every frame the sequence can still run in.
  tb::Sequence Counter(int* count) {
    for (;;) {
      co_await wait(0.5);
      ++*count;
    }
  }

  std::vector<std::uint64_t> steps;
  bool after_hide = false;
  bool never = false;
};

struct CoreSequence : test::WorldFixture {
  // Builds the scene on the first call only, so a test that needs its own tree can skip it. The
  // world is in frame 1 when it returns.
  Timer& timer() {
    if (timer_ == nullptr) {
      scene([&](tb::Scene& s) { timer_ = &s.add_object("timer").add<Timer>(); });
      frames(1);  // frame 1: started
    }
    return *timer_;
  }
  // Points into the active scene, so it must not be used once another scene has replaced that one.
  Timer* timer_ = nullptr;
};

// No frame runs after the start, so the recorded 1 shows that the body runs up to its first wait
// inside the call.
TEST_F(CoreSequence, FirstStepRunsInsideStart) {
  Timer& t = timer();
  t.start(t.Waits({1.0}));
  EXPECT_EQ(t.steps, (std::vector<std::uint64_t>{1}));
}

struct TimingCase {
  const char* name;
  std::vector<double> frame_times;  // repeated cyclically
  std::vector<double> waits;
  std::vector<std::uint64_t> frames;  // frames in which each step ran
};

TEST_F(CoreSequence, AWaitEndsOnTheFirstFrameAtOrAfterItsTime) {
  const std::vector<TimingCase> cases = {
      // Started in frame 1 (t = 1/60); 2 s later is frame 121, not 122.
      {"60 fps, 2 s", {1.0 / 60}, {2.0}, {1, 121}},
      {"60 fps, chained", {1.0 / 60}, {0.5, 0.25, 1.0}, {1, 31, 46, 106}},
      {"wait 0 is the next frame", {1.0 / 60}, {0.0, 0.0}, {1, 2, 3}},
      {"a wait shorter than a frame", {0.1}, {0.01}, {1, 2}},
      // Frames of 0.3 and 0.1 s: t = 0.3, 0.4, 0.7, 0.8, 1.1, 1.2 ...
      {"uneven frames", {0.3, 0.1}, {0.35, 0.1, 0.4}, {1, 3, 4, 6}},
      {"30 fps, 1 s", {1.0 / 30}, {1.0}, {1, 31}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world starts its frame count and clock again, which the absolute frame numbers in
    // the table rely on.
    tb::World w;
    tb::register_engine_components(w.registry());
    auto s = w.make_scene("T");
    Timer& t = s->add_object("timer").add<Timer>();
    w.activate(std::move(s));
    w.run_frame(c.frame_times[0]);
    t.start(t.Waits(c.waits));
    // Frame time 0 was used for frame 1, so the cycle goes on from index 1. The cap turns a step
    // that never comes into a failed comparison instead of an endless loop.
    for (std::size_t i = 1; i < 400 && t.steps.size() < c.frames.size(); ++i) {
      w.run_frame(c.frame_times[i % c.frame_times.size()]);
    }
    EXPECT_EQ(t.steps, c.frames);
  }
}

TEST_F(CoreSequence, WaitsCountScaledTime) {
  Timer& t = timer();
  world.set_time_scale(0.5);
  t.start(t.Waits({1.0}));
  // At half scale 1 s takes 120 frames of 1/60 s, so 119 are one too few.
  frames(119);
  EXPECT_EQ(t.steps.size(), 1u);
  frames(1);
  EXPECT_EQ(t.steps.size(), 2u);
}

TEST_F(CoreSequence, HidingTheObjectOrAParentEndsThem) {
  tb::SceneObject* parent = nullptr;
  Timer* t = nullptr;
  scene([&](tb::Scene& s) {
    parent = &s.add_object("parent");
    t = &s.add_object("timer", parent).add<Timer>();
  });
  frames(1);
  int count = 0;
  t->start(t->Counter(&count));
  frames(30);
  EXPECT_EQ(count, 1);
  parent->hide();
  // No frame has run since the hide: the sequences end inside the call.
  EXPECT_EQ(world.sequences().alive(), 0u);
  parent->show();
  frames(120);
  EXPECT_EQ(count, 1);  // showing again does not bring it back
}

TEST_F(CoreSequence, UnloadingTheSceneEndsThemAndLeavesHandlesEmpty) {
  Timer& t = timer();
  int count = 0;
  t.start(t.Counter(&count));
  t.start(t.Waits({5.0}));
  tb::Ref<Timer> ref = t.self<Timer>();
  scene([](tb::Scene& s) { s.add_object("other"); }, "Other");
  EXPECT_EQ(world.sequences().alive(), 0u);
  EXPECT_FALSE(ref);
  // Two seconds would give a surviving counter four more steps.
  frames(120);
  EXPECT_EQ(count, 0);
}

TEST_F(CoreSequence, AStepThatHidesItsOwnObjectEndsSafely) {
  Timer& t = timer();
  t.start(t.HideSelfAfter(0.1));
  frames(10);
  EXPECT_TRUE(t.after_hide);
  EXPECT_FALSE(t.never);
  EXPECT_EQ(world.sequences().alive(), 0u);
}

TEST_F(CoreSequence, TwoStartsRunTwoIndependentCopiesInStartOrder) {
  Timer& t = timer();
  int a = 0;
  int b = 0;
  t.start(t.Counter(&a));
  // The first copy is due in frames 31 and 61, the second, started in frame 16, in frame 46. The
  // checks below fall in frames 32 and 47.
  frames(15);  // the second copy starts a quarter of a second later
  t.start(t.Counter(&b));
  frames(16);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  frames(15);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(world.sequences().alive(), 2u);
}

TEST_F(CoreSequence, AHiddenScriptStartsNothing) {
  Timer& t = timer();
  t.object().hide();
  int count = 0;
  t.start(t.Counter(&count));
  EXPECT_EQ(world.sequences().alive(), 0u);
}

}  // namespace
