// `trailbound bench`: the device benchmark a player or tester runs to compare phones.
#include <gtest/gtest.h>

#include <sstream>

#include "app/commands.h"
#include "app/level_timing.h"

namespace {

TEST(AppBenchCommand, TimesOneLevelPlayedToItsWinPanel) {
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(app::main_command({"bench", "--level", "2"}, out, err), 0) << err.str();
  std::istringstream lines(out.str());
  std::string header;
  std::getline(lines, header);
  EXPECT_EQ(header, "level  frames  median us  p99 us  game s / wall s");
  // Starting values that fail the checks below, so a row cut short cannot pass: a missing speed
  // stays 0 and misses the 1.0 bound.
  int level = -1;
  int frames = 0;
  double median = 0;
  double p99 = 0;
  double speed = 0;
  lines >> level >> frames >> median >> p99 >> speed;
  EXPECT_EQ(level, 2);
  EXPECT_GT(frames, 60 * 20);  // the opening, the drive and the closing scene
  EXPECT_GT(median, 0.0);
  EXPECT_GE(p99, median);
  EXPECT_GT(speed, 1.0);  // far faster than real time, even under a sanitizer
  std::string rest;
  // Skipping whitespace first swallows the row's own line end, so getline succeeds only if more
  // text follows, and that text is shown in the failure.
  EXPECT_FALSE(std::getline(lines >> std::ws, rest)) << "one row only: " << rest;
}

TEST(AppBenchCommand, BadArgumentsGiveOneLineAndExitCode2) {
  const std::pair<app::Args, const char*> cases[] = {
      {{"bench", "--level", "10"}, "trailbound bench: --level must be an integer from 0 to 9, not '10'\n"},
      {{"bench", "--level"}, "trailbound bench: --level needs a value\n"},
      {{"bench", "--level", "1", "--level", "2"}, "trailbound bench: --level given twice\n"},
      {{"bench", "--all"}, "trailbound bench: unknown argument '--all' (see trailbound bench --help)\n"},
  };
  // The whole error output is compared, so an extra line after the message fails too.
  for (const auto& [args, line] : cases) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::main_command(args, out, err), 2) << args.back();
    EXPECT_EQ(err.str(), line);
    EXPECT_EQ(out.str(), "");
  }
}

// Nearest rank picks the sample at position ceil(p / 100 * n) of the sorted list, without
// interpolating: for {5, 1, 3} at 50 that is ceil(1.5) = 2, the second of 1, 3, 5. At p = 0 the
// formula gives position 0, and the smallest sample is expected; an empty list gives 0.
TEST(AppBenchCommandLevelTiming, PercentilesByNearestRank) {
  const struct {
    std::vector<double> samples;
    double p;
    double want;
  } cases[] = {
      {{}, 50, 0.0},
      {{7}, 99, 7.0},
      {{5, 1, 3}, 50, 3.0},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 1.0},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 100, 10.0},
  };
  // Taken by value: the table is const, and the copy lets percentile reorder its samples.
  for (auto c : cases) EXPECT_EQ(app::percentile(c.samples, c.p), c.want) << c.p;
}

}  // namespace
