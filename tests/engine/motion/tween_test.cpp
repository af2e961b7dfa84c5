// Tweens: the eased course of a move, when it ends, what replaces it, which way
// rotations turn, and what ends with a scene.
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/motion/motion_fixture.h"

namespace {

using motion_test::angle_between;
using motion_test::Hook;
using tb::Vec3;

// The pointers are filled in by build() or by a test's own scene() call and point into that scene,
// so they must be set again after another scene is loaded.
struct MotionTween : motion_test::MotionFixture {
  // One object per property under test, all at the scene root, plus a rect.
  void build() {
    scene([&](tb::Scene& s) {
      box = &s.add_object("box");
      rect = &s.add_object("knob").add<tb::UiRect>();
    });
    frames(1);
  }
  tb::Tweens& tweens() { return *tb::Tweens::of(world); }
  tb::SceneObject* box = nullptr;
  tb::UiRect* rect = nullptr;
};

// Ease-out quad is 1 - (1 - t)²: at t = 0.25 that is 1 - 0.5625 = 0.4375. The last two rows hold
// the clamp, since times before the start give 0 and times past the end give 1.
TEST(MotionTweenEaseOutQuad, ValuesAtFractionsOfTheDuration) {
  const struct {
    double t, eased;
  } cases[] = {{0.0, 0.0}, {0.25, 0.4375}, {0.5, 0.75}, {0.75, 0.9375}, {1.0, 1.0}, {-0.5, 0.0}, {1.5, 1.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(tb::ease_out_quad(c.t), c.eased) << "t = " << c.t;
}

TEST_F(MotionTween, EachPropertyFollowsTheEasingFrameByFrame) {
  build();
  struct Case {
    const char* name;
    // Each case reduces its property to one number, so a single loop can check vectors, rotations
    // and rect coordinates alike.
    std::function<void(float to)> start;
    std::function<float()> read;
    float from, to;
  };
  const std::vector<Case> cases = {
      {"position",
       [&](float to) {
         tb::tween_local_position(*box, {to, 0, 0}, 1.0);
       },
       [&] { return box->local_position().x; }, 2.0f, 10.0f},
      {"scale",
       [&](float to) {
         tb::tween_local_scale(*box, {1, to, 1}, 1.0);
       },
       [&] { return box->local_scale().y; }, 1.0f, 1.3f},
      {"rotation",
       [&](float to) {
         tb::tween_local_rotation(*box, {0, to, 0}, 1.0);
       },
       [&] { return tb::euler_degrees_from_quat(box->local_rotation()).y; }, 0.0f, 80.0f},
      {"anchored_x", [&](float to) { tb::tween_anchored_x(*rect, to, 1.0); },
       [&] { return rect->anchored_position().x; }, 40.0f, -40.0f},
      {"anchored_y", [&](float to) { tb::tween_anchored_y(*rect, to, 1.0); },
       [&] { return rect->anchored_position().y; }, 0.0f, -606.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every property goes back to its case's "from" value, because the cases share one box and one
    // rect and each leaves its target behind.
    box->set_local_position({2, 0, 0});
    box->set_local_scale({1, 1, 1});
    box->set_local_rotation(tb::Quat(1, 0, 0, 0));
    rect->set_anchored_position({40, 0});
    c.start(c.to);
    EXPECT_FLOAT_EQ(c.read(), c.from) << "a tween moves nothing before its first frame";
    // Four frames of a quarter of the duration: the eased fractions of the table above.
    for (const double eased : {0.4375, 0.75, 0.9375, 1.0}) {
      // The position case goes from 2 to 10, so its four frames should read 5.5, 8, 9.5 and 10.
      frames(1, 0.25);
      EXPECT_NEAR(c.read(), c.from + (c.to - c.from) * static_cast<float>(eased), 1e-3f) << "eased " << eased;
    }
    // Exact equality, even for the rotation read back through a quaternion: a final value that is
    // merely close fails here.
    EXPECT_EQ(c.read(), c.to) << "the last frame lands on the target exactly";
  }
}

TEST_F(MotionTween, DurationZeroOrLessSetsTheTargetAtOnceAndStopsTheRunningTween) {
  build();
  // The level selection: a button growing to 1.3 snaps back to 1 when another is tapped.
  for (const double d : {0.0, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
    // NaN fails every ordered comparison, so a plain "duration <= 0" test would let it through as
    // a running tween.
    SCOPED_TRACE(d);
    box->set_local_scale({1, 1, 1});
    tb::tween_local_scale(*box, {1.3f, 1.3f, 1.3f}, 0.5);
    frames(3);
    tb::tween_local_scale(*box, {1, 1, 1}, d);
    EXPECT_EQ(box->local_scale(), Vec3(1.0f)) << "inside the call, before any frame";
    // Were the growing tween still alive, it would pull the scale away from 1 during these frames.
    frames(40);
    EXPECT_EQ(box->local_scale(), Vec3(1.0f));
    EXPECT_FALSE(tweens().running(*box, tb::TweenProperty::scale));
  }
}

TEST_F(MotionTween, ANewTweenOfThePropertyReplacesTheOldFromTheCurrentValue) {
  build();
  tb::tween_local_position(*box, {10, 0, 0}, 1.0);
  tb::tween_local_scale(*box, {2, 2, 2}, 1.0);
  frames(2, 0.25);
  ASSERT_FLOAT_EQ(box->local_position().x, 7.5f);
  // Halfway through its second the first tween stands at 10 * 0.75 = 7.5, and the replacement has
  // to start from there.
  tb::tween_local_position(*box, {0, 0, 0}, 1.0);
  frames(1, 0.25);
  EXPECT_FLOAT_EQ(box->local_position().x, 7.5f - 7.5f * 0.4375f) << "from where it stood, not from 0 or 10";
  // The scale tween has now had 1.25 s and is done. The new position tween has had 0.75 s and is
  // still 7.5 * 0.0625 = 0.47 short of 0; on the old tween's clock it would have ended already.
  frames(2, 0.25);
  EXPECT_EQ(box->local_scale(), Vec3(2.0f)) << "the scale tween ran on, on its own clock";
  EXPECT_GT(box->local_position().x, 0.0f) << "the new position tween has its full second";
  frames(1, 0.25);
  EXPECT_EQ(box->local_position(), Vec3(0.0f));
}

TEST_F(MotionTween, RotationsTurnTheShortWayOnEachAxis) {
  build();
  struct Case {
    const char* name;
    Vec3 from, to;
    float turn;  // degrees of the short way
  };
  // Angles outside 0 to 360 count by where they point: 359.792 and 360.454 are only -0.208 and
  // 0.454 degrees from zero.
  const std::vector<Case> cases = {
      {"350 to 10 passes through 0", {0, 350, 0}, {0, 10, 0}, 20.0f},
      {"10 to 350 turns back through 0", {0, 10, 0}, {0, 350, 0}, 20.0f},
      {"270 to 0 turns on through 360", {0, 0, 270}, {0, 0, 0}, 90.0f},
      {"a full turn more is no turn", {0, 90, 0}, {0, 450, 0}, 0.0f},
      {"angles past 360 on two axes", {0, 90, 0}, {359.792f, 94.707f, 360.454f}, 4.73f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tb::Quat from = tb::quat_from_euler_degrees(c.from);
    const tb::Quat to = tb::quat_from_euler_degrees(c.to);
    // Guards the table, so that a wrong "turn" value is not mistaken for a fault in the tween.
    ASSERT_NEAR(angle_between(from, to), c.turn, 0.05f) << "the case itself";
    box->set_local_rotation(from);
    tb::tween_local_rotation(*box, c.to, 1.0);
    for (int i = 0; i < 10; ++i) {
      frames(1, 0.1);
      // From 350 to 10 the two angles add up to 20 all along the short arc. The long way round
      // would pass 180, where they add up to 170 + 170 = 340. With a turn of 0 the box may not
      // move at all.
      const tb::Quat q = box->local_rotation();
      // On the short arc every rotation lies between the two ends.
      EXPECT_NEAR(angle_between(q, from) + angle_between(q, to), c.turn, 0.1f) << "frame " << i;
    }
    EXPECT_LT(angle_between(box->local_rotation(), to), 0.05f);
  }
}

TEST(MotionTweenTiming, AnAnchoredMoveEndsOnTheFrameItsDurationIsReached) {
  // The level start moves the win panel's restart button to anchored Y -440 over
  // 0.1 s while the panel is hidden.
  struct Case {
    const char* name;
    std::vector<double> frame_times;  // repeated cyclically
    int end_frame;
  };
  // The frame in which the tween starts counts in full, so one frame of 0.1 s ends it. The uneven
  // times add up to 0.03, 0.08 and 0.11 s, which reaches 0.1 s on the third frame.
  const std::vector<Case> cases = {
      {"60 fps", {1.0 / 60}, 6},       {"30 fps", {1.0 / 30}, 3},          {"one frame of 0.1 s", {0.1}, 1},
      {"frames of 0.07 s", {0.07}, 2}, {"uneven frames", {0.03, 0.05}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tb::World w;
    tb::register_motion(w.registry());
    tb::install_motion(w);
    auto s = w.make_scene("SampleScene");
    tb::SceneObject& panel = s->add_object("winPanel", nullptr, false);
    tb::UiRect& restart = s->add_object("restart", &panel).add<tb::UiRect>();
    restart.set_anchored_position({120, -300});
    // The script sits on a root object outside the hidden panel, so it still runs; the tween
    // starts inside the first run_frame, not before it.
    s->add_object("controller").add<Hook>().start = [&] { tb::tween_anchored_y(restart, -440.0f, 0.1); };
    s->finish_binding();
    w.activate(std::move(s));
    for (int frame = 1; frame <= c.end_frame; ++frame) {
      w.run_frame(c.frame_times[static_cast<std::size_t>(frame - 1) % c.frame_times.size()]);
      const float y = restart.anchored_position().y;
      if (frame < c.end_frame) {
        // Strict on both sides: the button has already moved in the first frame and has not
        // arrived early in any frame before the last.
        EXPECT_LT(y, -300.0f) << "frame " << frame;
        EXPECT_GT(y, -440.0f) << "frame " << frame;
      } else {
        EXPECT_EQ(y, -440.0f) << "frame " << frame;
      }
    }
    // Tweening Y must leave the other anchored coordinate as it was.
    EXPECT_EQ(restart.anchored_position().x, 120.0f);
    EXPECT_FALSE(panel.shown());
  }
}

TEST_F(MotionTween, AKnobTweenRestartedEveryFrameSlidesToItsTarget) {
  // The main menu restarts its 0.5 s knob tween every frame from the current value:
  // each start must still move the knob in its own frame.
  scene([&](tb::Scene& s) {
    rect = &s.add_object("img2").add<tb::UiRect>();
    rect->set_anchored_position({40, 0});
    // Each start replaces the tween of the frame before, so no tween lives longer than one frame.
    // At 60 frames a second, for example, each would cover 1 - (29/30)², about 6.6 %, of the
    // distance left.
    s.add_object("menu").add<Hook>().frame = [&] { tb::tween_anchored_x(*rect, -40.0f, 0.5); };
  });
  float last = 40.0f;
  for (int i = 0; i < 180; ++i) {
    frames(1);
    const float x = rect->anchored_position().x;
    // A start that waited for the next frame to move would be replaced first, and the knob would
    // stand still for good.
    ASSERT_LT(x, last) << "frame " << i;
    ASSERT_GE(x, -40.0f) << "frame " << i;
    last = x;
  }
  EXPECT_NEAR(last, -40.0f, 0.01f);
}

TEST_F(MotionTween, AKeptObjectsTweenCarriesOverALoadAndTheOldScenesEnd) {
  tb::SceneObject* keeper = nullptr;
  scene([&](tb::Scene& s) {
    keeper = &s.add_object("adsHost");
    box = &s.add_object("trainleft_1");
  });
  // Has to come before the second scene() call, which ends the scene that both objects were made
  // in.
  keeper->keep_across_loads();
  tb::tween_local_position(*keeper, {10, 0, 0}, 1.0);
  tb::tween_local_position(*box, {10, 0, 0}, 1.0);
  frames(2, 0.25);
  tb::SceneObject* newcomer = nullptr;
  // Same name as the old box on purpose. From here on "box" points to an object of the ended scene
  // and must not be used.
  scene([&](tb::Scene& s) { newcomer = &s.add_object("trainleft_1"); }, "SampleScene");
  // The new scene's object may reuse the old one's place; the old tween must not reach it.
  frames(2, 0.25);
  // Half a second before the load and half after make up the full duration, so the load neither
  // restarted nor paused this tween.
  EXPECT_EQ(keeper->local_position(), Vec3(10, 0, 0));
  EXPECT_EQ(newcomer->local_position(), Vec3(0.0f));
  EXPECT_FALSE(tweens().running(*newcomer, tb::TweenProperty::position));
}

TEST_F(MotionTween, EveryStartIsJournaledWithItsTarget) {
  build();
  // The coordinates are multiples of 1/8, which a float holds exactly, so they equal the parsed
  // JSON numbers without a tolerance.
  tb::tween_local_position(*box, {-369.125f, -7.75f, -244}, 0.8);
  tb::tween_local_rotation(*box, {3.5f, 20.625f, 0}, 3.0);
  tb::tween_local_scale(*box, {1.25f, 1.25f, 1.25f}, 0.5);
  tb::tween_local_scale(*box, {1.25f, 1.25f, 1.25f}, 0.5);  // a repeat is a new start
  tb::tween_anchored_x(*rect, -40.0f, 0.5);
  // A zero duration sets the value at once, yet it is journaled like any other start.
  tb::tween_anchored_y(*rect, -606.0f, 0.0);
  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"obj": "box", "prop": "position", "to": [-369.125, -7.75, -244], "duration": 0.8},
    {"obj": "box", "prop": "rotation", "to": [3.5, 20.625, 0], "duration": 3},
    {"obj": "box", "prop": "scale", "to": [1.25, 1.25, 1.25], "duration": 0.5},
    {"obj": "box", "prop": "scale", "to": [1.25, 1.25, 1.25], "duration": 0.5},
    {"obj": "knob", "prop": "anchored_x", "to": -40, "duration": 0.5},
    {"obj": "knob", "prop": "anchored_y", "to": -606, "duration": 0}
  ])");
  nlohmann::json got = nlohmann::json::array();
  for (nlohmann::json e : journal.of("tween")) {
    // These fields belong to the journal line rather than to the tween; "e" is a copy, so the
    // journal itself keeps them.
    for (const char* k : {"frame", "t", "scene", "ev"}) e.erase(k);
    got.push_back(e);
  }
  // Comparing whole arrays also fixes the order and the number of entries, so an extra or missing
  // start fails.
  EXPECT_EQ(got, expected);
}

}  // namespace
