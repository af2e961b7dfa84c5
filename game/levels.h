#pragma once
// How many levels the game has: the one place the count is written. Everything that
// takes a level index (the command line, the scenes' fields, the page's address, the
// stored keys) takes it from here.
#include <cstdint>

namespace game {

inline constexpr std::int32_t level_count = 10;
/// The indices of the levels: first_level (the first) to last_level (the last).
inline constexpr std::int32_t first_level = 0;
inline constexpr std::int32_t last_level = level_count - 1;

inline constexpr bool is_level(std::int32_t index) { return index >= first_level && index <= last_level; }

}  // namespace game
