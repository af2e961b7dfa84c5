/*
 * Runs the game without a window for a set number of frames and reports how it ended. Options are
 * read and checked first, then the input file, content, scene, trace and replay file, and last the
 * store is opened and the game started. Each turn of the loop begins a frame, applies scripted or
 * autopilot input, finishes the frame and lets the observers look at it. Afterwards the trace is
 * closed, the replay written and the result printed. The exit code is 2 for a refused run or a
 * fatal game error, 1 for a run whose output, goal or stored progress failed, and 0 otherwise.
 */
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/arg_reader.h"
#include "app/autopilot.h"
#include "app/commands.h"
#include "app/game_setup.h"
#include "app/input_script.h"
#include "app/replay_recorder.h"
#include "app/trace_sink.h"
#include "engine/core/one_line.h"
#include "engine/services/preferences.h"
#include "engine/vehicle/pose_trace.h"
#include "game/frontend/LevelSlection.h"
#include "game/levels.h"

namespace app {

namespace {

// The help says which index is the last level in words ("9 = tenth").
static_assert(game::level_count == 10, "trailbound run --help names the tenth level");
constexpr const char* run_help =
    "usage: trailbound run [--scene NAME | --level N] [--until SECONDS] [--fps N]\n"
    "                      [--input FILE] [--trace FILE|-] [--prefs PATH] [--memory-mb N]\n"
    "                      [--content DIR] [--autopilot [--skip-cutscenes]] [--record FILE]\n"
    "Every flag's value may follow it or be joined to it with '=' (--level=3).\n"
    "Runs the game headless, frame by frame.\n"
    "  --scene NAME     start at that scene (Splash, MainMenu, SampleScene)\n"
    "  --level N        play level N (0 = first, 9 = tenth) in SampleScene\n"
    "                   (neither: start at the splash scene, as the game does)\n"
    "  --until SECONDS  stop after this much game time (default 60; 600 with --autopilot)\n"
    "  --fps N          frames per second of game time (default 60)\n"
    "  --input FILE     timed taps, handler calls and driving input (a plain file, 1 MB at most)\n"
    "  --trace FILE|-   write the journal as JSON Lines to FILE or standard output\n"
    "  --trace-poses HZ journal each vehicle's pose HZ times a game second (with --trace)\n"
    "  --prefs PATH     stored preferences file; :memory: keeps nothing\n"
    "  --memory-mb N    report N MB of system memory to the game\n"
    "  --content DIR    read scenes from DIR instead of the game's content\n"
    "  --autopilot      play the --level as a player would, up to a tap on the win\n"
    "                   panel; prints what it saw as one line, exit 1 if it never got there\n"
    "  --skip-cutscenes with --autopilot: tap the skip buttons of the cutscenes\n"
    "  --record FILE    write the run's input as a replay (trailbound replay FILE plays it)\n";

// Defaults double as "not given": an empty string, level -1 and pose rate 0. Level 0 is a real
// level, so tests for it use >= 0.
struct RunOptions {
  GameOptions game;
  std::string scene;
  int level = -1;
  double until = 60.0;
  // Tells an explicit --until 60 from the default, so that the autopilot's longer default does not
  // replace what was asked for.
  bool until_given = false;
  bool autopilot = false;
  bool skip_cutscenes = false;
  int fps = 60;
  std::string input;
  std::string trace;
  double pose_rate = 0.0;
  std::string record;
};

// Fills o flag by flag. A value that is missing or out of range leaves its field at the default,
// and the closing failed() check turns the error into false.
bool read_options(const Args& args, RunOptions& o, ArgReader& r) {
  while (auto a = r.next()) {
    if (*a == "--scene") {
      if (auto v = r.value_of(*a)) o.scene = *v;
    } else if (*a == "--level") {
      if (auto v = r.value_of(*a)) {
        if (auto n = r.integer(*a, *v, game::first_level, game::last_level)) o.level = static_cast<int>(*n);
      }
    } else if (*a == "--until") {
      if (auto v = r.value_of(*a)) {
        if (auto n = r.number(*a, *v, 0.0, 1e7)) {
          o.until = *n;
          o.until_given = true;
        }
      }
    } else if (*a == "--fps") {
      if (auto v = r.value_of(*a)) {
        if (auto n = r.integer(*a, *v, 1, 1000)) o.fps = static_cast<int>(*n);
      }
    } else if (*a == "--input") {
      if (auto v = r.value_of(*a)) o.input = *v;
    } else if (*a == "--trace") {
      if (auto v = r.value_of(*a)) o.trace = *v;
    } else if (*a == "--trace-poses") {
      if (auto v = r.value_of(*a)) {
        if (auto n = r.number(*a, *v, tb::min_pose_rate, tb::max_pose_rate)) o.pose_rate = *n;
      }
    } else if (*a == "--prefs") {
      if (auto v = r.value_of(*a)) o.game.prefs_path = *v;
    } else if (*a == "--memory-mb") {
      if (auto v = r.value_of(*a)) {
        if (auto n = r.integer(*a, *v, 0, 1 << 30)) o.game.memory_mb = static_cast<std::int32_t>(*n);
      }
    } else if (*a == "--content") {
      if (auto v = r.value_of(*a)) o.game.content_dir = *v;
    } else if (*a == "--autopilot") {
      if (r.once(*a)) o.autopilot = true;
    } else if (*a == "--record") {
      if (auto v = r.value_of(*a)) o.record = *v;
    } else if (*a == "--skip-cutscenes") {
      if (r.once(*a)) o.skip_cutscenes = true;
    } else {
      r.fail("unknown argument '" + *a + "' (see trailbound run --help)");
    }
  }
  // Combinations are judged after the loop, since flags may come in any order, and only while
  // nothing has failed, so the first error is the one reported.
  if (!r.failed() && !o.scene.empty() && o.level >= 0) r.fail("--scene and --level cannot be combined");
  if (!r.failed() && o.pose_rate > 0.0 && o.trace.empty()) r.fail("--trace-poses needs --trace");
  if (!r.failed() && o.skip_cutscenes && !o.autopilot) r.fail("--skip-cutscenes needs --autopilot");
  if (!r.failed() && o.autopilot && o.level < 0) r.fail("--autopilot needs --level N");
  if (!r.failed() && o.autopilot && !o.input.empty()) r.fail("--autopilot plays on its own: drop --input");
  // Has to wait until all flags are read: --until may come after --autopilot.
  if (!o.until_given && o.autopilot) o.until = 600.0;
  // The autopilot's times are not a player's: its runs keep no best times or ghosts.
  if (o.autopilot) o.game.keep_records = false;
  (void)args;
  return !r.failed();
}

}  // namespace

int run_command(const Args& args, std::ostream& out, std::ostream& err) {
  // Looks through every argument before any parsing, so --help wins even beside a wrong flag or in
  // the place of a flag's value.
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      out << run_help;
      return 0;
    }
  }
  RunOptions o;
  ArgReader r(args, "run");
  if (!read_options(args, o, r)) {
    err << r.error() << "\n";
    return 2;
  }

  // Everything the command line names is checked before the store is opened: a refused
  // run leaves no store made, moved or changed.
  std::string error;
  std::string input_text;
  // Only reads the text. Parsing needs the world's registry and so waits until the game is loaded.
  if (!o.input.empty() && !read_input_file(o.input, input_text, error)) {
    err << "trailbound run: " << error << "\n";
    return 2;
  }

  std::unique_ptr<Game> game = Game::load(o.game, error);
  if (!game) {
    err << error << "\n";
    return 2;
  }
  // A reference into game, which must outlive everything below that uses world.
  tb::World& world = game->world();

  std::vector<InputLine> lines;
  if (!o.input.empty() && !parse_input_script(input_text, o.input, world.registry(), lines, error)) {
    err << error << "\n";
    return 2;
  }

  // Index 0, the first scene of the content, is used when neither --scene nor --level is given.
  int first = 0;
  if (!o.scene.empty()) {
    first = game->scenes().index_of(o.scene);
    if (first < 0) {
      err << "trailbound run: no scene called '" << o.scene << "'\n";
      return 2;
    }
  } else if (o.level >= 0) {
    first = game->scenes().index_of("SampleScene");
    if (first < 0) {
      err << "trailbound run: the content has no SampleScene\n";
      return 2;
    }
  }

  TraceOutput trace;
  if (!trace.open(world, o.trace, out, error)) {
    err << "trailbound run: " << error << "\n";
    return 2;
  }
  // Opened now, so a replay that could not be kept stops the run before it starts.
  std::ofstream record_file;
  if (!o.record.empty()) {
    // Truncates at once: an earlier file of that name is already empty if the run fails later on.
    record_file.open(o.record, std::ios::binary | std::ios::trunc);
    if (!record_file) {
      err << tb::one_line("trailbound run: cannot write replay file '" + o.record + "'") << "\n";
      return 2;
    }
  }

  auto warn = [&err](std::string_view line) { err << "warning: " << line << "\n"; };
  if (!game->open_prefs(o.game, warn, error)) {
    err << "trailbound run: " << error << "\n";
    return 2;
  }
  // Set before start so that the first scene begins with it; ReplayPlayer::start keeps the same
  // order.
  if (o.level >= 0) game::LevelSlection::LevelNo = o.level;
  if (!game->start(first, error)) {
    err << error << "\n";
    return 2;
  }

  // Declared after game and so destroyed before it: its destructor takes the listener off a world
  // that still exists. Without --record it never begins, and its calls in the loop return at once.
  ReplayRecorder recorder;
  if (!o.record.empty()) {
    // Begins after the scene has started and before the first frame, so the clock, settings and
    // level it stores are those the run sets out with. The scene name comes from first, which
    // covers a run without --scene too.
    recorder.begin(world, game->content_hash(), game->scenes().entries()[static_cast<std::size_t>(first)].name,
                   game::LevelSlection::LevelNo);
  }
  InputPlayer input(std::move(lines));
  std::unique_ptr<Autopilot> pilot;
  if (o.autopilot) pilot = std::make_unique<Autopilot>(AutopilotOptions{o.skip_cutscenes});
  // The run plays one level: it ends with the frame of the tap that leaves it.
  auto level_left = [&pilot] { return pilot && !pilot->reports().empty() && pilot->reports().front().left; };
  // The frame count below rounds a part frame up: 0.5 s at 25 fps is 12.5 and gives 13 frames. The
  // small subtraction absorbs floating-point error, as 0.07 * 100 comes out as 7.000000000000001
  // and would otherwise give 8 frames instead of 7.
  const double frame_time = 1.0 / o.fps;
  // Run time counts frames, not scaled time, so a run ends even if the game stops its clock.
  const auto frames = static_cast<std::uint64_t>(std::ceil(o.until * o.fps - 1e-9));
  std::optional<tb::PoseTrace> poses;
  if (o.pose_rate > 0.0) poses.emplace(o.pose_rate);
  std::uint64_t frame = 0;
  // The conditions are tested before each frame, so --until 0 runs none, and after a normal end
  // frame is the number of frames finished.
  for (; frame < frames && !world.quit_requested() && !level_left(); ++frame) {
    world.begin_frame(frame_time);
    // Must follow begin_frame, which sets the frame time it records, and come before the input, so
    // that the frame an input is stamped with already has its time.
    recorder.frame_began();
    // Input goes in between begin_frame and finish_frame, the same place where ReplayPlayer::apply
    // puts it during playback.
    input.apply_due(world);
    if (pilot) pilot->act(world);
    world.finish_frame();
    if (poses) poses->frame(world);
    // Hashes the state after finish_frame, where the player compares it. Anything that changed the
    // world between the two calls would have to be repeated in playback.
    recorder.frame_finished();
    if (pilot) pilot->observe(world);
    // Leaves at once with 2, without writing a replay: the file opened for --record stays empty.
    if (!world.fatal_error().empty()) {
      err << world.fatal_error() << "\n";
      return 2;
    }
    if (trace.failed()) break;
  }
  trace.close();
  // Asked again after close, so a failure that appears only while closing still ends the run with
  // 1.
  if (trace.failed()) {
    err << "trailbound run: " << trace.failure() << "\n";
    return 1;
  }
  if (!o.record.empty()) {
    recorder.end();
    const std::string text = write_replay(recorder.replay());
    // Cleared so that an error left by an earlier call is not given as the reason.
    errno = 0;
    record_file.write(text.data(), static_cast<std::streamsize>(text.size()));
    record_file.close();
    // Tested after close because close flushes the buffer, and a full disk may show only then.
    // Streams need not set errno, so the reason is added only when there is one.
    if (!record_file) {
      const int why = errno;
      err << tb::one_line("trailbound run: cannot write the replay to '" + o.record + "'" +
                          (why != 0 ? std::string(": ") + std::strerror(why) : std::string()))
          << "\n";
      return 1;
    }
  }
  // Input that was not used only warns; the exit code stays as it is.
  if (const std::string missed = input.missed_summary(o.input); !missed.empty()) err << "warning: " << missed << "\n";
  // Progress another game kept from the store is a failure of the run, not a warning.
  const std::string& lost = world.prefs().store().locked_out();
  // Gives the exit code for both ways a run can end well, with the autopilot or without.
  const auto ended = [&] {
    if (lost.empty()) return 0;
    err << "trailbound run: " << lost << "; what it could not write is lost\n";
    return 1;
  };
  if (pilot) {
    // Only the first report counts, as in level_left, which ended the loop on it. No report, or
    // one whose level was not left, means that time ran out or the game quit first.
    const LevelReport* report = pilot->reports().empty() ? nullptr : &pilot->reports().front();
    if (report == nullptr || !report->left) {
      err << "trailbound run: level " << o.level << " not finished after " << static_cast<double>(frame) / o.fps
          << " s: the autopilot was waiting for " << pilot->waiting_for() << "\n";
      return 1;
    }
    (o.trace == "-" ? err : out) << format_report(*report) << "\n";
    return ended();
  }
  // With the trace on standard output the summary is dropped, so that output holds nothing but
  // JSON Lines. The autopilot's report goes to err in that case.
  if (o.trace != "-") {
    out << "ran " << frame << " frames (" << static_cast<double>(frame) / o.fps << " s of game time), ended in scene "
        << (world.scene() != nullptr ? world.scene()->name() : std::string("none"))
        << (world.quit_requested() ? " after the game quit" : "") << "\n";
  }
  return ended();
}

}  // namespace app
