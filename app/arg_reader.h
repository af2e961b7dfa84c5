#pragma once
// Reading a subcommand's flags: each flag once, values checked, one clear line on error.
// A flag's value follows it ("--prefs p.sqlite") or is joined to it ("--prefs=p.sqlite").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

class ArgReader {
 public:
  ArgReader(const std::vector<std::string>& args, std::string command) : args_(args), command_(std::move(command)) {}

  /// Next argument, or nullopt at the end. "--flag=value" comes back as "--flag", its
  /// value kept for value_of.
  std::optional<std::string> next();
  /// The value of flag, joined to it or the argument after it; sets the error if it is
  /// missing or empty (an unset variable in a script must not pick a default).
  std::optional<std::string> value_of(const std::string& flag);
  /// Parses text as an integer in [lo, hi] for flag; sets the error otherwise.
  std::optional<std::int64_t> integer(const std::string& flag, const std::string& text, std::int64_t lo,
                                      std::int64_t hi);
  std::optional<double> number(const std::string& flag, const std::string& text, double lo, double hi);
  /// Records that flag (one without a value) was seen; false (with an error) if it was
  /// seen before or was given a value.
  bool once(const std::string& flag);
  void fail(const std::string& message);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  bool seen_before(const std::string& flag);

  const std::vector<std::string>& args_;
  std::string command_;
  std::size_t at_ = 0;
  std::optional<std::string> joined_;  // the value of the last "--flag=value", until taken
  std::string joined_flag_;
  std::vector<std::string> seen_;
  std::string error_;
};

}  // namespace app
