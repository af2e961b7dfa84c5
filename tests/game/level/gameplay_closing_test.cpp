// Level completion on the real gameplay scene, with the closing scenes' actors,
// markers, cameras and effects staged in code: every level's closing scene to the
// frame at 60 fps, counted from the LevelComplete call.
#include <cmath>

#include "engine/motion/path_follower.h"
#include "engine/physics/body.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "tests/support/in_shot.h"
#include "tests/support/journal_since.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;
using game::LevelSlection;
using nlohmann::json;

struct LevelGameplayClosing : test::RealScenes {
  ~LevelGameplayClosing() override { LevelSlection::LevelNo = 0; }

  // Loads the gameplay scene for a level, stages what its closing scenes need (unless
  // the scene's own are wanted), runs the level start, then completes the level
  // between two frames.
  GamePlay& finish(std::int32_t level, bool staged = true) {
    LevelSlection::LevelNo = level;
    auto build = scenes->begin(world, scenes->index_of("SampleScene"));
    while (!build->step(100000)) {
    }
    std::unique_ptr<tb::Scene> s = build->take();
    EXPECT_TRUE(s) << build->error();
    gp = s->find_named("GameController")->find<GamePlay>();
    if (staged) stage(*s);
    world.activate(std::move(s));
    frames(1);
    // The scene's own cameras: its opening skipped, as the finish comes after it.
    if (!staged) {
      gp->SkipButton();
      frames(1);
    }
    // Ambient sounds and the ambulances' engines on, so switching them off shows.
    gp->rainSound->show();
    gp->windSounds->show();
    gp->ambulence1->find<tb::VehicleController>()->set_engine_running(true);
    gp->ambulence2->find<tb::VehicleController>()->set_engine_running(true);
    from = journal.lines.size();
    call_frame = static_cast<std::int64_t>(world.time().frame);
    gp->LevelComplete();
    return *gp;
  }

  void stage(tb::Scene& s) {
    tb::SceneObject& root = s.add_object("Stage");
    auto obj = [&](const char* name, bool shown) { return s.add_object(name, &root, shown).handle(); };
    float x = 0.0f;
    auto marker = [&](const char* name) {
      tb::SceneObject& o = s.add_object(name, &root);
      // Each marker gets its own place and heading: x grows by 40 and also serves as the yaw in
      // degrees. Targetpos2 stands at x 40 turned 40 degrees, dropPos at 80 turned 80, and so on
      // to targetPos10 at 240. A jeep put at the wrong marker therefore fails both the position
      // and the rotation check.
      x += 40.0f;
      o.set_local_position({x, 2.0f, -15.0f});
      o.set_local_rotation(tb::Quat(tb::Vec3(0.0f, glm::radians(x), 0.0f)));
      return o.handle();
    };
    // Characters and doors: a controller the scene authors off, on an object that
    // also walks a path, standing still.
    auto actor = [&](const char* name) {
      tb::SceneObject& o = s.add_object(name, &root);
      auto& anim = o.add<tb::AnimationController>();
      // Every actor declares the whole set, so a closing scene can set whichever parameter it uses
      // without the staging having to know which actor needs which.
      for (const char* p : {"walk", "jump", "doctor", "door", "man1", "man2"}) anim.declare(p);
      anim.set_enabled(false);
      o.add<tb::PathFollower>().set_enabled(false);
      // The controller fields hold the animation controller and not the object, so tests go
      // through object() to reach an actor's path follower or shown flag.
      return o.ref<tb::AnimationController>();
    };
    // The starting flags are the opposite of what a closing scene does: things it shows start
    // hidden, while alcohals2 and dropasseng, which it hides, start shown. Otherwise the change
    // could not be seen.
    gp->cam1 = obj("cam1", false);
    gp->cam2 = obj("cam2", false);
    gp->lastcam = obj("lastcam", false);
    gp->LevelUpEffect1 = obj("LevelUpEffect1", false);
    gp->LevelUpEffect2 = obj("LevelUpEffect2", false);
    gp->animatedMen1 = obj("animatedMen1", false);
    gp->alcohals2 = obj("alcohals2", true);
    gp->cutscene9_2 = obj("cutscene9_2", false);
    gp->dropasseng = obj("dropasseng", true);
    gp->Targetpos2 = marker("Targetpos2");
    gp->dropPos = marker("dropPos");
    gp->target7_end = marker("target7_end");
    gp->targetpos8 = marker("targetpos8");
    gp->targetPos9 = marker("targetPos9");
    gp->targetPos10 = marker("targetPos10");
    gp->man3 = actor("man3");
    gp->man4 = actor("man4");
    gp->dumper_last_1 = actor("dumper_last_1");
    gp->dumper_last_2 = actor("dumper_last_2");
    gp->last_3 = actor("last_3");
    gp->last_4 = actor("last_4");
    gp->last_5 = actor("last_5");
    gp->last7_1 = actor("last7_1");
    gp->last7_2 = actor("last7_2");
    gp->last7_3 = actor("last7_3");
    gp->last7_4 = actor("last7_4");
    gp->doctor_last_1 = actor("doctor_last_1");
    gp->doctor_last_2 = actor("doctor_last_2");
    gp->doctor_last_3 = actor("doctor_last_3");
    gp->mechanic = actor("mechanic");
    gp->leftdoor = actor("leftdoor");
    gp->rightDoor = actor("rightDoor");
    gp->FRdoor = actor("FRdoor");
  }

