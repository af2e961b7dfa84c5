// trailbound campaign: the whole game played headless by the autopilot, from the
// splash screen through the menus and all ten levels, with a line per level and a
// summary at the end.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include "app/arg_reader.h"
#include "app/autopilot.h"
#include "app/commands.h"
#include "app/game_setup.h"
#include "app/trace_sink.h"
#include "engine/vehicle/pose_trace.h"
#include "game/frontend/LevelSlection.h"
#include "game/levels.h"

namespace app {

namespace {

constexpr const char* campaign_help =
    "usage: trailbound campaign [--prefs PATH] [--skip-cutscenes] [--trace FILE|-] [--trace-poses HZ]\n"
    "                          [--realtime]\n"
    "Plays the whole game headless, as a player would: the splash screen, the main menu,\n"
    "the first mode's five levels, back to the menu, the second mode's five levels.\n"
    "Prints a line per level as it is finished and a summary at the end; exit 0 when all\n"
    "ten levels were finished, 1 (with what it was waiting for) when one was not.\n"
    "  --prefs PATH       stored preferences file to play with (the progress stays there);\n"
    "                     without it, a fresh temporary store, removed afterwards\n"
    "  --skip-cutscenes   tap the skip buttons of the cutscenes\n"
    "  --trace FILE|-     write the journal as JSON Lines to FILE or standard output\n"
    "                     (with -, the level lines and the summary go to standard error)\n"
    "  --trace-poses HZ   journal each vehicle's pose HZ times a game second (with --trace)\n"
    "  --realtime         one frame per 1/60 s of wall time, so a person can follow it\n"
    "Ctrl-C stops it (exit 1, with a line saying where) and still removes the temporary store.\n";

constexpr int fps = 60;

// Ctrl-C (or a kill) while a person watches: the campaign stops after the frame and
// still removes its temporary store. Holds the signal that asked.
volatile std::sig_atomic_t stop_asked = 0;
extern "C" void ask_stop(int signal) { stop_asked = signal; }

// The handlers for the length of one campaign, the ones before put back after.
struct StopOnSignal {
  StopOnSignal() {
    stop_asked = 0;
    before_int = std::signal(SIGINT, ask_stop);
    before_term = std::signal(SIGTERM, ask_stop);
  }
  ~StopOnSignal() {
    std::signal(SIGINT, before_int);
    std::signal(SIGTERM, before_term);
  }
  void (*before_int)(int);
  void (*before_term)(int);
};
constexpr int levels_in_campaign = game::level_count;
// No level, menu visit or loading screen takes this long; past it the campaign is stuck.
constexpr double stage_cap_seconds = 600.0;

struct CampaignOptions {
  std::string prefs;
  bool skip_cutscenes = false;
  std::string trace;
  double pose_rate = 0.0;
  bool realtime = false;
};

bool read_options(ArgReader& r, CampaignOptions& o) {
  while (auto a = r.next()) {
    if (*a == "--prefs") {
      if (auto v = r.value_of(*a)) o.prefs = *v;
    } else if (*a == "--trace") {
      if (auto v = r.value_of(*a)) o.trace = *v;
    } else if (*a == "--trace-poses") {
      if (auto v = r.value_of(*a)) {
        if (auto n = r.number(*a, *v, tb::min_pose_rate, tb::max_pose_rate)) o.pose_rate = *n;
      }
    } else if (*a == "--skip-cutscenes") {
      if (r.once(*a)) o.skip_cutscenes = true;
    } else if (*a == "--realtime") {
      if (r.once(*a)) o.realtime = true;
    } else {
      r.fail("unknown argument '" + *a + "' (see trailbound campaign --help)");
    }
  }
  if (!r.failed() && o.pose_rate > 0.0 && o.trace.empty()) r.fail("--trace-poses needs --trace");
  return !r.failed();
}

// A fresh folder for the store of a demonstration, removed with everything in it.
class TempStore {
 public:
  bool make(std::string& error) {
    std::error_code ec;
    std::random_device rd;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (!ec) {
      folder_ = base / ("trailbound-campaign-" + std::to_string(rd()) + std::to_string(rd()));
      std::filesystem::create_directories(folder_, ec);
    }
    if (ec) {
      error = "trailbound campaign: cannot make a temporary folder for the preferences: " + ec.message();
      folder_.clear();
      return false;
    }
    return true;
  }
  std::string file() const { return (folder_ / "prefs.sqlite").string(); }
  ~TempStore() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

