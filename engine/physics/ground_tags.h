#pragma once
// Which tags of a terrain's zones shape its ground, and as which kind: the game's words,
// given to the engine as a world service before its scenes load. A zone is a child of the
// terrain's object with a box trigger collider and one of these tags; a tag not listed
// shapes nothing. A story zone (a pick-up, the towing point) shapes no surface and holds
// the track at the group's height around it, where the story's scenes were laid out.
#include <span>
#include <string_view>

#include "engine/core/world.h"
#include "engine/physics/surfaces.h"

namespace tb {

struct GroundTag {
  std::string_view tag;
  Surface surface = Surface::track;
  bool story = false;
  bool shallow = false;  ///< water with the kind's shallow channel
};

class GroundTags final : public Service {
 public:
  explicit GroundTags(std::span<const GroundTag> tags) : tags_(tags) {}
  /// The tag's entry, or nullptr when it shapes nothing.
  const GroundTag* find(std::string_view tag) const {
    for (const GroundTag& t : tags_) {
      if (t.tag == tag) return &t;
    }
    return nullptr;
  }

 private:
  std::span<const GroundTag> tags_;  // the giver's table: lives as long as the program
};

/// The world's ground tags, or nullptr when none were given (no zone shapes the ground).
inline const GroundTags* ground_tags(const World& world) { return world.find_service<GroundTags>(); }

}  // namespace tb
