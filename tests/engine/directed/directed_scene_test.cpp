// Directed scenes: keyframes and signals to the frame, restarts, the end, and
// signals that change their own scene.
#include "engine/directed/directed_scene.h"

#include "tests/engine/directed/stage.h"

namespace {

using test::Cue;
using test::Stage;
using Noted = Cue::Noted;

TEST(DirectedSceneTrack, SamplesStraightLinesAndHoldsBeyondTheEnds) {
  // A cut at 1 s (two keyframes share the time), and a full turn from 1 s to 3 s.
  const std::vector<tb::Keyframe> keys = {
      {0.0, {0, 0, 0}, {0, 0, 0}},
      {1.0, {10, 0, 0}, {0, 90, 0}},
      {1.0, {20, 0, 0}, {0, 0, 0}},
      {3.0, {20, 4, 0}, {0, 360, 0}},
  };
  struct Case {
    double t;
    tb::Vec3 position;
    tb::Vec3 rotation;
  };
  const Case cases[] = {
      {-1.0, {0, 0, 0}, {0, 0, 0}},            // before the first: the first
      {0.25, {2.5, 0, 0}, {0, 22.5, 0}},       // a quarter of the way
      {0.999, {9.99f, 0, 0}, {0, 89.91f, 0}},  // just before the cut
      {1.0, {20, 0, 0}, {0, 0, 0}},            // a shared time: the later keyframe
      {2.0, {20, 2, 0}, {0, 180, 0}},          // angles run as authored: half a turn
      {3.0, {20, 4, 0}, {0, 360, 0}},          // the last
      {9.0, {20, 4, 0}, {0, 360, 0}},          // after the last: the last
  };
  for (const Case& c : cases) {
    tb::Vec3 p;
    tb::Vec3 r;
    tb::sample_track(keys, c.t, p, r);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p[i], c.position[i], 1e-3f) << "t=" << c.t;
      EXPECT_NEAR(r[i], c.rotation[i], 1e-3f) << "t=" << c.t;
    }
  }
}

// A directed scene "Cut" with a child camera rig "Rig" on a track, and a Cue that
// its signals call. Signals: Note(n) at the times given.
struct CutScene {
  CutScene(Stage& stage, bool shown, double duration, const std::vector<std::pair<double, std::int32_t>>& notes) {
    stage.scene([&](tb::Scene& s) {
      cue_object = &s.add_object("Director");
      cue = &cue_object->add<Cue>();
      cut_object = &s.add_object("Cut", nullptr, shown);
      rig = &s.add_object("Rig", cut_object);
      cut = &cut_object->add<tb::DirectedScene>();
      cut->set_duration(duration);
      cut->add_track(rig->handle(), {{0.0, {0, 0, 0}, {0, 0, 0}}, {2.0, {20, 0, 0}, {0, 90, 0}}});
      for (const auto& [t, n] : notes) cut->add_signal(t, stage.call(*cue_object, "Cue.Note", n));
    });
  }
  tb::SceneObject* cue_object = nullptr;
  Cue* cue = nullptr;
  tb::SceneObject* cut_object = nullptr;
  tb::SceneObject* rig = nullptr;
  tb::DirectedScene* cut = nullptr;
};

// Counts from the frame it becomes live, as a timed sequence's wait does.
class Waiter : public tb::Script {
 public:
  TB_COMPONENT(Waiter)
  static void describe(tb::Describe<Waiter>&) {}
  void on_create() override { start(WaitOne()); }
  tb::Sequence WaitOne() {
    co_await wait(1.0);
    done_frame = world().time().frame;
  }
  std::uint64_t done_frame = 0;
};

