/*
 * Walks a subcommand's arguments from left to right and checks the values given to flags. A caller
 * loops on next, passes each flag to value_of or once, and may hand the text on to integer or
 * number. They share one slot for a value joined by "=" and one error; once an error is set, next
 * ends the loop, so the caller tests failed afterwards.
 */
#include "app/arg_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/one_line.h"

namespace app {

namespace {
std::string format_number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}
}  // namespace

std::optional<std::string> ArgReader::next() {
  if (joined_ && !failed()) fail(joined_flag_ + " takes no value");
  if (failed() || at_ >= args_.size()) return std::nullopt;
  const std::string& a = args_[at_++];
  const std::size_t eq = a.find('=');
  // In "--=x" the "=" is at index 2 with no name before it, so the argument comes back whole;
  // "--a=" splits into "--a" and an empty value.
  if (a.rfind("--", 0) != 0 || eq == std::string::npos || eq < 3) return a;
  joined_flag_ = a.substr(0, eq);
  joined_ = a.substr(eq + 1);
  return joined_flag_;
}

std::optional<std::string> ArgReader::value_of(const std::string& flag) {
  std::optional<std::string> value = std::move(joined_);
  // A moved-from optional still counts as set, so without the reset next would report a value
  // nobody took.
  joined_.reset();
  if (seen_before(flag)) return std::nullopt;
  if (!value) {
    if (at_ >= args_.size()) {
      fail(flag + " needs a value");
      return std::nullopt;
    }
    value = args_[at_++];
  }
  if (value->empty()) {
    fail(flag + " must not be empty");
    return std::nullopt;
  }
  return value;
}

bool ArgReader::once(const std::string& flag) {
  if (joined_) {
    fail(flag + " takes no value");
    return false;
  }
  return !seen_before(flag);
}

bool ArgReader::seen_before(const std::string& flag) {
  if (std::find(seen_.begin(), seen_.end(), flag) != seen_.end()) {
    fail(flag + " given twice");
    return true;
  }
  seen_.push_back(flag);
  return false;
}

std::optional<std::int64_t> ArgReader::integer(const std::string& flag, const std::string& text, std::int64_t lo,
                                               std::int64_t hi) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // For "12x", end stops at the x and the text is refused; errno catches values too large for long
  // long.
  if (text.empty() || end != text.c_str() + text.size() || errno != 0 || v < lo || v > hi) {
    fail(flag + " must be an integer from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not '" + text +
         "'");
    return std::nullopt;
  }
  return v;
}

std::optional<double> ArgReader::number(const std::string& flag, const std::string& text, double lo, double hi) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // NaN would pass both range comparisons, so isfinite has to turn it away, along with infinities
  // and overflow such as "1e999".
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < lo || v > hi) {
    fail(flag + " must be a number from " + format_number(lo) + " to " + format_number(hi) + ", not '" + text + "'");
    return std::nullopt;
  }
  return v;
}

void ArgReader::fail(const std::string& message) {
  // Arguments are quoted back as given; a stray control code must not reach the terminal.
  if (error_.empty()) error_ = tb::one_line("trailbound " + command_ + ": " + message);
}

}  // namespace app
