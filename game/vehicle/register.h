#pragma once
// The jeep's script, the track props and the sound-effect player, for scene files.
namespace tb {
class ComponentRegistry;
}

namespace game {

/// Adds Player, Checkpoint, WinPoint, Slippery, ColorChanger, color, RotateTransform and
/// SoundEffects. A class already registered is left as it is, so calling it twice
/// does nothing more. Call before scenes load.
void register_vehicle_scripts(tb::ComponentRegistry& registry);

}  // namespace game
