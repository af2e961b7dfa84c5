#pragma once
// The keys the game's scripts read and write in the stored preferences: a completion
// flag per level ("Level0" for the first), the music switch and the choice of driving
// controls; and beside them the keys of the players' records (game/records/records.h),
// which never steer the game. Stored files rely on these names: they never change.
#include <array>
#include <cctype>
#include <cstddef>
#include <string_view>

#include "game/levels.h"

namespace game {

/// What every level's completion flag starts with.
inline constexpr std::string_view level_key_stem = "Level";
inline constexpr std::string_view music_key = "Music";
inline constexpr std::string_view controls_key = "Controls";

namespace keys_detail {

// The texts of a key per level (stem and index), kept in the program's constant data
// so that each key is a string_view and reading one allocates nothing.
struct PerLevel {
  char text[level_count][16]{};
  std::size_t size[level_count]{};
};

constexpr PerLevel per_level(std::string_view stem) {
  PerLevel p;
  for (std::int32_t i = 0; i < level_count; ++i) {
    char digits[12]{};
    std::size_t n = 0;
    for (std::int32_t v = i; n == 0 || v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
    std::size_t at = 0;
    for (char c : stem) p.text[i][at++] = c;
    while (n > 0) p.text[i][at++] = digits[--n];
    p.size[i] = at;
  }
  return p;
}

inline constexpr PerLevel level_flags = per_level(level_key_stem);
inline constexpr PerLevel best_times = per_level("BestTime");

}  // namespace keys_detail

/// level_key_stem and the index: 1 once level index is finished. index must be a level.
constexpr std::string_view level_key(std::int32_t index) {
  return {keys_detail::level_flags.text[index], keys_detail::level_flags.size[index]};
}

/// The keys that steer the game, in the order a replay stores them.
inline constexpr std::array<std::string_view, level_count + 2> game_keys = [] {
  std::array<std::string_view, level_count + 2> keys{};
  for (std::int32_t i = 0; i < level_count; ++i) keys[static_cast<std::size_t>(i)] = level_key(i);
  keys[level_count] = music_key;
  keys[level_count + 1] = controls_key;
  return keys;
}();

/// The records' keys: "BestTime" and the index per level, then the ghost switch.
inline constexpr std::array<std::string_view, level_count + 1> record_keys = [] {
  std::array<std::string_view, level_count + 1> keys{};
  for (std::int32_t i = 0; i < level_count; ++i) {
    keys[static_cast<std::size_t>(i)] = {keys_detail::best_times.text[i], keys_detail::best_times.size[i]};
  }
  keys[level_count] = "HideGhost";
  return keys;
}();

inline bool is_game_key(std::string_view key) {
  for (std::string_view k : game_keys) {
    if (k == key) return true;
  }
  return false;
}

/// A key of the game or of its records.
inline bool is_known_key(std::string_view key) {
  if (is_game_key(key)) return true;
  for (std::string_view k : record_keys) {
    if (k == key) return true;
  }
  return false;
}

/// The known key that key differs from only in letter case ("level3": "Level3"), or "".
inline std::string_view game_key_like(std::string_view key) {
  std::array<std::string_view, game_keys.size() + record_keys.size()> known{};
  std::size_t n = 0;
  for (std::string_view k : game_keys) known[n++] = k;
  for (std::string_view k : record_keys) known[n++] = k;
  for (std::string_view k : known) {
    if (k.size() != key.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < k.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(k[i])) == std::tolower(static_cast<unsigned char>(key[i]));
    }
    if (same) return k;
  }
  return {};
}

}  // namespace game
