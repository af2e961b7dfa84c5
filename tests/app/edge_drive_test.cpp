// Driving off the track to the edge of the world, as a new player tries: the ground's rim
// stops the jeep (or, at most once, it is put back on the track and drives on), and the
// pose trace records the run.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/commands.h"
#include "game/frontend/LevelSlection.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(AppEdgeDrive, TheTerrainsEdgeIsNoTrap) {
  test::TempDir dir;
  const std::string input = dir.write("edge.txt",
                                      "0 call GamePlay.SkipButton\n"
                                      "0.1 call GamePlay.EngineSatrtButton\n"
                                      "0.5 drive 0.5 1 0\n"
                                      "2.5 drive 1 0 0\n");
  const std::string trace = dir / "trace.jsonl";
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(app::main_command({"run", "--level", "6", "--until", "90", "--input", input, "--prefs",
                               ":memory:", "--trace", trace, "--trace-poses", "2"},
                              out, err),
            0)
      << err.str();
  game::LevelSlection::LevelNo = 0;
  std::ifstream in(trace);
  std::string line;
  int out_of_world = 0;
  int recovered = 0;
  int poses = 0;
  double fastest_after = 0.0;
  double highest = -1e9;
  while (std::getline(in, line)) {
    const nlohmann::json e = nlohmann::json::parse(line);
    if (e["ev"] == "out_of_world") ++out_of_world;
    if (e["ev"] == "recover") ++recovered;
    if (e["ev"] != "pose" || e["obj"] != "Player") continue;
    ++poses;
    highest = std::max(highest, e["position"][1].get<double>());
    if (recovered > 0) fastest_after = std::max(fastest_after, e["kmh"].get<double>());
  }
  EXPECT_EQ(poses, 2 * 90 + 1) << "the first frame, then each half second to the 90th";
  EXPECT_GT(highest, 5.0) << "it reached the rim and climbed it";
  EXPECT_LE(out_of_world, 1);
  EXPECT_EQ(recovered, out_of_world);
  if (recovered > 0) {
    EXPECT_GT(fastest_after, 20.0) << "it drives on";
  }
}

}  // namespace
