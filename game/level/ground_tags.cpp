#include "game/level/ground_tags.h"

#include <memory>

namespace game {

namespace {

using tb::Surface;

// "mud1" is the lighter mud; "WatEffectLow" the shallow fords the small splashes play
// in. The story's places (the towing point, the pick-ups, a closing's drop-off and the
// woodcutter's clearing) keep the track at the level's height: their scenes were laid
// out there.
constexpr tb::GroundTag tags[] = {
    {"mud", Surface::mud},
    {"mud1", Surface::light_mud},
    {"water", Surface::water},
    {"WatEffectLow", Surface::water, false, true},
    {"stone", Surface::stone},
    {"slip", Surface::slip},
    {"JeepAttach", Surface::track, true},
    {"pick", Surface::track, true},
    {"doctorPick", Surface::track, true},
    {"mechanicPick", Surface::track, true},
    {"storyGround", Surface::track, true},
};

}  // namespace

std::span<const tb::GroundTag> level_ground_tags() { return tags; }

void install_ground_tags(tb::World& world) {
  if (world.find_service<tb::GroundTags>() == nullptr) world.add_service(std::make_unique<tb::GroundTags>(tags));
}

}  // namespace game
