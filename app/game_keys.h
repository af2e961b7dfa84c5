#pragma once
// The keys the game's scripts read and write in the stored preferences: a completion
// flag per level, the music switch and the choice of driving controls; and beside
// them the keys of the players' records (game/records/records.h), which never steer
// the game.
#include <array>
#include <cctype>
#include <string_view>

namespace app {

inline constexpr std::array<std::string_view, 12> game_keys = {"Level0", "Level1", "Level2", "Level3",
                                                               "Level4", "Level5", "Level6", "Level7",
                                                               "Level8", "Level9", "Music",  "Controls"};

inline constexpr std::array<std::string_view, 11> record_keys = {"BestTime0", "BestTime1", "BestTime2", "BestTime3",
                                                                 "BestTime4", "BestTime5", "BestTime6", "BestTime7",
                                                                 "BestTime8", "BestTime9", "HideGhost"};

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

}  // namespace app