  // "ev:obj" (anim: "anim:obj:param=value", ad: "ad:op", clip: "clip:name") of every
  // event since the call, with its frame counted from the call.
  test::TimedEvents since() const {
    // The lambda names one journal line; events_since applies it from the mark on and pairs each
    // name with its frame offset.
    return test::events_since(journal, from, call_frame, [](const json& l) {
      const std::string ev = l["ev"];
      std::string what = ev;
      if (ev == "ad") {
        what += ":" + l["op"].get<std::string>();
      } else if (ev == "clip") {
        what += ":" + l["clip"].get<std::string>();
      } else if (l.contains("obj")) {
        what += ":" + l["obj"].get<std::string>();
        // For example, man3 getting man1 set to 1 becomes "anim:man3:man1=1". The value is read as
        // an int, so expectations are written with whole numbers.
        if (ev == "anim") what += ":" + l["param"].get<std::string>() + "=" + std::to_string(l["value"].get<int>());
        if (ev == "engine") what += l["running"].get<bool>() ? "=on" : "=off";
        // Events without a branch here, such as show, hide, drag or path_speed, keep the plain
        // "ev:obj" form.
        if (ev == "animator" || ev == "path") what += l["enabled"].get<bool>() ? "=on" : "=off";
      }
      return what;
    });
  }
  // Frames (from the call) of every such event.
  std::vector<std::int64_t> frames_of(std::string_view what) const { return test::frames_of(since(), what); }
  // Gives -1 when no such event was logged, which is how tests assert that something did not
  // happen.
  std::int64_t first(std::string_view what) const { return test::first_frame(since(), what); }
  // The listed events in the order they happened.
  std::vector<std::string> order_of(const std::vector<std::string>& wanted) const {
    return test::in_order(since(), wanted);
  }
  // Runs frames until the call is `frame` frames ago.
  void to_frame(std::int64_t frame) {
    while (static_cast<std::int64_t>(world.time().frame) - call_frame < frame) frames(1);
  }

  // Points into the active scene, which owns the controller; the next load replaces it.
  GamePlay* gp = nullptr;
  // Index of the first journal line that counts as after the call.
  std::size_t from = 0;
  // World frame at the call, subtracted from absolute frames to get offsets.
  std::int64_t call_frame = 0;
};

using Frames = std::vector<std::int64_t>;

// One level's expected closing. Frames are offsets from the call at 60 fps, so a win of 540 is 9
// s.
struct LevelCase {
  std::int32_t level;
  std::int64_t win;     // frame the win panel shows
  std::int64_t clip;    // frame of the level-complete clip
  const char* cut_to;   // shown at the 2 s cut
  const char* effect;   // celebration effect, nullptr for none
  const char* ambient;  // sound hidden inside the call, nullptr for none
  const char* marker;   // where the jeep is put at 2 s, nullptr for nowhere
  // Engine state once the win panel has been up for 400 frames, not right after the call, when it
  // is off for each level.
  bool engine_left_on;
  // The jeep body's drag at that same late moment.
  float drag;
};

// GoogleTest finds this by argument-dependent lookup and prints the level index for a failing case
// instead of the struct's raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level index " << c.level; }

