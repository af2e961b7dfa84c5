// Arbitrary bytes as an input script. A refused script gives one line naming the
// file and line; an accepted one holds only lines a run can play.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_world.h"

// Builds the shared world before the first input, so neither the set-up time nor unreadable
// content is put down to a fuzzed script.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::game_world();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<app::InputLine> lines;
  std::string error;
  if (!app::parse_input_script(text, "fuzzed.txt", fuzz::game_world().registry(), lines, error)) {
    if (!fuzz::one_line(error)) fuzz::broken("a refused script needs one line of error, got '" + error + "'");
    if (error.rfind("fuzzed.txt:", 0) != 0) fuzz::broken("the error names no file and line: " + error);
    return 0;
  }
  // The same string went into the parser empty, so text here was written by a call that reported
  // success.
  if (!error.empty()) fuzz::broken("an accepted script came with an error: " + error);
  int last_line = 0;
  for (const app::InputLine& l : lines) {
    if (!std::isfinite(l.seconds) || l.seconds < 0.0) fuzz::broken("a line at no time");
    // Line numbers must rise strictly from 1: 2 then 5 passes, 2 then 2 stops the run.
    if (l.line <= last_line) fuzz::broken("lines out of file order");
    last_line = l.line;
    // Written as what must hold and then negated, so NaN, which fails every comparison, is caught
    // too.
    const bool drive_ok =
        std::fabs(l.throttle) <= 1.0f && std::fabs(l.steer) <= 1.0f && l.brake >= 0.0f && l.brake <= 1.0f;
    if (!drive_ok) fuzz::broken("driving input out of range");
    // Only a drive line may leave the target empty; the other kinds have to name what they act on.
    if (l.kind != app::InputLine::Kind::drive && l.target.empty()) fuzz::broken("a tap or call without a target");
  }
  return 0;
}
