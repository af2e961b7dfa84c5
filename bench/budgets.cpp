/*
 * Gathers the figures of a benchmark run and judges them against fixed limits. The reporter turns
 * each run it is handed into a Row while the console output goes on as usual. Once the runs are
 * over, print_budgets looks figures up by row name, counter key and aggregate, and a Table prints
 * them and keeps the verdict. Lines for the closing report wait in a list shared by the whole
 * program, so they must be added before print_budgets is called.
 */
#include "bench/budgets.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "game/levels.h"

namespace bench {
namespace {

// The row of a benchmark's aggregate ("median", "mean"), or the single run when it was
// not repeated.
const Row* find(const std::vector<Row>& rows, const std::string& name, const std::string& aggregate = "median") {
  // A single run is only the fallback, so the scan goes on past it: a row with the wanted
  // aggregate may come later and wins. Rows of other aggregates are passed over. The result points
  // into rows and is null when neither kind is there.
  const Row* single = nullptr;
  for (const Row& r : rows) {
    if (r.name != name) continue;
    if (r.aggregate == aggregate) return &r;
    if (r.aggregate.empty() && single == nullptr) single = &r;
  }
  return single;
}

std::optional<double> counter(const std::vector<Row>& rows, const std::string& name, const std::string& key,
                              const std::string& aggregate = "median") {
  const Row* r = find(rows, name, aggregate);
  if (r == nullptr) return std::nullopt;
  // A missing key has to stay distinct from a counter of 0, which would pass as a good figure.
  auto it = r->counters.find(key);
  if (it == r->counters.end()) return std::nullopt;
  return it->second;
}

std::optional<double> time_of(const std::vector<Row>& rows, const std::string& name) {
  // The figure is in the unit the benchmark was registered with, so the "ms" limits in
  // print_budgets rely on those benchmarks keeping kMillisecond.
  const Row* r = find(rows, name);
  if (r == nullptr) return std::nullopt;
  return r->real_time;
}

std::vector<std::string>& reports() {
  static std::vector<std::string> lines;
  return lines;
}

struct Table {
  // Starts true and can only fall, so one missed limit decides the verdict whatever is printed
  // after it.
  bool all_ok = true;
  void line(const std::string& what, std::optional<double> value, double limit, const char* unit) {
    // Returns before all_ok is touched: a figure that was not measured neither passes nor fails.
    if (!value) {
      std::printf("  %-56s %12s   budget %8.2f %-6s  not measured\n", what.c_str(), "-", limit, unit);
      return;
    }
    // The limit itself is allowed, as the budgets of 0.0 need: a mean of 0 passes, while one
    // allocation in one of five plays gives 0.2 and is over.
    const bool ok = *value <= limit;
    all_ok = all_ok && ok;
    std::printf("  %-56s %12.3f   budget %8.2f %-6s  %s\n", what.c_str(), *value, limit, unit, ok ? "ok" : "OVER");
  }
};

}  // namespace

void add_report(std::string line) { reports().push_back(std::move(line)); }

CollectingReporter::CollectingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    Row row;
    // The benchmark and its arguments, without the repetition and timing suffixes.
    row.name = run.run_name.function_name;
    // Gives "Frame/3", or "Campaign/trace:0" where the argument has a name. print_budgets looks
    // for exactly these strings, so a renamed benchmark or argument would show up as not measured.
    if (!run.run_name.args.empty()) row.name += "/" + run.run_name.args;
    row.aggregate = run.aggregate_name;
    row.real_time = run.GetAdjustedRealTime();
    for (const auto& [key, c] : run.counters) row.counters[key] = c.value;
    rows_.push_back(std::move(row));
  }
  // The base class does the printing; without this call the console would show no results.
  ConsoleReporter::ReportRuns(runs);
}

bool print_budgets(const std::vector<Row>& rows) {
  Table t;
  std::printf("\nBudgets (median of repeated runs; allocations: their mean):\n");
  for (int level = game::first_level; level < game::level_count; ++level) {
    const std::string name = "Frame/" + std::to_string(level);
    const std::string label = "frame, level " + std::to_string(level + 1);
    t.line(label + ": median", counter(rows, name, "median_us"), 100.0, "us");
    t.line(label + ": 99th percentile", counter(rows, name, "p99_us"), 400.0, "us");
    // Any allocation in any play counts: the mean of the plays, not their median.
    t.line(label + ": heap allocations after its first second", counter(rows, name, "allocs_after_1s", "mean"), 0.0,
           "");
  }
  for (int level = game::first_level; level < game::level_count; ++level) {
    const std::string name = "PhysicsStep/" + std::to_string(level);
    // live_x is worked out within each repetition, so this is the median of the ratios, not the
    // ratio of two medians.
    t.line("physics step, level " + std::to_string(level + 1) + ": live / bare Bullet", counter(rows, name, "live_x"),
           1.5, "x");
  }
  for (int level = game::first_level; level < game::level_count; ++level) {
    const std::string name = "View/" + std::to_string(level);
    const std::string label = "page's view, level " + std::to_string(level + 1);
    t.line(label + ": median", counter(rows, name, "median_us"), 100.0, "us");
    t.line(label + ": heap allocations a frame", counter(rows, name, "allocs_per_frame"), 0.0, "");
  }
  t.line("SampleScene with terrain loaded from its files", time_of(rows, "SampleSceneLoad"), 60.0, "ms");
  t.line("whole campaign, journal off", time_of(rows, "Campaign/trace:0"), 5000.0, "ms");
  t.line("whole campaign, JSON trace to a file", time_of(rows, "Campaign/trace:1"), 3000.0, "ms");
  t.line("10x hidden level groups: frame cost ratio", counter(rows, "FrameGrowth", "copied_levels_x"), 1.2, "x");
  t.line("10x hidden level groups: page's view cost ratio", counter(rows, "ViewGrowth", "copied_levels_x"), 1.1, "x");
  t.line("10x live zones: frame cost ratio", counter(rows, "FrameGrowth", "more_zones_x"), 3.0, "x");
  t.line("ruts, level 3: frame median / ground without ruts", counter(rows, "RutFrame", "median_x"), 1.2, "x");
  t.line("ruts, level 3: frame 99th percentile / without ruts", counter(rows, "RutFrame", "p99_x"), 1.2, "x");
  t.line("peak resident memory of `trailbound campaign`", counter(rows, "CampaignMemory", "peak_rss_mb"), 128.0, "MB");
  for (int level = game::first_level; level < game::level_count; ++level) {
    t.line("frame under node / native, level " + std::to_string(level + 1),
           counter(rows, "WebFrame/" + std::to_string(level), "web_x"), 2.5, "x");
  }
  if (!reports().empty()) std::printf("Reported, without a budget yet:\n");
  for (const std::string& line : reports()) std::printf("  %s\n", line.c_str());
  std::printf("%s\n", t.all_ok ? "every measured budget holds" : "a budget is missed");
  // Also true when nothing was measured; main turns the result into the exit code.
  return t.all_ok;
}

}  // namespace bench
