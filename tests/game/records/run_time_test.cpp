// What the win panel says of a run against the best before it.
#include <gtest/gtest.h>

#include "game/records/run_time.h"

// Times go in as milliseconds and come out as seconds to a tenth, but a small gap gets hundredths:
// 44537 against 44567 is 30 ms less, shown as -0.03 s.
TEST(RecordsRunTime, TheWinPanelShowsTheDifferenceToTheBest) {
  const struct {
    std::int32_t run, best;
    const char* line;
  } cases[] = {
      {44567, 0, "Time 44.6 s (new best)"},
      {43400, 44567, "Time 43.4 s (-1.2 s, new best)"},
      {44537, 44567, "Time 44.5 s (-0.03 s, new best)"},
      {44567, 44567, "Time 44.6 s (+0.00 s; best 44.6 s)"},
      {47000, 44567, "Time 47.0 s (+2.4 s; best 44.6 s)"},
      {125049, 60000, "Time 125.0 s (+65.0 s; best 60.0 s)"},
  };
  for (const auto& c : cases) EXPECT_EQ(game::win_line(c.run, c.best), c.line) << c.run << " against " << c.best;
  EXPECT_EQ(game::best_line(61867), "Best 61.9 s");
  // A best of 0 stands for no best yet, so the line is empty.
  EXPECT_EQ(game::best_line(0), "");
}
