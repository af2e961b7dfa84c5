#pragma once
// Cameras, directed scenes, the advertising service and the device: how they join
// a world.
namespace tb {

class ComponentRegistry;
class World;

/// Adds the components scene files may name: Camera, DirectedScene.
void register_directed(ComponentRegistry& registry);

/// Adds the advertising service, the device (unless there is one already), and the
/// directed-scene and camera systems, in that frame order: scenes move and cut
/// first, then the active camera is checked. Call once, before the first scene loads.
void install_directed(World& world);

}  // namespace tb
