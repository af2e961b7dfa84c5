/*
 * Times levels played by the autopilot and prints a row for each as soon as it is done. The
 * arguments are read completely before the game is opened, and then one Game serves every level
 * from first to last. The exit code is 0 on success or for help, 1 if a level was not finished,
 * and 2 for bad arguments or a game that cannot be opened.
 */
#include <cstdio>
#include <iostream>

#include "app/arg_reader.h"
#include "app/commands.h"
#include "app/level_timing.h"
#include "game/levels.h"

namespace app {

namespace {
// The help gives the range of the level indices and their count in words.
static_assert(game::level_count == 10, "trailbound bench --help names ten levels");
constexpr const char* bench_help =
    "usage: trailbound bench [--level N] [--content DIR]\n"
    "Plays levels with the autopilot, the journal off and an in-memory store, and prints per\n"
    "level the median and 99th-percentile frame cost and how many seconds of game time run in\n"
    "one second of wall time on this device.\n"
    "  --level N      only the level of index N (0 to 9, as `run --level`); default: all ten\n"
    "  --content DIR  the content folder (default: the built-in one)\n";
}  // namespace

int bench_command(const Args& args, std::ostream& out, std::ostream& err) {
  // Help is looked for before parsing, so it wins even next to a wrong flag.
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      out << bench_help;
      return 0;
    }
  }
  ArgReader r(args, "bench");
  // The full range is the default; "--level 3" sets both ends to 3, so the loop runs once.
  int first = game::first_level;
  int last = game::last_level;
  GameOptions options;
  // Played by the autopilot: no best times or ghosts of its own.
  options.keep_records = false;
  options.prefs_path = ":memory:";
  while (auto a = r.next()) {
    if (*a == "--level") {
      if (auto v = r.value_of(*a)) {
        if (auto n = r.integer(*a, *v, game::first_level, game::last_level)) first = last = static_cast<int>(*n);
      }
    } else if (*a == "--content") {
      if (auto v = r.value_of(*a)) options.content_dir = *v;
    } else {
      r.fail("unknown argument '" + *a + "' (see trailbound bench --help)");
    }
  }
  if (r.failed()) {
    err << r.error() << "\n";
    return 2;
  }
  std::string error;
  auto game = Game::open(
      options, [&](std::string_view line) { err << "trailbound: " << line << "\n"; }, error);
  if (!game) {
    err << "trailbound: " << error << "\n";
    return 2;
  }

  char line[160];
  out << "level  frames  median us  p99 us  game s / wall s\n";
  // An unfinished level is marked in its row and remembered here, but the remaining levels are
  // still timed.
  bool all = true;
  for (int level = first; level <= last; ++level) {
    const LevelTiming t = time_level(*game, level);
    all = all && t.finished;
    // 120 s of game time in 0.5 s of wall time prints 240; a wall time of zero prints 0 instead of
    // dividing by it.
    std::snprintf(line, sizeof line, "%5d  %6d  %9.2f  %6.2f  %15.0f%s\n", level, t.frames, t.median_us, t.p99_us,
                  t.wall_seconds > 0.0 ? t.game_seconds / t.wall_seconds : 0.0, t.finished ? "" : "  (not finished)");
    out << line << std::flush;
  }
  if (!all) {
    err << "trailbound: a level was not finished by the autopilot\n";
    return 1;
  }
  return 0;
}

}  // namespace app
