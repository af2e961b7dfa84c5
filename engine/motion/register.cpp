/*
 * Registers the motion components and gives a world its tweens and path followers, each one object
 * that is both service and frame system. Each add is guarded by a lookup of that service.
 */
#include "engine/motion/register.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/motion/animation.h"
#include "engine/motion/path_follower.h"
#include "engine/motion/tween.h"

namespace tb {

void register_motion(ComponentRegistry& registry) {
  registry.add<PathFollower>();
  registry.add<AnimationController>();
}

void install_motion(World& world) {
  if (Tweens::of(world) == nullptr) world.add_system(world.add_service(std::make_unique<Tweens>()), SystemSlot::tweens);
  if (PathFollowers::of(world) == nullptr) {
    world.add_system(world.add_service(std::make_unique<PathFollowers>()), SystemSlot::paths);
  }
}

}  // namespace tb
