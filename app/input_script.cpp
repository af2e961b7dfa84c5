/*
 * Turns a text file into timed input and feeds it to a running world. read_input_file fetches the
 * bytes, parse_input_script checks each line and stores it as an InputLine, and InputPlayer walks
 * that list with an index, next_, that only moves forward. In each frame apply_due tests whether
 * the line at next_ is due and its target has started, then apply carries it out or records a
 * miss. missed_summary reports the misses and the lines never reached.
 */
#include "app/input_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/number_text.h"
#include "engine/core/one_line.h"
#include "engine/core/time_slack.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/drive_input.h"

namespace app {

bool read_input_file(const std::string& path, std::string& text, std::string& error) {
  // Checked before opening: opening a pipe with no writer waits for ever.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  const auto bad = [&](const std::string& why) {
    error = tb::one_line("cannot read input file '" + path + "'" + why);
    return false;
  };
  if (ec || !std::filesystem::exists(status)) return bad("");
  if (!std::filesystem::is_regular_file(status)) return bad(": not a plain file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return bad("");
  // Read to one byte past the limit, so a file that grows meanwhile is caught too.
  text.assign(input_file_limit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reaching the end of a short file sets eofbit and failbit but not badbit, so testing bad()
  // accepts a file smaller than the buffer and still refuses a real read error.
  if (in.bad()) return bad("");
  text.resize(static_cast<std::size_t>(in.gcount()));
  // The limit is 1,048,576 bytes, so a count of 1,048,577 proves the file too large; the shift by
  // 20 turns the limit into 1 for the message.
  if (text.size() > input_file_limit) {
    text.clear();
    return bad(": larger than " + std::to_string(input_file_limit >> 20) + " MB");
  }
  return true;
}

// Appends to out as it goes, so after a failure out still holds the lines before the bad one.
// Times need not rise: after "5 tap A", a line "3 tap B" applies right after A, or at second 3 of
// the new scene if A's tap asked for a scene change.
bool parse_input_script(const std::string& text, const std::string& file, const tb::ComponentRegistry& registry,
                        std::vector<InputLine>& out, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so messages give the line's real place
    // in the file.
    ++number;
    const std::size_t hash = raw.find('#');
    if (hash != std::string::npos) raw.resize(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    auto bad = [&](const std::string& why) {
      error = tb::one_line(file + ":" + std::to_string(number) + ": " + why);
      return false;
    };
    InputLine line;
    line.line = number;
    if (!parse_number(w[0], line.seconds) || line.seconds < 0.0) return bad("'" + w[0] + "' is not a time in seconds");
    if (w.size() < 2) return bad("a time needs a command: tap, call or drive");
    const std::string& cmd = w[1];
    if (cmd == "tap") {
      if (w.size() != 3) return bad("expected: SECONDS tap OBJECT");
      line.kind = InputLine::Kind::tap;
      line.target = w[2];
    } else if (cmd == "call") {
      if (w.size() != 3 && w.size() != 4) return bad("expected: SECONDS call Script.Handler [INT]");
      line.kind = InputLine::Kind::call;
      line.target = w[2];
      auto [type, handler] = registry.find_handler(w[2]);
      if (type == nullptr) return bad("no script class for '" + w[2] + "'");
      if (handler == nullptr) return bad("'" + w[2] + "' is not a handler");
      if (handler->takes_int) {
        std::int32_t arg = 0;
        if (w.size() != 4 || !parse_int32(w[3], arg)) return bad("'" + w[2] + "' takes an int argument");
        if (!handler->accepts(arg))
          return bad("'" + w[2] + "' takes an argument from " + std::to_string(handler->arg_min) + " to " +
                     std::to_string(handler->arg_max) + ", not " + w[3]);
        line.arg = arg;
      } else if (w.size() == 4) {
        return bad("'" + w[2] + "' takes no argument");
      }
    } else if (cmd == "drive") {
      if (w.size() != 5) return bad("expected: SECONDS drive THROTTLE STEER BRAKE");
      double t = 0.0;
      double s = 0.0;
      double b = 0.0;
      // Ranges are tested on the double, before narrowing: 1.00000001 is refused here but would
      // round to exactly 1 as a float.
      if (!parse_number(w[2], t) || t < -1.0 || t > 1.0) return bad("throttle must be a number from -1 to 1");
      if (!parse_number(w[3], s) || s < -1.0 || s > 1.0) return bad("steer must be a number from -1 to 1");
      if (!parse_number(w[4], b) || b < 0.0 || b > 1.0) return bad("brake must be a number from 0 to 1");
      line.kind = InputLine::Kind::drive;
      line.throttle = static_cast<float>(t);
      line.steer = static_cast<float>(s);
      line.brake = static_cast<float>(b);
    } else {
      return bad("unknown command '" + cmd + "' (tap, call or drive)");
    }
    out.push_back(std::move(line));
  }
  return true;
}

// A line can miss at most once, so one reserved entry per line means that recording a miss in
// mid-run never reallocates.
InputPlayer::InputPlayer(std::vector<InputLine> lines) : lines_(std::move(lines)) { missed_.reserve(lines_.size()); }

void InputPlayer::apply_due(tb::World& world) {
  while (next_ < lines_.size() && !world.scene_change_due() &&
         tb::time_reached(world.time().scene_time, lines_[next_].seconds)) {
    // A line for a script that has not started waits, and the lines after it with it,
    // so they still apply in file order.
    if (waits_for_start(world, lines_[next_])) return;
    // next_ moves on before the line is carried out, so a line that reaches nothing is recorded as
    // missed and not tried again in the next frame.
    apply(world, lines_[next_++]);
  }
}

// Only a target that exists but has not started makes the line wait. A missing button gives false,
// so apply records a miss instead of the line holding up those behind it.
bool InputPlayer::waits_for_start(tb::World& world, const InputLine& line) {
  switch (line.kind) {
    case InputLine::Kind::tap: {
      const tb::Button* b = tb::find_button(world, line.target);
      return b != nullptr && b->waits_for_start();
    }
    case InputLine::Kind::call:
      return world.handler_waits_for_start(line.target);
    case InputLine::Kind::drive:
      return false;
  }
  return false;
}

// Names at most eight misses and counts the rest: ten misses give eight entries, then "and 2
// more". lines_[next_] is read only when not_due is above zero, which keeps the index in range.
std::string InputPlayer::missed_summary(const std::string& file) const {
  const std::size_t not_due = lines_.size() - next_;
  if (missed_.empty() && not_due == 0) return {};
  std::string out = "input lines that reached nothing:";
  constexpr std::size_t named = 8;
  const char* sep = " ";
  for (std::size_t i = 0; i < missed_.size() && i < named; ++i) {
    out += sep + file + ":" + std::to_string(missed_[i].line) + " (" + missed_[i].why + ")";
    sep = ", ";
  }
  if (missed_.size() > named) out += sep + std::string("and ") + std::to_string(missed_.size() - named) + " more";
  if (not_due > 0) {
    out += std::string(missed_.empty() ? " " : "; ") + std::to_string(not_due) + " from " + file + ":" +
           std::to_string(lines_[next_].line) + " not due before the run ended";
  }
  return out;
}

void InputPlayer::apply(tb::World& world, const InputLine& line) {
  switch (line.kind) {
    case InputLine::Kind::tap:
      if (tb::Button* b = tb::find_button(world, line.target)) {
        b->tap();
      } else {
        world.journal().event("tap").str("obj", line.target).str("result", "no_button");
        missed_.push_back({line.line, "no live, enabled button"});
      }
      break;
    case InputLine::Kind::call:
      if (!world.call_handler(line.target, line.arg)) {
        world.journal().event("call").str("handler", line.target).str("result", "no_live_script");
        missed_.push_back({line.line, "no live script"});
      }
      break;
    case InputLine::Kind::drive:
      tb::drive_input_of(world).set(world, line.throttle, line.steer, line.brake);
      break;
  }
}

}  // namespace app
