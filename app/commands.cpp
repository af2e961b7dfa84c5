#include "app/commands.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

namespace app {

namespace {
constexpr const char* main_help =
    "usage: trailbound COMMAND [ARGS]\n"
    "Commands:\n"
    "  campaign  play the whole game headless, splash to tenth level (trailbound campaign --help)\n"
    "  run       run the game headless (trailbound run --help)\n"
    "  replay    play back a recorded run headless (trailbound replay --help)\n"
    "  prefs     read or write the stored preferences (trailbound prefs --help)\n"
    "  bench     time the levels on this device (trailbound bench --help)\n";

int dispatch(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "trailbound: needs a command (see trailbound --help)\n";
    return 2;
  }
  const std::string& cmd = args[0];
  const Args rest(args.begin() + 1, args.end());
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    out << main_help;
    return 0;
  }
  if (cmd == "run") return run_command(rest, out, err);
  if (cmd == "campaign") return campaign_command(rest, out, err);
  if (cmd == "prefs") return prefs_command(rest, out, err);
  if (cmd == "bench") return bench_command(rest, out, err);
  if (cmd == "replay") return replay_command(rest, out, err);
  err << "trailbound: unknown command '" << cmd << "' (see trailbound --help)\n";
  return 2;
}
}  // namespace

int main_command(const Args& args, std::ostream& out, std::ostream& err) {
  int code = 0;
  // Loading reports running out of memory with the file it was reading; anywhere
  // else it is still one line and the exit code of bad input, never an abort.
  try {
    code = dispatch(args, out, err);
  } catch (const std::bad_alloc&) {
    err << "trailbound: out of memory\n";
    return 2;
  }
  // What a command printed counts only once it is out: `prefs list > /dev/full` fails.
  errno = 0;
  out.flush();
  if (!out && code == 0) {
    const int why = errno;
    err << "trailbound: cannot write to standard output" << (why != 0 ? std::string(": ") + std::strerror(why) : "")
        << "\n";
    return 1;
  }
  return code;
}

}  // namespace app
