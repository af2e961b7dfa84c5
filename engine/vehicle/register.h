#pragma once
// Vehicles, follow cameras and AI drivers: how they join a world. The on-screen
// controls that feed the player's vehicle are the interface's (engine/ui/register.h).
namespace tb {

class ComponentRegistry;
class World;

/// Adds VehicleController, VehicleWheel, VehicleCamera, VehicleRecovery and AiDriver
/// to the registry.
void register_vehicle(ComponentRegistry& registry);

/// Adds the vehicle system to the world (as a service and a frame system); in each
/// physics step its slot runs before the bodies move. A second call does nothing.
void install_vehicle(World& world);

}  // namespace tb
