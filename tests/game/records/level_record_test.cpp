// A level's run against its best on the real gameplay scene, played by the autopilot:
// the best time stored only when beaten and shown on the win panel, the ghost of one
// run driving the same poses in the next, and a stored ghost that cannot be drawn.
#include <gtest/gtest.h>

#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "app/autopilot.h"
#include "engine/services/preferences.h"
#include "engine/ui/text.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/records/LevelRecord.h"
#include "game/records/records.h"
#include "game/records/run_time.h"
#include "tests/support/allocations.h"
#include "tests/support/real_scenes.h"

namespace {
namespace level_record_test {

using game::GhostPose;
using game::GhostTrack;
using game::LevelRecord;

constexpr double dt = 1.0 / 60.0;

struct RecordsLevelRecord : test::RealScenes {
  RecordsLevelRecord() {
    world.add_service(
        std::make_unique<game::RunRecords>(0x5eedULL, [this](std::string_view line) { warnings.emplace_back(line); }));
  }
  ~RecordsLevelRecord() override { game::LevelSlection::LevelNo = 0; }

  struct Run {
    std::int32_t finish_ms = -1;
    GhostTrack recorded;
    // Each frame the ghost drove in: run time, the ghost's pose, the jeep's.
    std::vector<std::tuple<double, GhostPose, GhostPose>> ghost;
    std::string win_text;
  };
  // The first level played by the autopilot (skipping its opening) to the finish and
  // a second on, every run on a clock started afresh, as each launch of the game is.
  Run play(long* allocated_while_driving = nullptr) {
    world.set_clock_state({});
    game::LevelSlection::LevelNo = 0;
    start("SampleScene");
    app::Autopilot pilot({true});
    Run run;
    run.ghost.reserve(60 * 300);  // what the test keeps allocates nothing while it counts
    std::optional<test::CountAllocations> counter;
    for (int i = 0; i < 60 * 300 && run.finish_ms < 0; ++i) {
      // Counted from a few seconds into the run to the frame before the finish, which
      // stores the run.
      if (allocated_while_driving != nullptr && i == 60 * 5) counter.emplace();
      if (counter && LevelRecord::instance->run_time() > 30.0) {
        *allocated_while_driving = counter->count();
        counter.reset();
      }
      world.begin_frame(dt);
      pilot.act(world);
      world.finish_frame();
      pilot.observe(world);
      const LevelRecord& r = *LevelRecord::instance;
      if (const GhostPose* g = r.ghost()) {
        const tb::Pose jeep = game::GamePlay::instance->Player->world_pose();
        run.ghost.emplace_back(r.run_time(), *g, GhostPose{jeep.position, jeep.rotation});
      }
      run.finish_ms = r.finish_ms();
    }
    world.run_frame(dt);
    const LevelRecord& r = *LevelRecord::instance;
    run.recorded = r.recorded();
    run.win_text = r.winText->text();
    return run;
  }
  std::int32_t best() { return world.prefs().read_int("BestTime0"); }
  // The journal's lines from to to, without frame numbers (the world's, not the run's)
  // and without the ghost's own event.
  std::vector<nlohmann::json> game_lines(std::size_t from, std::size_t to) const {
    std::vector<nlohmann::json> out;
    for (std::size_t i = from; i < to; ++i) {
      if (journal.lines[i]["ev"] == "ghost") continue;
      nlohmann::json line = journal.lines[i];
      line.erase("frame");
      out.push_back(std::move(line));
    }
    return out;
  }
  const std::string* ghost() { return world.prefs().store().read_record("Ghost0"); }
  std::vector<std::string> warnings;
};

TEST_F(RecordsLevelRecord, ABestTimeIsStoredOnlyWhenBeatenAndTheWinPanelShowsTheDifference) {
  const Run first = play();
  ASSERT_GT(first.finish_ms, 0) << "the first level was not finished";
  EXPECT_EQ(best(), first.finish_ms);
  ASSERT_NE(ghost(), nullptr);
  EXPECT_EQ(first.win_text, game::win_line(first.finish_ms, 0));

  const std::int32_t t = first.finish_ms;
  const struct {
    const char* name;
    std::int32_t best_before;
    bool beaten;
  } cases[] = {{"slower best", t + 5000, true}, {"the same", t, false}, {"faster best", t - 5000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.prefs().write_int("BestTime0", c.best_before);
    world.prefs().store().write_record("Ghost0", "the ghost before");
    const Run run = play();
    ASSERT_EQ(run.finish_ms, t) << "the same run, the same time";
    EXPECT_EQ(best(), c.beaten ? t : c.best_before);
    ASSERT_NE(ghost(), nullptr);
    EXPECT_EQ(*ghost() == "the ghost before", !c.beaten);
    EXPECT_EQ(run.win_text, game::win_line(t, c.best_before));
  }
}

TEST_F(RecordsLevelRecord, AGhostRecordedInOneRunDrivesItsPosesInTheNext) {
  const Run first = play();
  ASSERT_GT(first.finish_ms, 0);
  EXPECT_TRUE(first.ghost.empty()) << "no ghost before there is a best run";
  const std::size_t with_ghost = journal.lines.size();
  const Run second = play();
  EXPECT_EQ(second.finish_ms, first.finish_ms);
  // The ghost touches nothing: the same run with it hidden journals the same, but for
  // the ghost's own event.
  world.prefs().store().write("HideGhost", 1);
  const std::size_t without = journal.lines.size();
  const Run hidden = play();
  EXPECT_TRUE(hidden.ghost.empty());
  EXPECT_TRUE(game_lines(with_ghost, without) == game_lines(without, journal.lines.size()));

  const std::vector<nlohmann::json> set_off = journal.of("ghost");
  ASSERT_EQ(set_off.size(), 1u) << "one ghost event, from the run that showed it";
  EXPECT_EQ(set_off[0]["level"], 0);
  EXPECT_NEAR(set_off[0]["seconds"].get<double>(), first.finish_ms / 1000.0, 1e-9);

  // From the opening's end to the finish, frame by frame: the first run's poses at the
  // same run time, and, since both runs drive alike, where the jeep is now.
  ASSERT_FALSE(second.ghost.empty());
  EXPECT_NEAR(std::get<0>(second.ghost.front()), 0.0, 1e-9);
  EXPECT_NEAR(std::get<0>(second.ghost.back()), first.finish_ms / 1000.0, 0.25);
  std::size_t on_a_pose = 0;
  for (const auto& [t, g, jeep] : second.ghost) {
    const GhostPose was = first.recorded.at(t);
    ASSERT_LT(glm::length(g.position - was.position), 0.01f) << "at " << t << " s";
    ASSERT_GT(std::abs(glm::dot(g.rotation, was.rotation)), 1.0f - 1e-6f) << "at " << t << " s";
    const double steps = t / GhostTrack::interval;
    if (std::abs(steps - std::round(steps)) < 1e-6) {
      ++on_a_pose;
      EXPECT_LT(glm::length(g.position - jeep.position), 0.02f) << "at " << t << " s";
    }
  }
  EXPECT_GT(on_a_pose, 100u);
}

TEST_F(RecordsLevelRecord, RecordingARunAndDrivingItsGhostAllocateNothingAFrame) {
  world.journal().attach(nullptr);  // the game runs without a journal
  ASSERT_GT(play().finish_ms, 0);
  long allocated = -1;
  const Run second = play(&allocated);
  ASSERT_FALSE(second.ghost.empty());
  EXPECT_EQ(allocated, 0);
  world.journal().attach(&journal);
}

TEST_F(RecordsLevelRecord, AStoredGhostThatCannotBeDrawnIsNamedOnceAndLeftAsItIs) {
  const Run first = play();
  ASSERT_GT(first.finish_ms, 0);
  std::string damaged = *ghost();
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x40);
  world.prefs().store().write_record("Ghost0", damaged);
  world.prefs().write_int("BestTime0", 1);  // a best no run beats: the ghost stays as stored
  const Run second = play();
  EXPECT_TRUE(second.ghost.empty());
  EXPECT_TRUE(journal.of("ghost").empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind(":memory:: the ghost of level 0 (record Ghost0) is damaged or truncated", 0), 0u)
      << warnings[0];
  EXPECT_EQ(*ghost(), damaged);
  EXPECT_EQ(best(), 1);
}

}  // namespace level_record_test
}  // namespace
