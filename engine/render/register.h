#pragma once
// The effects' part of the engine set-up: particles, trails, renderers, the sky,
// audio and the Text, Slider and Image widgets.
#include <string>

namespace tb {

class ComponentRegistry;
class World;

/// Adds ParticleSystem, TrailRenderer, Renderer, AudioSource, Text, Slider and
/// Image. Adding twice does nothing more.
void register_effects(ComponentRegistry& registry);

/// Adds the effects system (particles and trails, advanced in step 6), the Sky, the
/// AudioSystem and, unless the world has them already, an empty AudioClips. Call
/// before any scene loads; twice does nothing more.
void install_effects(World& world);

/// Loads the effects' content of a content folder into an installed world: the
/// clips of content_dir/audio/clips.json (required) and the sky materials of
/// content_dir/render/skies.json (if the file exists). False with a one-line error
/// naming the file otherwise.
bool load_effects_content(World& world, const std::string& content_dir, std::string& error);

}  // namespace tb
