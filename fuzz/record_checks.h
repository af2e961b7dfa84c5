#pragma once
// What a replay or a stored ghost read from any bytes must give: the fuzz targets of
// the two records, raw and sealed with a matching check, hold them to the same rules.
#include <cstdint>
#include <string>

namespace fuzz {

/// Reads bytes as a replay: a refused one gives one line; an accepted one reads back
/// the same once written and holds only what a replay may (its bounds included).
void check_replay(const std::string& bytes);

/// Decodes bytes as the ghost of level for content: a refused one gives one line and
/// no poses; an accepted one holds only real poses.
void check_ghost(const std::string& bytes, std::int32_t level, std::uint64_t content);

}  // namespace fuzz
