#pragma once
// Numbers as printf's "%.5g" writes them (five significant digits, trailing zeros
// dropped, an exponent below 1e-4 and from 1e5 on), character for character, at a
// fraction of its cost: the frame's view writes thousands of them a frame.
namespace web {

/// Room format_g5 needs, the terminating zero included.
inline constexpr int g5_room = 32;

/// Writes v (finite) into out, as std::snprintf(out, g5_room, "%.5g", v) would, and
/// returns the number of characters written.
int format_g5(double v, char* out);

}  // namespace web
