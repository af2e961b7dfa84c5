#pragma once
// The trailbound command's subcommands. Each takes its arguments (without the
// program and subcommand names) and returns the exit code: 0 on success, 2 on bad
// input (one line on err), 1 when a run could not finish.
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

using Args = std::vector<std::string>;

int run_command(const Args& args, std::ostream& out, std::ostream& err);
int campaign_command(const Args& args, std::ostream& out, std::ostream& err);
int prefs_command(const Args& args, std::ostream& out, std::ostream& err);
int bench_command(const Args& args, std::ostream& out, std::ostream& err);
int replay_command(const Args& args, std::ostream& out, std::ostream& err);
/// The whole command line: "trailbound SUBCOMMAND ...".
int main_command(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace app
