#include "engine/core/journal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/object.h"

namespace tb {

namespace {
// Length of the valid UTF-8 sequence starting at s[i], or 0 if it is not one.
std::size_t utf8_length(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // A lead byte of 0xF5 or more also lands in the three-byte case here, so the next line has to
  // turn it away. Bytes 0x80 to 0xC1 cannot start a sequence and give 0.
  std::size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
  if (b >= 0xF5 || n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  // n is at least 2 and i + n fits in s by now, so the second byte exists.
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  // No overlong forms, no surrogates, nothing past U+10FFFF.
  if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0) || (b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 >= 0x90))
    return 0;
  return n;
}
}  // namespace

void append_json_string(std::string& out, std::string_view s) {
  out.push_back('"');
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      // Text from outside (a file, an address) may not be UTF-8; the journal always is.
      const std::size_t n = utf8_length(s, i);
      // Just the one bad byte is replaced and the scan resumes at the next. A text cut off after
      // 0xE2 0x82 therefore ends in two replacement escapes.
      if (n == 0) {
        out += "\\ufffd";
      } else {
        out.append(s.substr(i, n));
        // The loop's own ++i covers the last byte of the sequence.
        i += n - 1;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buf;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

void append_json_number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Up to 6 decimals while the integer part is short; past that, 17 significant digits
  // in exponent form, which reads back to the same double and fits the buffer whatever
  // the size (a colour or position blown up by a damaged scene file).
  constexpr double plain_limit = 1e15;
  char buf[48];
  const bool plain = std::fabs(value) < plain_limit;
  int n = std::snprintf(buf, sizeof buf, plain ? "%.6f" : "%.17g", value);
  if (n <= 0) {
    out += "null";
    return;
  }
  // snprintf returns the length it wanted, which may exceed what it stored, so n is held to the
  // characters really in buf.
  n = std::min(n, static_cast<int>(sizeof buf) - 1);
  if (plain) {
    // Trim trailing zeros so 0.3 reads 0.3, not 0.300000.
    while (n > 1 && buf[n - 1] == '0') --n;
    // The loop above stops at the point, so 10.000000 is now "10." and loses only the point,
    // keeping the zero of its integer part.
    if (n > 1 && buf[n - 1] == '.') --n;
    // A tiny negative such as -0.0000001 prints as -0.000000 and trims to "-0"; it is written as
    // plain 0.
    if (n == 2 && buf[0] == '-' && buf[1] == '0') {
      buf[0] = '0';
      n = 1;
    }
  }
  out.append(buf, static_cast<std::size_t>(n));
}

JournalEvent Journal::event(std::string_view ev) {
  if (sink_ == nullptr) return JournalEvent(nullptr);
  line_.clear();
  char buf[48];
  std::snprintf(buf, sizeof buf, "{\"frame\":%llu,\"t\":", static_cast<unsigned long long>(clock_.frame));
  line_ += buf;
  // Milliseconds as every trace has them; a clock blown up past that (or not finite)
  // still writes a valid number rather than overrunning the buffer.
  const double t = clock_.scene_time;
  if (std::isfinite(t) && std::fabs(t) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.3f", t);
    line_ += buf;
  } else {
    append_json_number(line_, t);
  }
  line_ += ",\"scene\":";
  append_json_string(line_, clock_.scene);
  line_ += ",\"ev\":";
  append_json_string(line_, ev);
  return JournalEvent(this);
}

JournalEvent::~JournalEvent() {
  if (journal_ == nullptr) return;
  journal_->line_.push_back('}');
  // The sink is tested again because it may have been detached while the event was open.
  if (journal_->sink_ != nullptr) journal_->sink_->write(journal_->line_);
}

// The stamp and kind are already in the line, so a leading comma is right even for the first added
// field. Callers check journal_ for null first.
void JournalEvent::key(std::string_view k) {
  journal_->line_.push_back(',');
  append_json_string(journal_->line_, k);
  journal_->line_.push_back(':');
}

JournalEvent& JournalEvent::str(std::string_view k, std::string_view value) {
  if (journal_ == nullptr) return *this;
  key(k);
  append_json_string(journal_->line_, value);
  return *this;
}

JournalEvent& JournalEvent::num(std::string_view k, double value) {
  if (journal_ == nullptr) return *this;
  key(k);
  append_json_number(journal_->line_, value);
  return *this;
}

JournalEvent& JournalEvent::integer(std::string_view k, std::int64_t value) {
  if (journal_ == nullptr) return *this;
  key(k);
  char buf[24];
  // Written as an integer, not through append_json_number, so values beyond 2^53 keep all their
  // digits.
  std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
  journal_->line_ += buf;
  return *this;
}

JournalEvent& JournalEvent::boolean(std::string_view k, bool value) {
  if (journal_ == nullptr) return *this;
  key(k);
  journal_->line_ += value ? "true" : "false";
  return *this;
}

JournalEvent& JournalEvent::vec(std::string_view k, const Vec3& value, int decimals) {
  if (journal_ == nullptr) return *this;
  key(k);
  // Powers of ten by multiplication: exact, so the same in every build (no libm pow).
  double scale = 1.0;
  for (int i = 0; i < decimals; ++i) scale *= 10.0;
  std::string& out = journal_->line_;
  for (int i = 0; i < 3; ++i) {
    out.push_back(i == 0 ? '[' : ',');
    append_json_number(out, std::round(static_cast<double>(value[i]) * scale) / scale);
  }
  out.push_back(']');
  return *this;
}

JournalEvent& JournalEvent::vec(std::string_view k, const Vec3& value) {
  if (journal_ == nullptr) return *this;
  key(k);
  std::string& out = journal_->line_;
  out.push_back('[');
  append_json_number(out, static_cast<double>(value.x));
  out.push_back(',');
  append_json_number(out, static_cast<double>(value.y));
  out.push_back(',');
  append_json_number(out, static_cast<double>(value.z));
  out.push_back(']');
  return *this;
}

JournalEvent& JournalEvent::obj(const SceneObject& object) { return str("obj", object.name()); }

JournalEvent& JournalEvent::path(const SceneObject& object) {
  if (journal_ == nullptr) return *this;
  key("path");
  // append_path adds to what it is given, so the scratch buffer is emptied first. The path is
  // gathered there, not in line_, because it still has to be escaped.
  journal_->scratch_.clear();
  object.append_path(journal_->scratch_);
  append_json_string(journal_->line_, journal_->scratch_);
  return *this;
}

}  // namespace tb
