/*
 * Plays a recorded run again, frame by frame, while an Autopilot that only observes turns what
 * happens into one report per level. The arguments, the replay file, the content and the trace
 * output are all checked before the first frame, and a failure there returns 2. Each turn of the
 * loop then begins a frame at the replay's time, applies its input, finishes it and lets the pose
 * trace, the player and the watcher see the result. A failed trace or a run that leaves the
 * recording ends in 1.
 */
#include <iostream>
#include <optional>

#include "app/arg_reader.h"
#include "app/autopilot.h"
#include "app/commands.h"
#include "app/game_setup.h"
#include "app/replay_player.h"
#include "app/trace_sink.h"
#include "engine/services/ads.h"
#include "engine/vehicle/pose_trace.h"

namespace app {

namespace {

constexpr const char* replay_help =
    "usage: trailbound replay FILE [--trace FILE|-] [--trace-poses HZ] [--content DIR]\n"
    "Plays back a replay that trailbound run --record (or the page's \"save replay\") wrote,\n"
    "headless, on a store of its own: nothing of your progress is read or changed.\n"
    "Prints one line per level played, as the autopilot does. A replay made by another\n"
    "build of the game or with other content is refused.\n"
    "  --trace FILE|-   write the journal as JSON Lines to FILE or standard output\n"
    "  --trace-poses HZ journal each vehicle's pose HZ times a game second (with --trace)\n"
    "  --content DIR    read scenes from DIR instead of the game's content\n";

}  // namespace

int replay_command(const Args& args, std::ostream& out, std::ostream& err) {
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      out << replay_help;
      return 0;
    }
  }
  ArgReader r(args, "replay");
  std::string file, trace_to;
  double pose_rate = 0.0;
  GameOptions options;
  while (auto a = r.next()) {
    if (*a == "--trace") {
      if (auto v = r.value_of(*a)) trace_to = *v;
    } else if (*a == "--trace-poses") {
      if (auto v = r.value_of(*a)) {
        if (auto n = r.number(*a, *v, tb::min_pose_rate, tb::max_pose_rate)) pose_rate = *n;
      }
    } else if (*a == "--content") {
      if (auto v = r.value_of(*a)) options.content_dir = *v;
    } else if (a->starts_with("-") && *a != "-") {
      r.fail("unknown flag '" + *a + "' (see trailbound replay --help)");
    } else if (file.empty()) {
      file = *a;
    } else {
      r.fail("takes one replay file");
    }
  }
  // Checks that span several arguments wait until all are read, so --trace-poses may come before
  // --trace.
  if (!r.failed() && file.empty()) r.fail("needs a replay FILE");
  if (!r.failed() && pose_rate > 0.0 && trace_to.empty()) r.fail("--trace-poses needs --trace");
  if (r.failed()) {
    err << r.error() << "\n";
    return 2;
  }

  std::string error;
  Replay replay;
  // Read before the game is opened, so a bad file is refused without loading every scene first.
  if (!read_replay_file(file, replay, error)) {
    err << "trailbound replay: " << error << "\n";
    return 2;
  }
  options.prefs_path = ":memory:";
  // With this off, open_prefs adds no records service, so no best times or ghosts take part in the
  // playback.
  options.keep_records = false;
  std::unique_ptr<Game> game = Game::open(options, {}, error);
  if (!game) {
    err << error << "\n";
    return 2;
  }
  tb::World& world = game->world();
  TraceOutput trace;
  // Opened before the player starts, so that the trace can also take what the start journals.
  if (!trace.open(world, trace_to, out, error)) {
    err << "trailbound replay: " << error << "\n";
    return 2;
  }
  ReplayPlayer player(std::move(replay));
  if (!player.start(*game, error)) {
    err << "trailbound replay: " << file << ": " << error << "\n";
    return 2;
  }

  // The autopilot only watches here: what it sees makes the same line as when it plays.
  // It counts a level's ad requests up to its last look, after each frame; when it
  // plays, it counts up to its tap that leaves the level. So a level left in a frame (a
  // load of the next level in it, or the replay's end) also counts what the frame's
  // input asked for.
  Autopilot watcher;
  watcher.observe(world);
  std::vector<std::int64_t> late_ads;
  const tb::AdService& ads = tb::ads_of(world);
  // Taken after the start, so that requests made by the start itself are not counted as the first
  // frame's.
  std::int64_t ads_seen = ads.requests();
  std::int64_t last_input_ads = 0;
  std::optional<tb::PoseTrace> poses;
  if (pose_rate > 0.0) poses.emplace(pose_rate);
  while (!player.done() && !world.quit_requested()) {
    world.begin_frame(player.next_frame_time());
    player.apply(world);
    // Measured before finish_frame, so requests the rest of the frame makes stay out. With 4 seen
    // at the last frame's end and 5 now, it is 1.
    last_input_ads = ads.requests() - ads_seen;
    const std::size_t levels = watcher.reports().size();
    world.finish_frame();
    if (poses) poses->frame(world);
    player.frame_finished(world);
    watcher.observe(world);
    if (!world.fatal_error().empty()) {
      err << world.fatal_error() << "\n";
      return 2;
    }
    late_ads.resize(watcher.reports().size(), 0);
    // A longer list means a level was loaded in this frame, so the input's requests belong to the
    // one before it: going from 1 report to 2, entry 0 gets them. The first load has no earlier
    // level, hence the test for levels above 0.
    if (levels > 0 && watcher.reports().size() > levels) late_ads[levels - 1] = last_input_ads;
    ads_seen = ads.requests();
    if (trace.failed()) break;
  }
  // The same correction for a level still being watched when the replay ends, using the last
  // frame's figure.
  if (watcher.current() != nullptr && !late_ads.empty()) late_ads.back() = last_input_ads;
  trace.close();
  // Asked again after close, so that a failure while closing counts too.
  if (trace.failed()) {
    err << "trailbound replay: " << trace.failure() << "\n";
    return 1;
  }
  // With the trace on standard output, the reports move to err and leave out to the JSON Lines.
  std::ostream& lines = trace_to == "-" ? err : out;
  bool any = false;
  for (std::size_t i = 0; i < watcher.reports().size(); ++i) {
    // A copy, so the late requests are added for printing only and the watcher's own report stays
    // unchanged.
    LevelReport report = watcher.reports()[i];
    if (report.level < 0) continue;  // a load the replay ended in
    if (i < late_ads.size()) report.ad_requests += late_ads[i];
    lines << format_report(report) << "\n";
    any = true;
  }
  if (!any) {
    lines << "replayed " << player.frame() << " frames, ended in scene "
          << (world.scene() != nullptr ? world.scene()->name() : std::string("none")) << "\n";
  }
  // 0 means the run never parted from the recording. The reports are already printed by now, so
  // they appear even when the command returns 1. This test comes before the one for stray input,
  // so a run with both faults names only the parting.
  if (player.parted_at() != 0) {
    err << "trailbound replay: " << file << ": parts from the recorded run at second " << player.parted_at()
        << " of its game time (the state differs from the recording's)\n";
    return 1;
  }
  if (!player.stray().empty()) {
    err << "trailbound replay: " << file << ": " << player.stray()
        << ": the game went another way than the recorded run\n";
    return 1;
  }
  return 0;
}

}  // namespace app
