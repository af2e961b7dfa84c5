#pragma once
// Copies of the game's content folder with a larger gameplay scene, to measure how
// the frame cost grows with what is loaded and with what is live.
#include <string>

namespace bench {

/// Writes a copy of content_dir into a new temporary folder where every level group
/// of the gameplay scene appears `times` times (the extra groups hidden, named
/// "<group>_copy<k>"). Returns the folder, or "" with error set.
std::string content_with_copied_levels(const std::string& content_dir, int times, std::string& error);

/// Writes a copy of content_dir where the level group at level_index (game/levels.h) holds
/// `times` times its zones: each extra set beside the track, so it is live with the
/// level but never touched by the jeep. Returns the folder, or "" with error set.
std::string content_with_more_zones(const std::string& content_dir, int level_index, int times, std::string& error);

/// Writes a copy of content_dir where no level's ground takes ruts (every Terrain's
/// "rutPool" 0). Returns the folder, or "" with error set.
std::string content_without_ruts(const std::string& content_dir, std::string& error);

/// Removes a folder made by the functions above.
void remove_content(const std::string& folder);

}  // namespace bench