struct LevelGameplayClosingEvery : LevelGameplayClosing, ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelGameplayClosingEvery, RunsItsSceneAndEndsOnTheWinPanelAtItsTime) {
  const LevelCase c = GetParam();
  GamePlay& g = finish(c.level);
  tb::VehicleController* car = g.Player->find<tb::VehicleController>();
  tb::PhysicsBody* body = g.Player->find<tb::PhysicsBody>();
  EXPECT_FALSE(car->engine_running());
  EXPECT_FALSE(g.DriveControls->shown());
  // The ambient step runs inside the call, before the drag is set.
  if (c.ambient != nullptr) {
    EXPECT_EQ(first(std::string("hide:") + c.ambient), 0);
    EXPECT_EQ(order_of({std::string("hide:") + c.ambient, "drag:Player"}),
              (std::vector<std::string>{std::string("hide:") + c.ambient, "drag:Player"}));
  }
  for (const char* sound : {"windSounds", "rainSound"}) {
    if (c.ambient == nullptr || std::string_view(sound) != c.ambient) {
      EXPECT_EQ(first(std::string("hide:") + sound), -1) << sound;
    }
  }

  to_frame(120);
  EXPECT_EQ(frames_of("show:fadder"), Frames{60});
  EXPECT_EQ(frames_of("hide:DriveCam"), Frames{120});
  EXPECT_EQ(frames_of(std::string("show:") + c.cut_to), Frames{120});
  if (c.marker != nullptr) {
    const tb::SceneObject& m = *world.scene()->find_path(std::string("Stage/") + c.marker);
    EXPECT_LT(glm::distance(g.Player->world_position(), m.world_position()), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(g.Player->world_rotation(), m.world_rotation())), 0.9999f);
  }

  to_frame(c.win + 400);
  EXPECT_EQ(frames_of("hide:fadder"), Frames{c.level == 0 ? 240 : 180});
  // One clip per completion, with its effect.
  EXPECT_EQ(frames_of("clip:level_complete"), Frames{c.clip});
  for (const char* effect : {"LevelUpEffect1", "LevelUpEffect2"}) {
    const bool expected = c.effect != nullptr && std::string_view(effect) == c.effect;
    EXPECT_EQ(frames_of(std::string("show:") + effect), expected ? Frames{c.clip} : Frames{}) << effect;
  }
  // The ad break: the panel for exactly 2 s, the requests, then the win panel.
  EXPECT_EQ(frames_of("show:Adspanel"), Frames{c.win - 120});
  EXPECT_EQ(frames_of("hide:Adspanel"), Frames{c.win});
  EXPECT_EQ(frames_of("show:winPanel"), Frames{c.win});
  EXPECT_EQ(frames_of("ad:interstitial"), Frames{c.win});
  std::vector<std::string> ad_order{"ad:interstitial", "ad:rect_show", "show:winPanel"};
  if (c.level >= 5) ad_order.push_back("hide:dropasseng");
  EXPECT_EQ(order_of({"ad:interstitial", "ad:rect_show", "show:winPanel", "hide:dropasseng"}), ad_order);
  EXPECT_EQ(g.dropasseng->shown(), c.level < 5);

  EXPECT_EQ(car->engine_running(), c.engine_left_on);
  EXPECT_FLOAT_EQ(body->drag(), c.drag);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelGameplayClosingEvery,
    ::testing::Values(LevelCase{0, 540, 120, "cam1", "LevelUpEffect1", nullptr, "Targetpos2", false, 4.0f},
                      LevelCase{1, 480, 180, "cam2", "LevelUpEffect2", nullptr, nullptr, false, 4.0f},
                      LevelCase{2, 480, 180, "cam2", "LevelUpEffect2", "windSounds", nullptr, false, 4.0f},
                      LevelCase{3, 480, 180, "lastcam", "LevelUpEffect2", "rainSound", nullptr, false, 4.0f},
                      LevelCase{4, 480, 180, "cam2", "LevelUpEffect2", "windSounds", nullptr, false, 4.0f},
                      LevelCase{5, 1200, 900, "cam2", "LevelUpEffect2", "windSounds", "dropPos", false, 4.0f},
                      LevelCase{6, 1140, 840, "cam2", "LevelUpEffect2", "windSounds", "target7_end", false, 4.0f},
                      LevelCase{7, 840, 600, "cam2", "LevelUpEffect2", "windSounds", "targetpos8", false, 100.0f},
                      LevelCase{8, 906, 780, "cutscene9_2", nullptr, nullptr, "targetPos9", true, 4.0f},
                      LevelCase{9, 780, 540, "cam2", "LevelUpEffect2", nullptr, "targetPos10", false, 4.0f}));

