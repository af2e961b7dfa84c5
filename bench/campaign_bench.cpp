// The whole game as `trailbound campaign` plays it: the splash, the menus and all ten
// levels through the autopilot, with a fresh temporary store; once with the journal
// off and once writing the JSON trace to a file. And the command's peak resident
// memory, measured on a child process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/commands.h"

extern char** environ;

namespace {

void run_campaign(benchmark::State& state, bool trace) {
  const std::string trace_file =
      (std::filesystem::temp_directory_path() / ("trailbound-bench-trace-" + std::to_string(getpid()))).string();
  for (auto _ : state) {
    app::Args args{"campaign"};
    if (trace) args.insert(args.end(), {"--trace", trace_file});
    std::ostringstream out;
    std::ostringstream err;
    if (app::main_command(args, out, err) != 0) state.SkipWithError(err.str().c_str());
  }
  std::filesystem::remove(trace_file);
}

void Campaign(benchmark::State& state) { run_campaign(state, state.range(0) == 1); }
BENCHMARK(Campaign)->ArgName("trace")->Arg(0)->Arg(1)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
    benchmark::kMillisecond);

// Peak resident memory of the real command, from the kernel's account of the child.
void CampaignMemory(benchmark::State& state) {
  const std::string exe = std::string(TRAILBOUND_BENCH_EXE_DIR) + "/trailbound";
  for (auto _ : state) {
    char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>("campaign"), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("trailbound campaign did not finish");
      return;
    }
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  }
}
BENCHMARK(CampaignMemory)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
