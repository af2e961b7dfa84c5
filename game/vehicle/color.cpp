/*
 * Turns a hex colour string into channel values once, at start, and puts the result on the image.
 */
#include "game/vehicle/color.h"

#include <cstddef>
#include <string_view>

namespace game {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA" into 0..1 channels; false, leaving out alone, otherwise.
bool parse_hex_color(std::string_view text, tb::Vec4& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  tb::Vec4 parsed{0.0f, 0.0f, 0.0f, 1.0f};
  // i counts channels, whose digit pairs begin at 1 + 2 * i: 7 characters give i = 0 to 2 and keep
  // the alpha of 1 set above, 9 characters give i = 0 to 3.
  for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
    const int hi = hex_digit(text[1 + 2 * i]);
    const int lo = hex_digit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    // For example, "B5" gives 11 * 16 + 5 = 181, and 181 / 255 is about 0.71.
    parsed[static_cast<glm::length_t>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = parsed;
  return true;
}

}  // namespace

void color::describe(tb::Describe<color>& d) { d.field("img", &color::img); }

void color::on_start() {
  parse_hex_color("#B51212", color1);
  if (tb::Image* image = img.get()) image->set_color(color1);
}

}  // namespace game
