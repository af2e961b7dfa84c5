#pragma once
// The trailbound command run from a test: in this process (main_command with string
// streams), or as the real executable, for what must hold across processes.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/commands.h"
#include "tests/support/temp_dir.h"

namespace test {

struct CommandResult {
  int code;
  std::string out;
  std::string err;
};

inline CommandResult run_command(const app::Args& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = app::main_command(args, out, err);
  return {code, out.str(), err.str()};
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Runs "trailbound ARGS" through the shell (args as the shell reads them), standard
/// output to stdout_to (default: a file in dir, read back), standard error to a file in dir.
inline CommandResult run_process(const std::string& args, const TempDir& dir, const std::string& stdout_to = "") {
  const char* exe = std::getenv("TRAILBOUND_EXE");
  if (exe == nullptr) exe = TRAILBOUND_TEST_EXE;
  const std::string out = stdout_to.empty() ? dir / "out" : stdout_to;
  const std::string cmd = std::string(exe) + " " + args + " >" + out + " 2>" + (dir / "err");
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, stdout_to.empty() ? read_file(out) : "",
          read_file(dir / "err")};
}

}  // namespace test
