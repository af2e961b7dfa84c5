#pragma once
// Vehicles, follow cameras, AI drivers and the on-screen control layout.
namespace tb {

class ComponentRegistry;
class World;

/// Adds VehicleController, VehicleWheel, VehicleCamera, AiDriver and
/// MobileControlLayout to the registry.
void register_vehicle(ComponentRegistry& registry);

/// Adds the vehicle system to the world (as a service and a frame system) and the
/// drive input service. Call it before the physics system is added: vehicles must
/// push their bodies before physics moves them. A second call does nothing.
void install_vehicle(World& world);

}  // namespace tb
