/*
 * Finds the records service and names each level's stored entries: level 3 has BestTime3 and
 * Ghost3.
 */
#include "game/records/records.h"

namespace game {

RunRecords* run_records_of(const tb::World& world) { return world.find_service<RunRecords>(); }

std::string best_time_key(std::int32_t level) { return "BestTime" + std::to_string(level); }
std::string ghost_key(std::int32_t level) { return "Ghost" + std::to_string(level); }

}  // namespace game
