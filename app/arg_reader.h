#pragma once
// Reading a subcommand's flags: each flag once, values checked, one clear line on error.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

class ArgReader {
 public:
  ArgReader(const std::vector<std::string>& args, std::string command) : args_(args), command_(std::move(command)) {}

  /// Next argument, or nullopt at the end.
  std::optional<std::string> next();
  /// The value after flag; sets the error if it is missing.
  std::optional<std::string> value_of(const std::string& flag);
  /// Parses text as an integer in [lo, hi] for flag; sets the error otherwise.
  std::optional<std::int64_t> integer(const std::string& flag, const std::string& text, std::int64_t lo,
                                      std::int64_t hi);
  std::optional<double> number(const std::string& flag, const std::string& text, double lo, double hi);
  /// Records that flag was seen; false (with an error) if it was seen before.
  bool once(const std::string& flag);
  void fail(const std::string& message);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const std::vector<std::string>& args_;
  std::string command_;
  std::size_t at_ = 0;
  std::vector<std::string> seen_;
  std::string error_;
};

}  // namespace app
