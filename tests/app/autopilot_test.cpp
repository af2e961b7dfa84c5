// The autopilot on the real gameplay scene: every level played to the win panel
// through taps and driving input, with and without skipping the cutscenes; what it
// reports against what the journal saw; identical runs; and its patience while the
// jeep is held or a button is out of reach.
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/autopilot.h"
#include "app/commands.h"
#include "engine/physics/body.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/terrain.h"
#include "engine/ui/button.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/levels.h"
#include "tests/support/allocations.h"
#include "tests/support/real_scenes.h"
#include "tests/support/temp_dir.h"

namespace {
namespace autopilot_test {

using game::GamePlay;
using nlohmann::json;

constexpr double dt = 1.0 / 60.0;
constexpr double frame_slack = 1e-3;  // journal times are written to the millisecond

struct AppAutopilot : test::RealScenes {
  ~AppAutopilot() override { game::LevelSlection::LevelNo = 0; }

  void start_level(int level) {
    game::LevelSlection::LevelNo = level;
    start("SampleScene");
  }
  /// Frames with the autopilot playing, until it leaves the first level or the time
  /// is up; each_frame runs at the end of every frame, where a story step would.
  void play(app::Autopilot& pilot, double seconds, const std::function<void()>& each_frame = {}) {
    const int n = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < n && !left(pilot); ++i) {
      world.begin_frame(dt);
      pilot.act(world);
      world.finish_frame();
      pilot.observe(world);
      if (each_frame) each_frame();
    }
  }
  static bool left(const app::Autopilot& pilot) { return !pilot.reports().empty() && pilot.reports().front().left; }
  /// Plays until the autopilot is driving along the route.
  void play_until_driving(app::Autopilot& pilot) {
    for (int i = 0; i < 60 * 60 && std::string(pilot.waiting_for()) != "the finish"; ++i) play(pilot, dt);
    ASSERT_STREQ(pilot.waiting_for(), "the finish");
  }
  std::vector<json> since(std::size_t from, std::string_view ev) const {
    std::vector<json> out;
    for (std::size_t i = from; i < journal.lines.size(); ++i) {
      if (journal.lines[i]["ev"] == ev) out.push_back(journal.lines[i]);
    }
    return out;
  }
};

// --- Every level ------------------------------------------------------------------

struct AppAutopilotLevel : AppAutopilot, ::testing::WithParamInterface<std::tuple<int, bool>> {};

const char* const opening_roots[] = {"Cutscen1st", "Cutscen2st", "Cutscen3rd", "Cutscen4th", "Cutscen5th",
                                     "Cutscen6th", "Cutscen7th", "Cutscen8th", "Cutscen9th", "Cutscen10th"};

TEST_P(AppAutopilotLevel, PlaysToTheWinPanelAndReportsWhatTheJournalSaw) {
  const auto [level, skipping] = GetParam();
  start_level(level);
  const tb::SceneObject& group = *GamePlay::instance->Levels[static_cast<std::size_t>(level)];
  int checkpoint_zones = 0;
  for (const tb::SceneObject* o : group.children()) checkpoint_zones += o->tag() == "checkpoint" ? 1 : 0;

  app::Autopilot pilot({skipping});
  play(pilot, 240.0);
  // Next loads the following level, which the autopilot takes up with a report of its own.
  const bool home_only = level == 4 || level == 9;
  ASSERT_EQ(pilot.reports().size(), home_only ? 1u : 2u);
  const app::LevelReport& r = pilot.reports().front();
  ASSERT_TRUE(r.left) << "waiting for " << pilot.waiting_for();
  EXPECT_EQ(r.level, level);
  EXPECT_EQ(r.objective, journal.of("text", "changeTxt").front()["text"]);
  EXPECT_EQ(r.checkpoints, checkpoint_zones);

  // The finish and the win panel to the frame, as the journal has them.
  ASSERT_TRUE(r.finished);
  const double finish_t = journal.of("hide", "Finish1").front()["t"];
  EXPECT_NEAR(r.finish_seconds, finish_t, frame_slack);
  const double panel_t = journal.of("show", "winPanel").front()["t"];
  EXPECT_NEAR(r.win_panel_seconds, panel_t - finish_t, frame_slack);
  if (level <= 4) {
    EXPECT_NEAR(r.win_panel_seconds, level == 0 ? 9.0 : 8.0, frame_slack);
  }
  // The run ends with the frame of the tap: every request of the level is counted.
  EXPECT_EQ(r.ad_requests, static_cast<std::int64_t>(journal.of("ad").size()));

  // Every tap found a live, enabled button; the last one left by next, or by home
  // where next is hidden.
  const std::vector<json> taps = journal.of("tap");
  std::vector<std::string> skip_taps;
  for (const json& t : taps) {
    EXPECT_EQ(t["result"], "ok") << t.dump();
    const std::string obj = t["obj"];
    if (obj.rfind("Skip", 0) == 0) skip_taps.push_back(obj);
  }
  EXPECT_EQ(taps.back()["obj"], home_only ? "home" : "nextButton");
  // The opening's skip, and on the sixth and tenth levels the mid-level cutscene's.
  std::vector<std::string> expected_skips;
  if (skipping) {
    expected_skips.push_back("SkipButton" + std::to_string(level + 1));
    if (level == 5) expected_skips.push_back("SkipMid6");
    if (level == 9) expected_skips.push_back("SkipMid10");
  }
  EXPECT_EQ(skip_taps, expected_skips);

  // Hands off while the opening plays, whether it is watched or skipped. The first
  // level's watched opening ends by hiding its camera and skip button, not its root.
  std::vector<json> ends = journal.of("hide", opening_roots[level]);
  for (const json& e : journal.of("hide", "SkipButton" + std::to_string(level + 1))) ends.push_back(e);
  ASSERT_FALSE(ends.empty());
  double opening_end = ends.front()["t"];
  for (const json& e : ends) opening_end = std::min(opening_end, e["t"].get<double>());
  const std::vector<json> drives = journal.of("drive");
  ASSERT_FALSE(drives.empty());
  EXPECT_GT(static_cast<double>(drives.front()["t"]), opening_end);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AppAutopilotLevel,
                         ::testing::Combine(::testing::Range(game::first_level, game::level_count), ::testing::Bool()),
                         [](const auto& param_info) {
                           return "level" + std::to_string(std::get<0>(param_info.param)) +
                                  (std::get<1>(param_info.param) ? "_skipping" : "_watching");
                         });

TEST_F(AppAutopilot, AfterNextItPlaysTheNextLevelOnTheNewLoad) {
  start_level(3);
  app::Autopilot pilot({true});
  for (int i = 0; i < 60 * 300 && !(pilot.reports().size() == 2 && pilot.reports()[1].left); ++i) {
    world.begin_frame(dt);
    pilot.act(world);
    world.finish_frame();
    pilot.observe(world);
  }
  ASSERT_EQ(pilot.reports().size(), 2u);
  const app::LevelReport& fifth = pilot.reports()[1];
  EXPECT_EQ(fifth.level, 4);
  EXPECT_TRUE(fifth.finished);
  EXPECT_TRUE(fifth.left) << "waiting for " << pilot.waiting_for();
  EXPECT_EQ(journal.of("tap").back()["obj"], "home");  // the fifth level has no next
  // Each load counts its own requests: Next's belong to the fourth level.
  EXPECT_EQ(pilot.reports()[0].ad_requests + fifth.ad_requests, static_cast<std::int64_t>(journal.of("ad").size()));
}

// --- Holding the jeep ----------------------------------------------------------------

struct Hold {
  const char* name;
  std::function<void(GamePlay&, bool)> set;  // true holds, false releases
  const char* waiting;
};

TEST_F(AppAutopilot, KeepsItsHandsOffWhileTheJeepIsHeldAndDrivesOnAfter) {
  const Hold holds[] = {
      {"kinematic", [](GamePlay& gp, bool on) { gp.Player->find<tb::PhysicsBody>()->set_kinematic(on); },
       "the jeep to be released"},
      {"position frozen",
       [](GamePlay& gp, bool on) {
         gp.Player->find<tb::PhysicsBody>()->set_constraints(
             on ? tb::constraint::position_x | tb::constraint::position_z : 0);
       },
       "the jeep to be released"},
      {"controls hidden", [](GamePlay& gp, bool on) { gp.DriveControls->set_shown(!on); }, "the drive controls"},
  };
  for (const Hold& hold : holds) {
    SCOPED_TRACE(hold.name);
    start_level(1);
    app::Autopilot pilot({true});
    play_until_driving(pilot);
    play(pilot, 2.0);
    GamePlay& gp = *GamePlay::instance;

    // A story step holds the jeep at the end of a frame, for 3 s.
    hold.set(gp, true);
    const std::size_t held_from = journal.lines.size();
    play(pilot, 3.0);
    EXPECT_STREQ(pilot.waiting_for(), hold.waiting);
    const std::vector<json> while_held = since(held_from, "drive");
    ASSERT_EQ(while_held.size(), 1u);  // lets go once, in the first frame, and stays off
    EXPECT_EQ(while_held[0]["frame"], journal.lines[held_from - 1]["frame"].get<int>() + 1);
    EXPECT_EQ(while_held[0]["throttle"], 0);
    EXPECT_TRUE(since(held_from, "tap").empty());

    hold.set(gp, false);
    const std::size_t released_from = journal.lines.size();
    play(pilot, dt);
    const std::vector<json> after = since(released_from, "drive");
    ASSERT_EQ(after.size(), 1u);  // on the controls again in the next frame
    EXPECT_EQ(after[0]["throttle"], 1);
    play(pilot, 240.0);
    EXPECT_TRUE(left(pilot)) << "waiting for " << pilot.waiting_for();
  }
}

// --- Buttons out of reach ---------------------------------------------------------------

TEST_F(AppAutopilot, NeverTapsAHiddenOrDisabledEngineButtonAndTapsItOnceItIsThere) {
  struct Case {
    const char* name;
    std::function<void(tb::SceneObject&, bool)> set;  // true puts it out of reach
  };
  const Case cases[] = {
      {"hidden", [](tb::SceneObject& o, bool off) { o.set_shown(!off); }},
      {"disabled", [](tb::SceneObject& o, bool off) { o.find<tb::Button>()->set_enabled(!off); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_level(1);
    tb::SceneObject& engine_button = at("Canvas/DriveControls/EngineButton");
    c.set(engine_button, true);
    app::Autopilot pilot({true});
    const std::size_t from = journal.lines.size();
    play(pilot, 3.0);
    EXPECT_STREQ(pilot.waiting_for(), "the engine to start");
    for (const json& t : since(from, "tap")) EXPECT_NE(t["obj"], "EngineButton") << t.dump();
    EXPECT_TRUE(since(from, "drive").empty());

    c.set(engine_button, false);
    const std::size_t back = journal.lines.size();
    play(pilot, 2 * dt);
    const std::vector<json> taps = since(back, "tap");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0]["obj"], "EngineButton");
    EXPECT_EQ(taps[0]["result"], "ok");
    EXPECT_STREQ(pilot.waiting_for(), "the finish");
  }
}

// --- What the stories drop ------------------------------------------------------------

struct FallenCase {
  const char* name;
  int level;
  std::vector<const char*> bodies;
  friend void PrintTo(const FallenCase& c, std::ostream* os) { *os << c.name; }
};

struct AppAutopilotFallen : AppAutopilot, ::testing::WithParamInterface<FallenCase> {};

// The third level's felled trees and the eighth level's plane parts, let go by their
// scenes while the level is played: by the win panel each has come down on the level's
// ground and lies still there, the trees on their sides.
TEST_P(AppAutopilotFallen, TheStorysFallingBodiesComeToRestOnTheGround) {
  const FallenCase& c = GetParam();
  start_level(c.level);
  app::Autopilot pilot({true});
  for (int i = 0; i < 240 * 60 && (pilot.reports().empty() || pilot.reports().front().win_panel_seconds < 0.0); ++i) {
    play(pilot, dt);
  }
  ASSERT_GE(pilot.reports().front().win_panel_seconds, 0.0);
  const tb::Terrain& ground = *tb::live_terrain(world);
  for (const char* name : c.bodies) {
    const tb::SceneObject& o = at(name);
    const tb::PhysicsBody& b = *o.find<tb::PhysicsBody>();
    const tb::Vec3 p = o.world_position();
    EXPECT_FALSE(b.kinematic()) << name << " let go";
    EXPECT_LT(glm::length(b.velocity()), 0.1f) << name << " at rest";
    EXPECT_NEAR(p.y, ground.height_at(p.x, p.z), 1.0f) << name << " down on the ground, not in it";
    if (c.level == 2) {
      EXPECT_LT(o.transform_direction({0, 1, 0}).y, 0.3f) << name << " lies on its side";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Story, AppAutopilotFallen,
    ::testing::Values(
        FallenCase{"felled_trees", 2, {"Levels/Level3/tree1", "Levels/Level3/tree2", "Levels/Level3/tree3"}},
        FallenCase{
            "plane_parts",
            7,
            {"Levels/Level8/plane8/PlanChild3", "Levels/Level8/plane8/PlanChild4", "Levels/Level8/plane8/PlanChild5",
             "Levels/Level8/plane8/PlanChild6", "Levels/Level8/plane8/PlanChild7"}}),
    [](const ::testing::TestParamInfo<FallenCase>& i) { return std::string(i.param.name); });

// --- Costs and repeatability ---------------------------------------------------------------

TEST_F(AppAutopilot, DrivingALevelAllocatesNothingAFrame) {
  start_level(3);
  world.journal().attach(nullptr);  // the game runs without a journal
  app::Autopilot pilot({true});
  play(pilot, 10.0);  // skipped, started, the 4x4 lesson's panel up and tapped
  long allocated = 0;
  // Bullet's own pools and lists, its islands' among them, are sized at load.
  const long bullet_before = tb::bullet_allocations();
  {
    test::CountAllocations counter;
    play(pilot, 10.0);
    allocated = counter.count();
  }
  EXPECT_EQ(allocated, 0);
  play(pilot, 10.0);
  EXPECT_EQ(tb::bullet_allocations() - bullet_before, 0);
  // It was driving all along, or held by the towing scene the drive leads into.
  const std::string waiting = pilot.waiting_for();
  EXPECT_TRUE(waiting == "the finish" || waiting == "the drive controls") << waiting;
  world.journal().attach(&journal);
}

// The story's moments allocate nothing either: the first level's skipped cutscene (a
// directed scene's signal showing the level and starting a sequence), the sixth level's
// mid-level scene, the eighth level's closing, and every finish storing the level's key.
TEST_F(AppAutopilot, LevelsPlayToTheirWinPanelWithoutAllocating) {
  for (const int level : {0, 5, 7}) {
    SCOPED_TRACE(level);
    start_level(level);
    world.journal().attach(nullptr);  // the game runs without a journal
    app::Autopilot pilot;
    auto frame = [&] {
      world.begin_frame(dt);
      pilot.act(world);
      world.finish_frame();
      pilot.observe(world);
    };
    auto win_panel = [&] { return pilot.current() != nullptr && pilot.current()->win_panel_seconds >= 0.0; };
    frame();
    frame();  // the level's own start
    long allocated = 0;
    {
      test::CountAllocations counter;
      for (int i = 0; i < 60 * 600 && !win_panel(); ++i) frame();
      allocated = counter.count();
    }
    EXPECT_EQ(allocated, 0);
    EXPECT_TRUE(win_panel());
    world.journal().attach(&journal);
  }
}

TEST(AppAutopilotCommand, TwoRunsOfALevelGiveTheSameTrace) {
  test::TempDir dir;
  std::string traces[2];
  for (int i = 0; i < 2; ++i) {
    const std::string path = dir / ("trace" + std::to_string(i));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(
        app::main_command({"run", "--level", "3", "--autopilot", "--prefs", ":memory:", "--trace", path}, out, err), 0)
        << err.str();
    EXPECT_EQ(out.str().rfind("level 3 \"", 0), 0u) << out.str();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    traces[i] = s.str();
  }
  EXPECT_NE(traces[0].find(R"("obj":"EngineButton","result":"ok")"), std::string::npos);
  EXPECT_EQ(traces[0], traces[1]);
  game::LevelSlection::LevelNo = 0;
}

TEST(AppAutopilotCommand, SaysWhatItWaitedForWhenTheLevelIsNotFinishedAndRefusesBadCombinations) {
  struct Case {
    app::Args args;
    int code;
    const char* err;
  };
  const Case cases[] = {
      // The fourth level's opening lasts 9 s: watched, 5 s is not enough.
      {{"run", "--level", "3", "--autopilot", "--until", "5", "--prefs", ":memory:"},
       1,
       "trailbound run: level 3 not finished after 5 s: the autopilot was waiting for the cutscene to end\n"},
      {{"run", "--level", "3", "--skip-cutscenes"}, 2, "trailbound run: --skip-cutscenes needs --autopilot\n"},
      {{"run", "--autopilot"}, 2, "trailbound run: --autopilot needs --level N\n"},
      {{"run", "--level", "3", "--autopilot", "--input", "taps.txt"},
       2,
       "trailbound run: --autopilot plays on its own: drop --input\n"},
      {{"run", "--level", "3", "--autopilot", "--autopilot"}, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size());
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::main_command(c.args, out, err), c.code);
    const std::string said = err.str();
    if (c.err != nullptr) {
      EXPECT_EQ(said, c.err);
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(out.str(), "");
  }
  game::LevelSlection::LevelNo = 0;
}

TEST(AppAutopilotReport, OneLineWithEveryFigureOrWhatIsMissing) {
  app::LevelReport done;
  done.level = 3;
  done.objective = "Tow the jeep";
  done.finished = true;
  done.finish_seconds = 40.66666;
  done.checkpoints = 1;
  done.win_panel_seconds = 8.0;
  done.ad_requests = 5;
  EXPECT_EQ(app::format_report(done),
            "level 3 \"Tow the jeep\": finish 40.667 s, 1 checkpoint, win panel 8.000 s later, 5 ad requests");
  app::LevelReport short_of_it;
  short_of_it.level = 0;
  short_of_it.checkpoints = 2;
  short_of_it.ad_requests = 1;
  EXPECT_EQ(app::format_report(short_of_it), "level 0 \"\": not finished, 2 checkpoints, no win panel, 1 ad requests");
}

}  // namespace autopilot_test
}  // namespace
