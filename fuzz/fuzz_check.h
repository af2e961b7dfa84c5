#pragma once
// What the fuzz targets hold every input to.
#include <string>

namespace fuzz {

/// Stops the run with a message when a fuzzed call broke its contract, so the fuzzer
/// keeps the input as a crash.
[[noreturn]] void broken(const std::string& what);

/// True if text is one non-empty line without control codes (what every rejected
/// input must produce).
bool one_line(const std::string& text);

/// A temporary folder of this run, made on the first call (name starts with prefix)
/// and removed when the process exits. Stops the run if it cannot be made.
const std::string& run_folder(const char* prefix);

}  // namespace fuzz