TEST_F(LevelGameplayClosing, AnIndexOutsideTheLevelsStopsTheJeepAndRunsNoScene) {
  for (const std::int32_t index : {10, -1}) {
    SCOPED_TRACE(index);
    GamePlay* g = nullptr;
    // The level start needs a real level; the index goes bad before the finish.
    LevelSlection::LevelNo = 3;
    {
      auto build = scenes->begin(world, scenes->index_of("SampleScene"));
      while (!build->step(100000)) {
      }
      std::unique_ptr<tb::Scene> s = build->take();
      g = gp = s->find_named("GameController")->find<GamePlay>();
      stage(*s);
      world.activate(std::move(s));
    }
    frames(1);
    g->EngineSatrtButton();
    LevelSlection::LevelNo = index;
    from = journal.lines.size();
    call_frame = static_cast<std::int64_t>(world.time().frame);
    g->LevelComplete();
    to_frame(1300);
    EXPECT_FALSE(g->Player->find<tb::VehicleController>()->engine_running());
    EXPECT_FLOAT_EQ(g->Player->find<tb::PhysicsBody>()->drag(), 4.0f);
    EXPECT_FALSE(g->DriveControls->shown());
    EXPECT_FALSE(g->winPanel->shown());
    EXPECT_EQ(first("show:fadder"), -1);
    EXPECT_EQ(first("clip:level_complete"), -1);
    EXPECT_EQ(first("ad:interstitial"), -1);
  }
}

TEST_F(LevelGameplayClosing, TheFirstLevelsPassengersGetOutAndAreGoneSixSecondsAfterTheWinPanel) {
  GamePlay& g = finish(0);
  to_frame(120);
  EXPECT_FALSE(g.sitMen->shown());
  EXPECT_TRUE(g.animatedMen1->shown());
  EXPECT_EQ(frames_of("anim:man3:man1=1"), Frames{120});
  EXPECT_EQ(frames_of("anim:man4:man2=1"), Frames{120});
  to_frame(899);
  EXPECT_TRUE(g.man3->object().shown());
  to_frame(900);
  EXPECT_FALSE(g.man3->object().shown());
  EXPECT_FALSE(g.man4->object().shown());
}

// Frames at which the door clips play; an empty list means that the clip must not play at all.
struct DoorCase {
  std::int32_t level;
  Frames opens;
  Frames closes;
};

TEST_F(LevelGameplayClosing, DoorSoundsFollowTheDoorsOfEachScene) {
  for (const DoorCase& c :
       {DoorCase{5, {300, 330}, {540, 840}}, DoorCase{6, {240, 270}, {480, 780}}, DoorCase{7, {240}, {450}},
        DoorCase{8, {}, {}}, DoorCase{9, {180}, {390}}, DoorCase{2, {}, {}}}) {
    SCOPED_TRACE(c.level);
    finish(c.level);
    to_frame(1300);
    EXPECT_EQ(frames_of("clip:door_open"), c.opens);
    EXPECT_EQ(frames_of("clip:door_close"), c.closes);
  }
}

struct WalkerCase {
  std::int32_t level;
  const char* walker;
  std::int64_t moved_at;  // frame the 0.8 s move starts
  std::int64_t woken_at;
};

TEST_F(LevelGameplayClosing, TheLastWalkersReachTheDoorPointBeforeTheyWake) {
  for (const WalkerCase& c : {WalkerCase{5, "last_5", 510, 630}, WalkerCase{6, "last7_3", 450, 570}}) {
    SCOPED_TRACE(c.walker);
    finish(c.level);
    tb::SceneObject& walker = *world.scene()->find_path(std::string("Stage/") + c.walker);
    to_frame(c.moved_at);
    const auto tweens = journal.of("tween", c.walker);
    ASSERT_EQ(tweens.size(), 1u);
    EXPECT_EQ(tweens[0]["frame"].get<std::int64_t>() - call_frame, c.moved_at);
    EXPECT_EQ(tweens[0]["prop"], "position");
    EXPECT_DOUBLE_EQ(tweens[0]["duration"].get<double>(), 0.8);
    EXPECT_NE(walker.local_position(), tb::Vec3(-369.12f, -7.72f, -244.0f));
    to_frame(c.woken_at);
    EXPECT_EQ(frames_of(std::string("animator:") + c.walker + "=on"), Frames{c.woken_at});
    EXPECT_EQ(walker.local_position(), tb::Vec3(-369.12f, -7.72f, -244.0f));
    EXPECT_FALSE(walker.find<tb::PathFollower>()->enabled());  // sent only after it woke
  }
}

