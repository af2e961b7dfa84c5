// What the journal says of the jeep's pose: a "place" at every copy of a marker's pose
// onto it, and, when asked, its "pose" at a steady rate, written without allocating.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/vehicle/pose_trace.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/story/Level1Cutscene.h"
#include "tests/support/allocations.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;

struct ScenarioPlaceAndPose : test::RealScenes {
  ~ScenarioPlaceAndPose() override { game::LevelSlection::LevelNo = 0; }
  void begin(int level) {
    game::LevelSlection::LevelNo = level;
    start("SampleScene");
    frames(1);
  }
  void to(double t) {
    while (world.time().scene_time + 1e-6 < t) frames(1);
  }
  // The place events of the jeep at scene time t (to the frame), each checked against
  // the marker it was put on.
  void expect_placed_on(double t, const tb::SceneObject& marker) {
    int found = 0;
    for (const auto& e : journal.of("place", "Player")) {
      if (std::fabs(e["t"].get<double>() - t) > 0.5 / 60.0) continue;
      ++found;
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(e["position"][k].get<double>(), marker.world_position()[static_cast<int>(k)], 1e-3)
            << marker.name();
      }
    }
    EXPECT_EQ(found, 1) << "one place on " << marker.name() << " at " << t << " s";
  }
};

TEST_F(ScenarioPlaceAndPose, EveryMarkerCopiedOntoTheJeepIsJournaled) {
  // Each level's start marker, as the level starts.
  for (int level : {0, 3, 9}) {
    SCOPED_TRACE(level);
    journal.lines.clear();
    begin(level);
    const double first =
        journal.of("place", "Player").empty() ? -1.0 : journal.of("place", "Player")[0]["t"].get<double>();
    expect_placed_on(first, *GamePlay::instance->PlayerPosition[static_cast<std::size_t>(level)]);
  }
  // The first level's opening (from its first frame on) puts the jeep on Targetpos1 at 22.1 s.
  journal.lines.clear();
  begin(0);
  to(22.3);
  expect_placed_on(1.0 / 60.0 + 22.1, *game::Level1Cutscene::instance->Targetpos1);
  // The sixth level's transfer puts it on targtPos1 0.5 s after it begins.
  journal.lines.clear();
  begin(5);
  to(20.0);
  const double began = world.time().scene_time;
  tap([] { GamePlay::instance->Level6_2(); });
  to(began + 1.0);
  expect_placed_on(began + 1.0 / 60.0 + 0.5, *GamePlay::instance->targtPos1);
}

// A sink that keeps nothing: what the journal itself costs.
struct CountingSink final : tb::JournalSink {
  void write(std::string_view line) override {
    ++lines;
    poses += line.find("\"ev\":\"pose\"") != std::string_view::npos ? 1 : 0;
  }
  int lines = 0;
  int poses = 0;
};

TEST_F(ScenarioPlaceAndPose, PosesComeAtTheRateAskedWithoutAllocating) {
  begin(1);
  GamePlay::instance->EngineSatrtButton();
  tb::PoseTrace poses(7.0);
  // The first frame at or past each seventh of a second (a rate that is no divisor of
  // the frame rate), one pose per live vehicle in it.
  std::vector<double> expected;
  double last = world.time().scene_time;
  for (int i = 0; i < 90; ++i) {
    frames(1);
    poses.frame(world);
    const double t = world.time().scene_time;
    for (int k = 0; k <= 7 * 2; ++k) {
      const double due = k / 7.0;
      if ((k == 0 && i == 0) || (due > last + 1e-9 && due <= t + 1e-9)) {
        expected.push_back(std::round(t * 1000.0) / 1000.0);
        break;
      }
    }
    last = t;
  }
  std::vector<double> seen;
  for (const auto& e : journal.of("pose", "Player")) {
    seen.push_back(e["t"].get<double>());
    EXPECT_GE(e["up"].get<double>(), 0.99);
    EXPECT_TRUE(e["ground"] == "track" || e["ground"] == "air") << e["ground"];
    EXPECT_EQ(e["position"].size(), 3u);
    EXPECT_EQ(e["rotation"].size(), 3u);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(journal.of("pose").size() % seen.size(), 0u) << "every live vehicle in each";

  CountingSink sink;
  world.journal().attach(&sink);
  long allocated = 0;
  {
    test::CountAllocations counter;
    for (int i = 0; i < 120; ++i) {
      frames(1);
      poses.frame(world);
    }
    allocated = counter.count();
  }
  world.journal().attach(&journal);
  EXPECT_EQ(allocated, 0);
  EXPECT_GE(sink.poses, 14);
}

}  // namespace
