#pragma once
// The render facility's part of the engine set-up: particles, trails, renderers,
// cameras and the sky.
#include <string>

namespace tb {

class ComponentRegistry;
class World;

/// Adds ParticleSystem, TrailRenderer, Renderer and Camera. Adding twice does
/// nothing more.
void register_render(ComponentRegistry& registry);

/// Adds the effects system (particles and trails, advanced in step 6), the Sky and the
/// camera system (the active camera, checked once everything has moved and cut). Call
/// before any scene loads; twice does nothing more.
void install_render(World& world);

/// Reads the sky materials of content_dir/render/skies.json, if the file exists, into
/// the world's Sky, installing the render facility first if need be. False with a
/// one-line error naming the file otherwise.
bool load_render_content(World& world, const std::string& content_dir, std::string& error);

}  // namespace tb
