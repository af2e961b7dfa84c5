/*
 * Turns a Replay into text and back, and tells whether a replay fits the running game.
 * write_replay lays its lines down in a fixed order and closes them with a checksum. read_replay
 * goes the other way: it checks the header, then the checksum, and only then parses line by line.
 * read_replay_file puts the checks on the file itself in front of that. run_seconds is shared by
 * recorder and player, so a change to it moves the frames at which both take state hashes.
 */
#include "app/replay_file.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/number_text.h"
#include "engine/content/content_hash.h"
#include "engine/core/build_id.h"
#include "engine/core/fnv.h"
#include "engine/core/one_line.h"

namespace app {

namespace {

// Written as the first line and required, with its newline, by read_replay. Changing it makes
// every replay written before unreadable.
constexpr std::string_view header = "trailbound replay 1";

// A hex float carries every bit of a double, so a frame time such as 1/60 comes back exactly as
// 0x1.1111111111111p-6. A rounded decimal could let the played clock drift from the recorded one.
std::string hex_double(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

// Nine significant digits tell any two floats apart, so the value survives the trip through text:
// 0.1f is written as 0.100000001, while 1 stays short as "1".
std::string short_float(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// Accepts plain decimal digits only. strtoull alone would skip leading blanks and take a sign,
// turning "-1" into 18446744073709551615, hence the test of the first character. out may be
// overwritten even when this returns false.
bool parse_u64(const std::string& s, std::uint64_t& out) {
  if (s.empty() || s[0] < '0' || s[0] > '9') return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but never clears it, so an old ERANGE would make a good number
  // fail.
  errno = 0;
  out = std::strtoull(s.c_str(), &end, 10);
  // Stopping short of the end means trailing characters, as in "12x".
  return end == s.c_str() + s.size() && errno == 0;
}

// The characters that end a word for words_of, less the newline that getline has already taken.
// The two must agree, or rest_after would cut a line at another place than the words were counted.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// What follows the first n words of line and the blanks after them.
std::string rest_after(const std::string& line, int n) {
  std::size_t at = 0;
  for (int k = 0; k < n; ++k) {
    while (at < line.size() && blank(line[at])) ++at;
    while (at < line.size() && !blank(line[at])) ++at;
  }
  while (at < line.size() && blank(line[at])) ++at;
  // at is at most line.size() here, so a line with too few words gives "" and substr does not
  // throw. For "12 tap Level 1/Skip" and n = 2 the result is "Level 1/Skip"; blanks at the end of
  // the line are kept.
  return line.substr(at);
}

// Runs of blanks count as one separator, and a line of blanks alone gives no words.
std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  return w;
}

}  // namespace

// The sum cannot wrap for a replay that read_replay accepted, since it holds the total to
// replay_frames_limit.
std::uint64_t Replay::frames() const {
  std::uint64_t n = 0;
  for (const auto& [count, seconds] : times) n += count;
  return n;
}

// Walks the runs with first as the first frame of the current one. With runs of 3 and 2 frames,
// frame 3 is below 1 + 3 and takes the first time, frame 4 falls in the second run, and frame 6 is
// past the end.
double Replay::frame_time(std::uint64_t n) const {
  if (n == 0) return 0.0;
  std::uint64_t first = 1;
  for (const auto& [count, seconds] : times) {
    if (n < first + count) return seconds;
    first += count;
  }
  return 0.0;
}

// The order matters to read_replay, which refuses a time line after an input. Text is built whole
// in memory because the end line needs the checksum of everything before it.
std::string write_replay(const Replay& r) {
  std::string out(header);
  out += "\nbuild " + r.build + "\ncontent " + tb::hash_text(r.content) + "\nstart " + r.scene + " " +
         std::to_string(r.level) + "\nclock " + hex_double(r.clock.total) + " " + std::to_string(r.clock.frame) + " " +
         hex_double(r.clock.physics_accumulator) + " " + hex_double(r.clock.time_scale) + "\n";
  for (const auto& [key, value] : r.prefs) out += "pref " + key + " " + std::to_string(value) + "\n";
  for (const auto& [count, seconds] : r.times)
    out += "time " + std::to_string(count) + " " + hex_double(seconds) + "\n";
  for (const ReplayInput& in : r.inputs) {
    out += std::to_string(in.frame);
    switch (in.kind) {
      case ReplayInput::Kind::tap:
        out += " tap " + in.target;
        break;
      case ReplayInput::Kind::call:
        // The number is left out when there is no argument, so a call with argument 0 and a call
        // with none stay different.
        out += " call " + in.target + (in.arg ? " " + std::to_string(*in.arg) : std::string());
        break;
      case ReplayInput::Kind::drive:
        out += " drive " + short_float(in.throttle) + " " + short_float(in.steer) + " " + short_float(in.brake);
        break;
    }
    out += "\n";
  }
  for (const auto& [second, hash] : r.hashes)
    out += "hash " + std::to_string(second) + " " + tb::hash_text(hash) + "\n";
  char end[32];
  std::snprintf(end, sizeof end, "end %08" PRIx32 "\n", tb::fnv1a32(out));
  return out + end;
}

// out is reset first and filled as lines are parsed, so after a failure it may hold part of a
// replay and must not be used.
bool read_replay(const std::string& text, Replay& out, std::string& error) {
  out = Replay{};
  if (!text.starts_with(std::string(header) + "\n")) {
    // A text that stops inside the header, even an empty one, is reported as cut short rather than
    // as some other kind of file.
    error = text.starts_with(std::string(header).substr(0, std::min(text.size(), header.size())))
                ? "truncated (" + std::to_string(text.size()) + " bytes)"
                : "not a replay (it does not start with '" + std::string(header) + "')";
    return false;
  }
  // The last line is the check of everything before it: a file cut short has none.
  const std::size_t last = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string::npos;
  // The search starts before the final newline and so finds the one that ends the line before. For
  // "ab\nend x\n" last is 2 and tail is "end x\n". A text of one line gives npos and an empty
  // tail.
  const std::string tail = last == std::string::npos ? std::string() : text.substr(last + 1);
  if (!text.ends_with("\n") || !tail.starts_with("end ")) {
    error = "truncated (no end line after " + std::to_string(text.size()) + " bytes)";
    return false;
  }
  // Keeps the newline at last, because write_replay hashed it too.
  const std::string body = text.substr(0, last + 1);
  char expected[16];
  std::snprintf(expected, sizeof expected, "%08" PRIx32, tb::fnv1a32(body));
  // Compared as text, so the end line must have exactly eight lowercase digits and nothing more.
  if (tail != "end " + std::string(expected) + "\n") {
    error = "damaged (its end line does not match its " + std::to_string(text.size()) + " bytes)";
    return false;
  }

  // A matching checksum shows only that the bytes are whole. The values can still be out of range,
  // so each line is checked as well.
  std::istringstream in(body);
  std::string line;
  int number = 0;
  bool have_build = false, have_content = false, have_start = false, have_clock = false;
  std::uint64_t last_frame = 0;
  std::uint64_t frames = 0;  // in the time lines so far
  // Returns false so that a caller can set the error and leave in one statement.
  const auto bad = [&](const std::string& why) {
    error = tb::one_line("line " + std::to_string(number) + ": " + why);
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (number == 1) continue;  // the header
    const std::vector<std::string> w = words_of(line);
    if (w.empty()) return bad("empty");
    const std::string& key = w[0];
    if (key == "build") {
      if (w.size() != 2 || have_build) return bad("expected: build NAME, once");
      out.build = w[1];
      have_build = true;
    } else if (key == "content") {
      // Sixteen hex digits fill 64 bits exactly, so the conversion below cannot overflow.
      if (w.size() != 2 || w[1].size() != 16 || have_content)
        return bad("expected: content HASH (16 hex digits), once");
      char* end = nullptr;
      out.content = std::strtoull(w[1].c_str(), &end, 16);
      if (end != w[1].c_str() + w[1].size()) return bad("'" + w[1] + "' is not a content hash");
      have_content = true;
    } else if (key == "start") {
      // Only the form is checked here. Whether the scene and the level exist is left to
      // ReplayPlayer::start, which has the game at hand.
      if (w.size() != 3 || have_start || !parse_int32(w[2], out.level)) return bad("expected: start SCENE LEVEL, once");
      out.scene = w[1];
      have_start = true;
    } else if (key == "clock") {
      double scale = 0.0;
      if (w.size() != 5 || have_clock || !parse_number(w[1], out.clock.total) || !parse_u64(w[2], out.clock.frame) ||
          !parse_number(w[3], out.clock.physics_accumulator) || !parse_number(w[4], scale)) {
        return bad("expected: clock TOTAL FRAME ACCUMULATOR SCALE, once");
      }
      // Written as comparisons that a NaN fails.
      if (!(out.clock.total >= 0.0 && out.clock.total <= replay_clock_limit) || out.clock.frame > replay_frame_limit ||
          !(out.clock.physics_accumulator >= 0.0 && out.clock.physics_accumulator <= 1.0) ||
          !(scale >= 0.0 && scale <= replay_scale_limit)) {
        return bad("expected a clock of total 0 to 1e8 s, frame at most 2^40, accumulator 0 to 1 s and scale 0 to 100");
      }
      out.clock.time_scale = scale;
      have_clock = true;
    } else if (key == "pref") {
      std::int32_t v = 0;
      if (w.size() != 3 || !parse_int32(w[2], v)) return bad("expected: pref KEY INT");
      if (w[1].size() > replay_key_limit)
        return bad("a pref key longer than " + std::to_string(replay_key_limit) + " bytes");
      if (out.prefs.size() == replay_pref_limit)
        return bad("more than " + std::to_string(replay_pref_limit) + " pref lines");
      out.prefs.emplace_back(w[1], v);
    } else if (key == "time") {
      std::uint64_t count = 0;
      double seconds = 0.0;
      if (w.size() != 3 || !parse_u64(w[1], count) || count == 0 || !parse_number(w[2], seconds) ||
          !(seconds >= 0.0 && seconds <= 1.0)) {
        return bad("expected: time FRAMES SECONDS (a frame of 0 to 1 s)");
      }
      if (!out.inputs.empty()) return bad("frame times come before the inputs");
      // frames never exceeds the limit, so the subtraction cannot wrap, while frames + count could
      // for a huge count. The limit is 5184000: after 5000000 frames a run of 200000 is refused,
      // as only 184000 are left.
      if (count > replay_frames_limit - frames)
        return bad("more than " + std::to_string(replay_frames_limit) + " frames in all");
      frames += count;
      out.times.emplace_back(count, seconds);
    } else if (key == "hash") {
      std::uint64_t second = 0;
      char* end = nullptr;
      // Each digit is checked because strtoull would also take a sign or a 0x prefix; end is then
      // not looked at.
      const bool hex =
          w.size() == 3 && w[2].size() == 16 && w[2].find_first_not_of("0123456789abcdef") == std::string::npos;
      // hex comes first since it also proves that w[1] exists. The seconds must rise strictly
      // because ReplayPlayer walks the hashes forward once, and they start at 1 because it has
      // passed second 0 from the outset.
      if (!hex || !parse_u64(w[1], second) || second == 0 || (!out.hashes.empty() && second <= out.hashes.back().first))
        return bad("expected: hash SECOND STATE (16 hex digits), the seconds rising from 1");
      out.hashes.emplace_back(second, std::strtoull(w[2].c_str(), &end, 16));
    } else {
      ReplayInput r;
      // Any other line must open with a frame number, so a misspelt key ends up here.
      if (!parse_u64(key, r.frame)) return bad("unknown line '" + key + "'");
      // Equal frames are fine, as one frame can hold several inputs. A falling one would stall
      // ReplayPlayer::apply, which waits for the input at its position and never looks behind it.
      if (r.frame < last_frame) return bad("frame " + key + " comes after frame " + std::to_string(last_frame));
      last_frame = r.frame;
      if (w.size() < 3) return bad("expected: FRAME tap PATH, FRAME call Script.Handler [INT] or FRAME drive T S B");
      if (w[1] == "tap") {
        r.kind = ReplayInput::Kind::tap;
        // A path may hold spaces: it is the rest of the line after the word and the
        // blanks (spaces or tabs) that follow it.
        r.target = rest_after(line, 2);
        if (r.target.empty()) return bad("expected: FRAME tap PATH");
      } else if (w[1] == "call") {
        std::int32_t arg = 0;
        if (w.size() > 4 || (w.size() == 4 && !parse_int32(w[3], arg)))
          return bad("expected: FRAME call Script.Handler [INT]");
        r.kind = ReplayInput::Kind::call;
        r.target = w[2];
        if (w.size() == 4) r.arg = arg;
      } else if (w[1] == "drive") {
        double t = 0.0, s = 0.0, b = 0.0;
        if (w.size() != 5 || !parse_number(w[2], t) || !parse_number(w[3], s) || !parse_number(w[4], b) ||
            std::abs(t) > 1.0 || std::abs(s) > 1.0 || b < 0.0 || b > 1.0) {
          return bad("expected: FRAME drive THROTTLE STEER BRAKE (-1..1, -1..1, 0..1)");
        }
        r.kind = ReplayInput::Kind::drive;
        r.throttle = static_cast<float>(t);
        r.steer = static_cast<float>(s);
        r.brake = static_cast<float>(b);
      } else {
        return bad("unknown input '" + w[1] + "' (tap, call or drive)");
      }
      out.inputs.push_back(std::move(r));
    }
  }
  // These four may stand in any order, so their absence shows only once every line is read.
  if (!have_build || !have_content || !have_start || !have_clock) {
    error = "incomplete (it needs its build, content, start and clock lines)";
    return false;
  }
  // Frames never fall, so last_frame is the highest. An input past the last frame time would never
  // be played.
  if (last_frame > out.frames()) {
    error = "damaged (an input at frame " + std::to_string(last_frame) + " of " + std::to_string(out.frames()) + ")";
    return false;
  }
  return true;
}

// With a recorded clock of 10.5 s and a total of 12.4 s this gives 1. A total before the start
// gives 0, since converting a negative double to an unsigned integer is undefined.
std::uint64_t run_seconds(const Replay& r, double total) {
  const double seconds = std::floor(total - r.clock.total);
  return seconds > 0.0 ? static_cast<std::uint64_t>(seconds) : 0;
}

std::string replay_mismatch(const Replay& r, std::string_view build, std::uint64_t content) {
  std::string why;
  // Another platform or compiler with the same simulation plays it to the same frame.
  if (tb::simulation_of(r.build) != tb::simulation_of(build))
    why = "made by another build (" + r.build + "; this is " + std::string(build) + ")";
  if (r.content != content) {
    // Joins both reasons into one sentence: "made by another build (...) and with other content
    // (...)", or "made with other content (...)" alone.
    why += (why.empty() ? "made" : " and") + std::string(" with other content (") + tb::hash_text(r.content) +
           "; this game's is " + tb::hash_text(content) + ")";
  }
  return why;
}

bool read_replay_file(const std::string& path, Replay& out, std::string& error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  const auto bad = [&](const std::string& why) {
    error = tb::one_line(path + ": " + why);
    return false;
  };
  if (ec || !std::filesystem::exists(status)) return bad("cannot read it");
  // Tested before opening, because opening a pipe could block until something writes to it.
  if (!std::filesystem::is_regular_file(status)) return bad("not a plain file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return bad("cannot read it");
  // One byte more than allowed, so a file that is too large shows itself without being read whole.
  std::string text(replay_file_limit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reaching the end early sets eofbit and failbit, which is normal for a file below the limit.
  // Only badbit means that reading failed.
  if (in.bad()) return bad("cannot read it");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > replay_file_limit)
    return bad("larger than " + std::to_string(replay_file_limit >> 20) + " MB: not a replay");
  std::string why;
  if (!read_replay(text, out, why)) return bad(why);
  return true;
}

}  // namespace app