TEST(DirectedScene, SignalsFireOnTheFirstFrameAtOrAfterTheirTime) {
  struct Case {
    const char* name;
    double time_scale;
    std::uint64_t shown_in_frame;  // 0: live from the scene load
    std::vector<Noted> expected;
    std::uint64_t end_frame;
  };
  // Signals at 0, 0.5, 1 (two, in authored order), 2 s; duration 3 s; 60 frames a second.
  const Case cases[] = {
      {"live from the load", 1.0, 0, {{0, 1}, {1, 30}, {2, 60}, {3, 60}, {4, 120}}, 180},
      {"shown between frames of frame 10", 1.0, 10, {{0, 10}, {1, 40}, {2, 70}, {3, 70}, {4, 130}}, 190},
      {"half time scale", 0.5, 0, {{0, 1}, {1, 60}, {2, 120}, {3, 120}, {4, 240}}, 360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage;
    stage.world.registry().add<Waiter>();
    stage.world.set_time_scale(c.time_scale);
    CutScene cs(stage, c.shown_in_frame == 0, 3.0, {{1.0, 2}, {0.0, 0}, {0.5, 1}, {2.0, 4}, {1.0, 3}});
    Waiter* waiter = nullptr;
    if (c.shown_in_frame == 0) {
      waiter = &cs.cut_object->add<Waiter>();
    } else {
      stage.to_frame(c.shown_in_frame - 1);
      stage.world.begin_frame(1.0 / 60.0);  // a tap's handler runs here
      cs.cut_object->show();
      waiter = &cs.cut_object->add<Waiter>();
      stage.world.finish_frame();
    }
    stage.to_frame(400);
    EXPECT_EQ(cs.cue->noted, c.expected);
    EXPECT_EQ(stage.frames_of("directed"), (std::vector<std::uint64_t>{c.shown_in_frame, c.end_frame}));
    // A wait of 1 s begun with the scene ends with the scene's 1 s signal.
    EXPECT_EQ(waiter->done_frame, c.expected[2].frame);
  }
}

TEST(DirectedScene, TracksFollowTheirKeyframesAndHoldTheEndPose) {
  Stage stage;
  // Keyframes run to 2 s (x 0 to 20), but the scene ends at 1.51 s, between frames.
  CutScene cs(stage, true, 1.51, {});
  EXPECT_EQ(cs.rig->local_position(), tb::Vec3(0, 0, 0));
  stage.to_frame(30);  // 0.5 s
  EXPECT_NEAR(cs.rig->local_position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(cs.rig->local_rotation(), tb::quat_from_euler_degrees({0, 22.5f, 0})), 1.0f, 1e-5f);
  stage.to_frame(90);
  EXPECT_TRUE(cs.cut->playing());
  stage.to_frame(91);  // 1.5167 s: the end, posed at the duration itself
  EXPECT_FALSE(cs.cut->playing());
  EXPECT_NEAR(cs.rig->local_position().x, 15.1f, 1e-3f);
  EXPECT_EQ(stage.journal.of("directed").back()["state"], "end");

  // Ended: it no longer drives its objects.
  cs.rig->set_local_position({99, 0, 0});
  stage.frames(60);
  EXPECT_EQ(cs.rig->local_position(), tb::Vec3(99, 0, 0));
}

TEST(DirectedScene, ShowingItAgainStartsOverFromZero) {
  Stage stage;
  CutScene cs(stage, true, 3.0, {{0.0, 0}, {2.0, 2}});
  stage.to_frame(90);
  cs.cut_object->hide();  // cut short at 1.5 s: the 2 s signal does not come
  EXPECT_NEAR(cs.rig->local_position().x, 15.0f, 1e-3f);
  stage.to_frame(200);
  stage.world.begin_frame(1.0 / 60.0);
  cs.cut_object->show();
  EXPECT_EQ(cs.rig->local_position(), tb::Vec3(0, 0, 0));  // back at its start at once
  stage.world.finish_frame();
  stage.to_frame(500);
  // Hidden after its end and shown again: a third play.
  cs.cut_object->hide();
  cs.cut_object->show();
  stage.to_frame(502);
  EXPECT_EQ(cs.cue->noted, (std::vector<Noted>{{0, 1}, {0, 201}, {2, 321}, {0, 501}}));
  std::vector<std::string> states;
  for (const auto& e : stage.journal.of("directed", "Cut")) states.push_back(e["state"]);
  EXPECT_EQ(states, (std::vector<std::string>{"play", "play", "end", "play"}));
}

TEST(DirectedScene, AScenePlaysOnlyWhileItsParentsAreShownToo) {
  Stage stage;
  tb::SceneObject* group = nullptr;
  tb::DirectedScene* cut = nullptr;
  stage.scene([&](tb::Scene& s) {
    group = &s.add_object("Level6", nullptr, false);
    tb::SceneObject& o = s.add_object("cutscene6_2", group);
    cut = &o.add<tb::DirectedScene>();
    cut->set_duration(1.0);
  });
  stage.frames(10);
  EXPECT_FALSE(cut->playing());
  EXPECT_TRUE(stage.journal.of("directed").empty());
  group->show();
  EXPECT_TRUE(cut->playing());
  group->hide();
  EXPECT_FALSE(cut->playing());
}

TEST(DirectedScene, ASignalThatHidesOrRestartsItsSceneEndsThatPlay) {
  std::vector<std::uint64_t> every_frame;
  for (std::uint64_t f = 0; f <= 100; ++f) every_frame.push_back(f);
  struct Case {
    const char* handler;
    double time;
    std::vector<std::uint64_t> plays;  // frames of "play" events
    bool playing_after;
  };
  const Case cases[] = {
      {"Cue.Hide", 0.5, {0}, false},
      // Each restart counts from its own frame: 0.5 s later it restarts again.
      {"Cue.Restart", 0.5, {0, 30, 60, 90}, true},
      // Restarting at 0 s: once a frame, never again within the frame.
      {"Cue.Restart", 0.0, every_frame, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " at " + std::to_string(c.time));
    Stage stage;
    CutScene cs(stage, true, 1.0, {});
    cs.cue->target = cs.cut_object->handle();
    cs.cut->add_signal(c.time, stage.call(*cs.cue_object, c.handler));
    cs.cut->add_signal(c.time, stage.call(*cs.cue_object, "Cue.Note", 7));  // same time, later in the list
    stage.to_frame(100);
    EXPECT_TRUE(cs.cue->noted.empty());
    std::vector<std::uint64_t> plays;
    for (const auto& e : stage.journal.of("directed")) {
      EXPECT_EQ(e["state"], "play");
      plays.push_back(e["frame"].get<std::uint64_t>());
    }
    EXPECT_EQ(plays, c.plays);
    EXPECT_EQ(cs.cut->playing(), c.playing_after);
  }
}

TEST(DirectedScene, ASceneShownByASignalRunsItsTimeZeroSignalsInThatFrame) {
  Stage stage;
  tb::DirectedScene* second = nullptr;
  stage.scene([&](tb::Scene& s) {
    tb::SceneObject& director = s.add_object("Director");
    Cue& cue = director.add<Cue>();
    tb::SceneObject& first = s.add_object("First");
    tb::SceneObject& next = s.add_object("Second", nullptr, false);
    cue.target = next.handle();
    first.add<tb::DirectedScene>().add_signal(0.5, stage.call(director, "Cue.Show"));
    first.find<tb::DirectedScene>()->set_duration(2.0);
    second = &next.add<tb::DirectedScene>();
    second->set_duration(1.0);
    second->add_signal(0.0, stage.call(director, "Cue.Note", 1));
    second->add_signal(0.5, stage.call(director, "Cue.Note", 2));
  });
  stage.frames(100);
  const Cue* cue = stage.world.scene()->find_named("Director")->find<Cue>();
  EXPECT_EQ(cue->noted, (std::vector<Noted>{{1, 30}, {2, 60}}));
}

TEST(DirectedScene, UnloadingAPlayingSceneLeavesNothingRunning) {
  Stage stage;
  CutScene cs(stage, true, 3.0, {{1.0, 1}});
  stage.frames(30);
  stage.scene([](tb::Scene& s) { s.add_object("Empty"); }, "Next");
  // The old scene's objects are gone; the system must not touch them again.
  stage.frames(120);
  EXPECT_EQ(stage.frames_of("directed"), (std::vector<std::uint64_t>{0}));
  EXPECT_TRUE(stage.journal.of("call").empty());
}

}  // namespace
