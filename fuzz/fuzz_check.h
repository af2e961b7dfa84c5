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

/// Copies the folder from, with everything below it, into to. Stops the run if it cannot.
void copy_folder(const std::string& from, const std::string& to);

/// Writes text as the whole of the file at path. Stops the run if it cannot.
void write_file(const std::string& path, const std::string& text);

}  // namespace fuzz
