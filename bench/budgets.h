#pragma once
// The performance budgets of the game and the figures the benchmarks reached.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

/// One reported benchmark run (an aggregate such as the median, or a single run).
struct Row {
  std::string name;       ///< e.g. "Frame/3"
  std::string aggregate;  ///< "median", "mean"... or "" for a single run
  double real_time = 0;   ///< in the benchmark's time unit
  std::map<std::string, double> counters;
};

/// Prints as the console reporter does and keeps every row.
class CollectingReporter final : public benchmark::ConsoleReporter {
 public:
  /// Colours only on a terminal.
  CollectingReporter();
  void ReportRuns(const std::vector<Run>& runs) override;
  const std::vector<Row>& rows() const { return rows_; }

 private:
  std::vector<Row> rows_;
};

/// Keeps a line for the report that print_budgets ends with: a figure that is
/// reported but has no budget yet.
void add_report(std::string line);

/// Prints every budget with its figure, then the reported lines; rows a filtered run did not produce are
/// listed as not measured. True when every measured figure is within its budget.
bool print_budgets(const std::vector<Row>& rows);

}  // namespace bench
