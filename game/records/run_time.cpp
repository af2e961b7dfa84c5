/*
 * Turns millisecond times into the short texts the player reads. Integer arithmetic does the
 * rounding, and win_line compares the raw milliseconds, not the rounded texts, so two times that
 * read alike can still show a difference.
 */
#include "game/records/run_time.h"

#include <cstdio>
#include <cstdlib>

namespace game {

namespace {

// Tenths, or hundredths when the difference is too small for tenths to show it.
std::string difference_text(std::int32_t diff_ms) {
  const char sign = diff_ms < 0 ? '-' : '+';
  const long magnitude = std::labs(static_cast<long>(diff_ms));
  char buf[32];
  // A difference of -30 ms gives 35 / 10 = 3 and reads "-0.03 s"; 1249 ms takes the other branch,
  // gives 12 tenths and reads "+1.2 s".
  if (magnitude < 100) {
    std::snprintf(buf, sizeof buf, "%c%ld.%02ld s", sign, magnitude / 1000, (magnitude % 1000 + 5) / 10);
  } else {
    const long tenths = (magnitude + 50) / 100;
    std::snprintf(buf, sizeof buf, "%c%ld.%ld s", sign, tenths / 10, tenths % 10);
  }
  return buf;
}

}  // namespace

std::string seconds_text(std::int32_t ms) {
  const long tenths = (static_cast<long>(ms) + 50) / 100;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld.%ld s", tenths / 10, tenths % 10);
  return buf;
}

std::string win_line(std::int32_t run_ms, std::int32_t previous_best_ms) {
  const std::string time = "Time " + seconds_text(run_ms);
  if (previous_best_ms <= 0) return time + " (new best)";
  const std::int32_t diff = run_ms - previous_best_ms;
  if (diff < 0) return time + " (" + difference_text(diff) + ", new best)";
  // An equal run lands here with a difference of 0 and reads "+0.00 s".
  return time + " (" + difference_text(diff) + "; best " + seconds_text(previous_best_ms) + ")";
}

std::string best_line(std::int32_t best_ms) { return best_ms > 0 ? "Best " + seconds_text(best_ms) : std::string(); }

}  // namespace game
