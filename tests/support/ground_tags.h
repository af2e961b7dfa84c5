#pragma once
// Zone tags of the engine's own tests, none of them the game's: the engine shapes the
// ground by whatever tags the world gives it.
#include <memory>

#include "engine/physics/ground_tags.h"

namespace test {

inline constexpr tb::GroundTag ground_tags[] = {
    {"bog", tb::Surface::mud},
    {"puddle", tb::Surface::light_mud},
    {"ford", tb::Surface::water},
    {"rocks", tb::Surface::stone},
    {"ice", tb::Surface::slip},
    {"camp", tb::Surface::track, true},
    {"shallows", tb::Surface::water, false, true},
};

inline void give_ground_tags(tb::World& world) { world.add_service(std::make_unique<tb::GroundTags>(ground_tags)); }

}  // namespace test
