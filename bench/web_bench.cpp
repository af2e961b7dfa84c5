// The browser build beside the native one. The command built for node
// (build/web/app/trailbound.js: the same engine, game and autopilot, and Bullet compiled
// by emscripten, as the page's module has them) plays a level while this process plays
// it natively, in turn within each repetition, so that the machine's drift falls on both.
// And, reported only: whether the autopilot's play of each level journals the same lines
// in both builds (tests/app/every_build_test.cpp asserts it).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/level_timing.h"
#include "bench/bench_game.h"
#include "bench/budgets.h"
#include "game/levels.h"

namespace {

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string node_command() { return quoted(TRAILBOUND_NODE) + " " + quoted(TRAILBOUND_WEB_COMMAND); }

bool web_command_built(benchmark::State& state) {
  const std::filesystem::path js(TRAILBOUND_WEB_COMMAND);
  if (std::filesystem::exists(js) && std::filesystem::exists(std::filesystem::path(js).replace_extension(".wasm"))) {
    return true;
  }
  state.SkipWithError("no browser build of the command (make bench builds it: build/web/app/trailbound.js)");
  return false;
}

// Standard output of a shell command; false when it could not run or exited non-zero.
bool output_of(const std::string& command, std::string& out) {
  out.clear();
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return false;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  return pclose(p) == 0;
}

// The median frame from the table of `trailbound bench --level N` under node: its row of
// that level, whether or not the autopilot reached the win panel.
bool web_median(int level, double& median_us) {
  std::string out;
  output_of(node_command() + " bench --level " + std::to_string(level), out);
  for (std::size_t at = 0; at < out.size(); at = out.find('\n', at) + 1) {
    int got_level = -1;
    int frames = 0;
    if (std::sscanf(out.c_str() + at, "%d %d %lf", &got_level, &frames, &median_us) == 3 && got_level == level)
      return true;
    if (out.find('\n', at) == std::string::npos) break;
  }
  return false;
}

void WebFrame(benchmark::State& state) {
  if (!web_command_built(state)) return;
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    bench::BenchGame game;
    const double native = app::time_level(game.game(), level).median_us;
    double web = 0.0;
    if (!web_median(level, web)) {
      state.SkipWithError("the browser build's bench gave no figure (see its errors above)");
      return;
    }
    state.counters["native_us"] = native;
    state.counters["web_us"] = web;
    state.counters["web_x"] = web / native;
  }
}
BENCHMARK(WebFrame)
    ->DenseRange(game::first_level, game::last_level)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kSecond);

std::string clipped(const std::string& line) { return line.size() > 150 ? line.substr(0, 150) + "..." : line; }

// "same", or where the two journals part: the line number and both lines.
std::string compare_journals(const std::string& native_file, const std::string& web_file) {
  std::ifstream a(native_file);
  std::ifstream b(web_file);
  std::string la;
  std::string lb;
  for (long line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, la));
    const bool more_b = static_cast<bool>(std::getline(b, lb));
    if (!more_a && !more_b) return "same (" + std::to_string(line - 1) + " lines)";
    if (more_a != more_b || la != lb) {
      return "they part at line " + std::to_string(line) + "\n      native: " + (more_a ? clipped(la) : "(ended)") +
             "\n      browser: " + (more_b ? clipped(lb) : "(ended)");
    }
  }
}

void WebJournal(benchmark::State& state) {
  if (!web_command_built(state)) return;
  const int level = static_cast<int>(state.range(0));
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string stem = "trailbound-bench-journal-" + std::to_string(getpid());
  const std::string native_file = (dir / (stem + "-native.jsonl")).string();
  const std::string web_file = (dir / (stem + "-web.jsonl")).string();
  const std::string args = " run --level " + std::to_string(level) + " --autopilot --prefs :memory: --trace ";
  const std::string quiet = " >/dev/null 2>&1";
  for (auto _ : state) {
    std::string out;
    const bool native_ran = output_of(
        quoted(std::string(TRAILBOUND_BENCH_EXE_DIR) + "/trailbound") + args + quoted(native_file) + quiet, out);
    const bool web_ran = output_of(node_command() + args + quoted(web_file) + quiet, out);
    std::string line = "journal of level " + std::to_string(level + 1) + " (autopilot), native vs browser: ";
    if (!native_ran || !web_ran)
      line += std::string("(") + (native_ran ? "" : "native ") + (web_ran ? "" : "browser ") + "run did not finish) ";
    bench::add_report(line + compare_journals(native_file, web_file));
  }
  std::filesystem::remove(native_file);
  std::filesystem::remove(web_file);
}
BENCHMARK(WebJournal)->DenseRange(game::first_level, game::last_level)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
