#pragma once
// Best times and ghosts: what a player's runs leave beside the game's own progress.
// They are kept only in a world that has the RunRecords service (the game as a player
// plays it); without it (the campaign, the benchmarks) the record scripts do nothing,
// and the run is exactly the game's own.
//
// Stored beside the game's keys, which keep their meaning:
//   "BestTime0".."BestTime9"  integer: the level's best time in milliseconds, from the
//                             end of its opening (or its skip) to the finish; absent
//                             (or 0 and below) when the level has no best time yet
//   record "Ghost0".."Ghost9" the best run's jeep, as game/records/ghost_track.h stores it
//   "HideGhost"               integer: 1 hides the ghost in later runs; 0 (absent) shows it
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/services/prefs_store.h"

namespace game {

class RunRecords final : public tb::Service {
 public:
  /// content_hash: the content the game plays (tb::content_hash), which a ghost must
  /// have been made with to be drawn. warn receives one line about a stored ghost that
  /// cannot be drawn; may be empty.
  RunRecords(std::uint64_t content_hash, tb::PrefsWarning warn) : content_hash_(content_hash), warn_(std::move(warn)) {}

  std::uint64_t content_hash() const { return content_hash_; }
  void warn(std::string_view line) const {
    if (warn_) warn_(line);
  }

 private:
  std::uint64_t content_hash_;
  tb::PrefsWarning warn_;
};

/// The world's records service, or nullptr: records are not kept.
RunRecords* run_records_of(const tb::World& world);

/// "BestTime" followed by the level index.
std::string best_time_key(std::int32_t level);
/// "Ghost" followed by the level index: the key of the level's ghost record.
std::string ghost_key(std::int32_t level);
inline constexpr std::string_view hide_ghost_key = "HideGhost";

}  // namespace game