TEST_F(LevelGameplayClosing, TheSeventhLevelsFirstPassengerHurriesOffFromNineSeconds) {
  GamePlay& g = finish(6);
  to_frame(1140);
  EXPECT_EQ(frames_of("path:last7_1=on"), Frames{450});
  EXPECT_EQ(frames_of("path_speed:last7_1"), Frames{540});
  EXPECT_FLOAT_EQ(g.last7_1->object().find<tb::PathFollower>()->speed(), 3.0f);
  EXPECT_EQ(frames_of("anim:last7_1:walk=3"), Frames{540});
  EXPECT_EQ(g.last7_1->get_int("walk"), 3);
  // The right door is switched on where its scene opens it.
  EXPECT_EQ(frames_of("animator:rightDoor=on"), Frames{270});
}

TEST_F(LevelGameplayClosing, TheEighthLevelsAmbulancesStopWithTheJeepAfterTheDoctorsLeave) {
  GamePlay& g = finish(7);
  to_frame(840);
  EXPECT_EQ(frames_of("engine:ambulence1=off"), Frames{600});
  EXPECT_EQ(frames_of("engine:ambulence2=off"), Frames{600});
  EXPECT_EQ(frames_of("engine:Player=on"), Frames{120});
  EXPECT_EQ(frames_of("engine:Player=off"), Frames{600});
  EXPECT_EQ(order_of({"engine:ambulence1=off", "engine:ambulence2=off", "engine:Player=off"}),
            (std::vector<std::string>{"engine:ambulence1=off", "engine:ambulence2=off", "engine:Player=off"}));
  for (const tb::Ref<tb::AnimationController>* doctor : {&g.doctor_last_1, &g.doctor_last_2, &g.doctor_last_3}) {
    const std::string name = (*doctor)->object().name();
    EXPECT_EQ(frames_of("anim:" + name + ":doctor=1"), Frames{240}) << name;
    EXPECT_EQ(frames_of("path:" + name + "=on"), Frames{540}) << name;
    EXPECT_EQ(frames_of("anim:" + name + ":doctor=2"), Frames{540}) << name;
  }
  for (const char* door : {"rightDoor", "leftdoor", "FRdoor"}) {
    EXPECT_EQ(frames_of(std::string("anim:") + door + ":door=1"), Frames{240}) << door;
    EXPECT_EQ(frames_of(std::string("anim:") + door + ":door=2"), Frames{450}) << door;
  }
}

TEST_F(LevelGameplayClosing, TheNinthLevelHandsOverToItsAuthoredSceneForTenSeconds) {
  GamePlay& g = finish(8);
  to_frame(120);
  EXPECT_FALSE(g.alcohals2->shown());
  EXPECT_TRUE(g.cutscene9_2->shown());
  EXPECT_FALSE(g.DriveCam->shown());
  EXPECT_TRUE(g.Player->find<tb::VehicleController>()->engine_running());
  EXPECT_EQ(first("show:cam2"), -1);
}

// The scene's own closing cameras: wherever the level ends, and wherever its closing
// puts the jeep, the shot it cuts to has the jeep near and in the middle of the picture.
struct LevelGameplayClosingShot : LevelGameplayClosing, ::testing::WithParamInterface<std::int32_t> {};

TEST_P(LevelGameplayClosingShot, TheCameraCutToSeesTheJeep) {
  GamePlay& g = finish(GetParam(), false);
  for (const std::int64_t frame : {121, 300}) {
    to_frame(frame);
    SCOPED_TRACE(frame);
    const tb::Camera* cam = tb::active_camera(world);
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->object().name(), "DriveCam");
    EXPECT_TRUE(test::in_shot(world, *cam, g.Player->world_position() + tb::Vec3(0.0f, 0.9f, 0.0f), 10.0f, 20.0f));
  }
}

// The ninth level's closing is a scene of its own, with its own camera.
INSTANTIATE_TEST_SUITE_P(Levels, LevelGameplayClosingShot, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 9),
                         [](const ::testing::TestParamInfo<std::int32_t>& p) {
                           return "level_index_" + std::to_string(p.param);
                         });

}  // namespace
