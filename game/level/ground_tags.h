#pragma once
// The game's zone tags that shape a level's ground, for the engine's terrain.
#include <span>

#include "engine/physics/ground_tags.h"

namespace game {

/// Every tag of the levels' zones that shapes the ground, with its kind.
std::span<const tb::GroundTag> level_ground_tags();
/// Gives the world the levels' ground tags; before any level's scene loads.
void install_ground_tags(tb::World& world);

}  // namespace game
