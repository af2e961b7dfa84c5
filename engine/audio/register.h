#pragma once
// The audio facility's part of the engine set-up: audio sources, the clips and the
// system that plays them.
#include <string>

namespace tb {

class ComponentRegistry;
class World;

/// Adds AudioSource. Adding twice does nothing more.
void register_audio(ComponentRegistry& registry);
/// Adds the AudioSystem (service and frame system) and, unless the world has them
/// already, an empty AudioClips. Call before any scene loads; twice does nothing more.
void install_audio(World& world);

/// Reads the clips of content_dir/audio/clips.json (required) into the world's
/// AudioClips, installing the audio first if need be. False with a one-line error
/// naming the file otherwise.
bool load_audio_content(World& world, const std::string& content_dir, std::string& error);

}  // namespace tb
