#pragma once
// A small JSON text writer over a buffer that is kept from frame to frame: once the
// buffer has grown to a frame's size, writing the next frame allocates nothing.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace web {

class JsonOut {
 public:
  void clear() { text_.clear(); }
  /// Makes room for n characters in all, so that writing up to that many allocates nothing.
  void reserve(std::size_t n) { text_.reserve(n); }
  const std::string& text() const { return text_; }

  void raw(std::string_view s) { text_.append(s); }
  void raw(char c) { text_.push_back(c); }
  /// A JSON string, escaped.
  void str(std::string_view s);
  /// The characters of a JSON string, escaped, without the quotes: a string written in
  /// pieces between raw('"') and raw('"').
  void chars(std::string_view s);
  /// A number with enough digits for positions in metres and colours.
  void num(double v);
  void num(float v) { num(static_cast<double>(v)); }
  void integer(long long v);
  void boolean(bool v) { raw(v ? "true" : "false"); }
  void vec(const tb::Vec2& v);
  void vec(const tb::Vec3& v);
  void vec(const tb::Vec4& v);
  void quat(const tb::Quat& q);
  /// "name": written before a value, with the comma when needed left to the caller.
  void key(std::string_view k) {
    str(k);
    raw(':');
  }

 private:
  std::string text_;
};

}  // namespace web
