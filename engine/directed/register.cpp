/*
 * Registration makes the component types known to the registry; installation goes through one
 * accessor per service, and the directed-scene one adds its system only when missing.
 */
#include "engine/directed/register.h"

#include "engine/core/world.h"
#include "engine/directed/directed_scene.h"
#include "engine/directed/directed_system.h"
#include "engine/render/camera.h"
#include "engine/services/ads.h"
#include "engine/services/device.h"

namespace tb {

void register_directed(ComponentRegistry& registry) {
  registry.add<Camera>();
  registry.add<DirectedScene>();
}

void install_directed(World& world) {
  ads_of(world);
  device_of(world);
  directed_scenes_of(world);
  cameras_of(world);
}

}  // namespace tb
