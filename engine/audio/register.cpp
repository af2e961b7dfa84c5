/*
 * Sets up a world's audio; loading content installs the services first, then fills their clip
 * list.
 */
#include "engine/audio/register.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clips.h"

namespace tb {

void register_audio(ComponentRegistry& registry) { registry.add<AudioSource>(); }

void install_audio(World& world) {
  // Checked apart from the system, so clips added earlier by code are kept.
  if (world.find_service<AudioClips>() == nullptr) world.add_service(std::make_unique<AudioClips>());
  if (world.find_service<AudioSystem>() == nullptr) {
    // The world owns the system as a service and steps that same object in the audio slot.
    world.add_system(world.add_service(std::make_unique<AudioSystem>(world)), SystemSlot::audio);
  }
}

bool load_audio_content(World& world, const std::string& content_dir, std::string& error) {
  install_audio(world);
  return load_audio_clips(content_dir + "/audio/clips.json", *world.find_service<AudioClips>(), error);
}

}  // namespace tb
