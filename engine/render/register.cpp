/*
 * Sets up effects in three stages: component kinds go into a registry, services into a world, and
 * content into those services. Components look up the effects system when they are bound or change
 * liveness, so the services need to be there before scenes load.
 */
#include "engine/render/register.h"

#include <fstream>

#include "engine/audio/clips.h"
#include "engine/audio/register.h"
#include "engine/render/effects_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sky.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace tb {

namespace {

template <class T>
void add_once(ComponentRegistry& registry) {
  // The check goes by kind, so an entry that is already registered stays as it is.
  if (registry.find(T::kind) == nullptr) registry.add<T>();
}

}  // namespace

void register_effects(ComponentRegistry& registry) {
  add_once<ParticleSystem>(registry);
  add_once<TrailRenderer>(registry);
  add_once<Renderer>(registry);
  add_once<Text>(registry);
  add_once<Slider>(registry);
  add_once<Image>(registry);
  register_audio(registry);
}

void install_effects(World& world) {
  if (world.find_service<EffectsSystem>() == nullptr) {
    world.add_system(world.add_service(std::make_unique<EffectsSystem>()), SystemSlot::effects);
  }
  if (world.find_service<Sky>() == nullptr) {
    world.add_system(world.add_service(std::make_unique<Sky>(world)), SystemSlot::sky);
  }
  install_audio(world);
}

bool load_effects_content(World& world, const std::string& content_dir, std::string& error) {
  // Installing first guarantees the services that are dereferenced below, even if the caller has
  // not installed them.
  install_effects(world);
  if (!load_audio_clips(content_dir + "/audio/clips.json", *world.find_service<AudioClips>(), error)) return false;
  const std::string skies = content_dir + "/render/skies.json";
  // A file that cannot be opened counts as absent and is no error; one that opens but is malformed
  // still fails the load.
  if (!std::ifstream(skies)) return true;
  return load_sky_materials(skies, *world.find_service<Sky>(), error);
}

}  // namespace tb
