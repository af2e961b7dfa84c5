#pragma once
// The audio facility's part of the engine set-up. register_effects and
// install_effects (engine/render/register.h) call these; call them directly only
// for a world without the other effects.
namespace tb {

class ComponentRegistry;
class World;

/// Adds AudioSource. Adding twice does nothing more.
void register_audio(ComponentRegistry& registry);
/// Adds the AudioSystem (service and frame system) and, unless the world has them
/// already, an empty AudioClips. Call before any scene loads; twice does nothing more.
void install_audio(World& world);

}  // namespace tb