 private:
  std::filesystem::path folder_;
};

std::string seconds_text(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", s);
  return buf;
}

void print_summary(std::ostream& out, const std::vector<LevelReport>& reports) {
  out << "\nlevel  finish (s)  checkpoints  win panel (s)  ads  objective\n";
  for (const LevelReport& r : reports) {
    char line[96];
    std::snprintf(line, sizeof line, "%5d  %10s  %11d  %13s  %3lld  ", r.level,
                  r.finished ? seconds_text(r.finish_seconds).c_str() : "-", r.checkpoints,
                  r.win_panel_seconds >= 0.0 ? seconds_text(r.win_panel_seconds).c_str() : "-",
                  static_cast<long long>(r.ad_requests));
    out << line << r.objective << "\n";
  }
}

// Where the campaign stands, for a line saying why it ends early: in a level, or in
// the front end on the way to the next one.
std::string where_line(const Autopilot& pilot, double seconds) {
  const std::vector<LevelReport>& reports = pilot.reports();
  std::string where;
  if (const LevelReport* level = pilot.current()) {
    const std::int32_t index = level->level >= 0 ? level->level : game::LevelSlection::LevelNo;
    where = "level " + std::to_string(index) + (level->left ? " left but the next scene not loaded" : " not left");
  } else {
    where = "level " + std::to_string(reports.empty() ? 0 : reports.back().level + 1) + " not reached";
  }
  return "trailbound campaign: " + where + " after " + seconds_text(seconds) + " s of game time";
}

// Where a person stopped the campaign: the level or the way to it, and how far in.
std::string stop_line(const Autopilot& pilot, int signal, double seconds) {
  const std::vector<LevelReport>& reports = pilot.reports();
  std::size_t finished = 0;
  for (const LevelReport& r : reports) finished += r.finished ? 1 : 0;
  std::string where;
  if (const LevelReport* level = pilot.current(); level != nullptr && !level->left) {
    const std::int32_t index = level->level >= 0 ? level->level : game::LevelSlection::LevelNo;
    where = "in level " + std::to_string(index) + ", " + seconds_text(seconds) + " s into it";
  } else {
    where = "in the front end on the way to level " + std::to_string(reports.empty() ? 0 : reports.back().level + 1);
  }
  return "trailbound campaign: stopped " + std::string(signal == SIGINT ? "by the user (Ctrl-C)" : "by SIGTERM") + " " +
         where + "; " + std::to_string(finished) + " of " + std::to_string(levels_in_campaign) + " levels finished";
}

}  // namespace

int campaign_command(const Args& args, std::ostream& out, std::ostream& err) {
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      out << campaign_help;
      return 0;
    }
  }
  CampaignOptions o;
  ArgReader r(args, "campaign");
  if (!read_options(r, o)) {
    err << r.error() << "\n";
    return 2;
  }
  // With the journal on standard output, the lines for a person go beside it.
  std::ostream& say = o.trace == "-" ? err : out;
  // From here on Ctrl-C stops the campaign between frames, loading included, and the
  // temporary store still goes.
  const StopOnSignal signals;

  // The content and the trace are checked before any store is made or opened.
  std::string error;
  GameOptions game_options;
  // Played by the autopilot: no best times or ghosts of its own.
  game_options.keep_records = false;
  std::unique_ptr<Game> game = Game::load(game_options, error);
  if (!game) {
    err << error << "\n";
    return 2;
  }
  tb::World& world = game->world();

  TraceOutput trace;
  if (!trace.open(world, o.trace, out, error)) {
    err << "trailbound campaign: " << error << "\n";
    return 2;
  }

  TempStore temp;
  if (o.prefs.empty()) {
    if (!temp.make(error)) {
      err << error << "\n";
      return 2;
    }
    game_options.prefs_path = temp.file();
    say << "progress is kept in a fresh temporary store, removed afterwards (--prefs PATH keeps it)\n";
    say.flush();
  } else {
    game_options.prefs_path = o.prefs;
  }
  auto warn = [&err](std::string_view line) { err << "warning: " << line << "\n"; };
  if (!game->open_prefs(game_options, warn, error)) {
    err << "trailbound campaign: " << error << "\n";
    return 2;
  }
  // A launch of the game: the level index starts at the first level.
  game::LevelSlection::LevelNo = 0;
  if (!game->start(0, error)) {
    err << error << "\n";
    return 2;
  }

  Autopilot pilot(AutopilotOptions{o.skip_cutscenes});
  std::optional<tb::PoseTrace> poses;
  if (o.pose_rate > 0.0) poses.emplace(o.pose_rate);
  const double frame_time = 1.0 / fps;
  const auto wall_start = std::chrono::steady_clock::now();
  std::size_t printed = 0;
  // A stage is a level's load or a visit of the main menu; each gets the same cap.
  std::size_t stage_reports = 0;
  int stage_visits = 0;
  std::uint64_t stage_frames = 0;
  const auto cap_frames = static_cast<std::uint64_t>(stage_cap_seconds * fps);
  for (std::uint64_t frame = 0; !pilot.menus().campaign_over(); ++frame) {
    if (stop_asked != 0) {
      err << stop_line(pilot, stop_asked, static_cast<double>(stage_frames) / fps) << "\n";
      return 1;
    }
    if (trace.failed()) {
      err << "trailbound campaign: " << trace.failure() << "\n";
      return 1;
    }
    if (world.quit_requested()) {
      err << "trailbound campaign: the game quit before the campaign was over\n";
      return 1;
    }
    if (pilot.reports().size() != stage_reports || pilot.menus().visits() != stage_visits) {
      stage_reports = pilot.reports().size();
      stage_visits = pilot.menus().visits();
      stage_frames = 0;
    }
    if (stage_frames++ >= cap_frames) {
      err << where_line(pilot, stage_cap_seconds) << ": the autopilot was waiting for " << pilot.waiting_for() << "\n";
      return 1;
    }
    if (o.realtime) {
      std::this_thread::sleep_until(wall_start +
                                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(static_cast<double>(frame) * frame_time)));
    }
    world.begin_frame(frame_time);
    pilot.act(world);
    world.finish_frame();
    if (poses) poses->frame(world);
    pilot.observe(world);
    if (!world.fatal_error().empty()) {
      err << world.fatal_error() << "\n";
      return 2;
    }
    for (; printed < pilot.reports().size() && pilot.reports()[printed].left; ++printed) {
      say << format_report(pilot.reports()[printed]) << "\n";
      say.flush();
    }
  }

  trace.close();
  if (trace.failed()) {
    err << "trailbound campaign: " << trace.failure() << "\n";
    return 1;
  }
  print_summary(say, pilot.reports());
  const std::vector<LevelReport>& reports = pilot.reports();
  for (int i = 0; i < levels_in_campaign; ++i) {
    const bool played = static_cast<std::size_t>(i) < reports.size() && reports[static_cast<std::size_t>(i)].level == i;
    if (!played || !reports[static_cast<std::size_t>(i)].finished) {
      err << "trailbound campaign: the campaign ended without level " << i << " finished\n";
      return 1;
    }
  }
  if (reports.size() != static_cast<std::size_t>(levels_in_campaign)) {
    err << "trailbound campaign: " << reports.size() << " level loads where the campaign has " << levels_in_campaign
        << "\n";
    return 1;
  }
  say << "all " << levels_in_campaign << " levels finished\n";
  return 0;
}

}  // namespace app
