#pragma once
// Which build of the game this is: "native-Release-gnu12-1a2b3c4d5e6f". A replay plays
// back to the same frame only in the build that recorded it (floating point differs
// between compilers, flags and platforms), so a replay carries this and is checked.
#include <string_view>

namespace tb {

/// Platform, build type and compiler, then a hash of every source file of the game.
std::string_view build_id();

}  // namespace tb
