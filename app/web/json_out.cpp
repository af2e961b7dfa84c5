/*
 * Appends JSON text to one growing buffer, with strings escaped and vectors and quaternions
 * written as arrays of numbers; commas between values are the caller's task.
 */
#include "app/web/json_out.h"

#include <cmath>

#include "app/web/format_g5.h"

namespace web {

void JsonOut::str(std::string_view s) {
  raw('"');
  chars(s);
  raw('"');
}

void JsonOut::chars(std::string_view s) {
  for (const char c : s) {
    switch (c) {
      case '"':
        raw("\\\"");
        break;
      case '\\':
        raw("\\\\");
        break;
      case '\n':
        raw("\\n");
        break;
      case '\r':
        raw("\\r");
        break;
      case '\t':
        raw("\\t");
        break;
      default:
        // The cast matters where char is signed: bytes from 0x80 up would be negative and pass for
        // control characters. As it is, UTF-8 bytes go through unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          raw(buf);
        } else {
          raw(c);
        }
    }
  }
}

void JsonOut::num(double v) {
  // JSON has no NaN or infinity; a broken value must not break the whole frame's view.
  if (!std::isfinite(v)) v = 0.0;
  char buf[g5_room];
  const int n = format_g5(v, buf);
  text_.append(buf, static_cast<std::size_t>(n));
}

void JsonOut::integer(long long v) {
  // The longest value, the lowest 64-bit one, takes 20 characters and a terminating zero.
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "%lld", v);
  text_.append(buf, static_cast<std::size_t>(n));
}

void JsonOut::vec(const tb::Vec2& v) {
  raw('[');
  num(v.x);
  raw(',');
  num(v.y);
  raw(']');
}

void JsonOut::vec(const tb::Vec3& v) {
  raw('[');
  num(v.x);
  raw(',');
  num(v.y);
  raw(',');
  num(v.z);
  raw(']');
}

void JsonOut::vec(const tb::Vec4& v) {
  raw('[');
  num(v.x);
  raw(',');
  num(v.y);
  raw(',');
  num(v.z);
  raw(',');
  num(v.w);
  raw(']');
}

void JsonOut::quat(const tb::Quat& q) {
  raw('[');
  num(q.x);
  raw(',');
  num(q.y);
  raw(',');
  num(q.z);
  raw(',');
  num(q.w);
  raw(']');
}

}  // namespace web
