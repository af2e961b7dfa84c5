#pragma once
// The physics facility's part of the engine: physics bodies, colliders, routes and the
// ground as scene components, and the system that moves the bodies and reports zone contacts.
namespace tb {

class ComponentRegistry;
class World;

/// Registers PhysicsBody, Collider, Route and Terrain for scene files.
void register_physics(ComponentRegistry& registry);

/// Adds the physics system to the world (as a service and a frame system). Call once,
/// before the first scene loads and after the vehicle system, so that within a step
/// vehicles set their velocities before bodies move; a second call changes nothing.
/// Bodies and colliders that went live before it was installed are not simulated.
void install_physics(World& world);

}  // namespace tb
