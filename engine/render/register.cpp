/*
 * Registers the render component types, puts the effects, sky and camera systems in their frame
 * slots, and reads the optional sky materials.
 */
#include "engine/render/register.h"

#include <fstream>

#include "engine/render/camera.h"
#include "engine/render/effects_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sky.h"

namespace tb {

void register_render(ComponentRegistry& registry) {
  registry.add<ParticleSystem>();
  registry.add<TrailRenderer>();
  registry.add<Renderer>();
  registry.add<Camera>();
}

void install_render(World& world) {
  if (world.find_service<EffectsSystem>() == nullptr) {
    world.add_system(world.add_service(std::make_unique<EffectsSystem>()), SystemSlot::effects);
  }
  if (world.find_service<Sky>() == nullptr) {
    world.add_system(world.add_service(std::make_unique<Sky>(world)), SystemSlot::sky);
  }
  cameras_of(world);
}

bool load_render_content(World& world, const std::string& content_dir, std::string& error) {
  // Guarantees that the Sky dereferenced below exists, even if the world was not set up for
  // rendering before.
  install_render(world);
  const std::string skies = content_dir + "/render/skies.json";
  // Sky content is optional: without the file this succeeds and leaves the Sky's materials as they
  // are.
  if (!std::ifstream(skies)) return true;
  return load_sky_materials(skies, *world.find_service<Sky>(), error);
}

}  // namespace tb
