#pragma once
// The keys the game's scripts read and write in the stored preferences: a completion
// flag per level, the music switch and the choice of driving controls.
#include <array>
#include <cctype>
#include <string_view>

namespace app {

inline constexpr std::array<std::string_view, 12> game_keys = {"Level0", "Level1", "Level2", "Level3",
                                                               "Level4", "Level5", "Level6", "Level7",
                                                               "Level8", "Level9", "Music",  "Controls"};

inline bool is_game_key(std::string_view key) {
  for (std::string_view k : game_keys) {
    if (k == key) return true;
  }
  return false;
}

/// The game's key that key differs from only in letter case ("level3": "Level3"), or "".
inline std::string_view game_key_like(std::string_view key) {
  for (std::string_view k : game_keys) {
    if (k.size() != key.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < k.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(k[i])) == std::tolower(static_cast<unsigned char>(key[i]));
    }
    if (same) return k;
  }
  return {};
}

}  // namespace app
