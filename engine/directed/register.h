#pragma once
// Directed scenes: how they join a world.
namespace tb {

class ComponentRegistry;
class World;

/// Adds the component scene files may name: DirectedScene.
void register_directed(ComponentRegistry& registry);

/// Adds the directed-scene system (scenes move and cut in their slot of step 6, before
/// the render's camera system checks the active camera). Call once, before the first
/// scene loads.
void install_directed(World& world);

}  // namespace tb
