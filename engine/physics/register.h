#pragma once
// The physics facility's part of the engine: physics bodies, colliders, routes and the
// ground as scene components, and the system that moves the bodies and reports zone contacts.
namespace tb {

class ComponentRegistry;
class World;

/// Registers PhysicsBody, Collider, Route and Terrain for scene files.
void register_physics(ComponentRegistry& registry);

/// Adds the physics system to the world (as a service and a frame system). Call once,
/// before the first scene loads; a second call changes nothing. Its slot of the
/// physics step comes after the vehicles' (engine/core/frame_order.h), so the wheels'
/// forces are in before bodies move, whichever was installed first.
/// Bodies and colliders that went live before it was installed are not simulated.
void install_physics(World& world);

}  // namespace tb
