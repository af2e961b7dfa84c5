#pragma once
// The motion facility's part of the engine: path followers and animation
// controllers as scene components, and the systems that move things.
namespace tb {

class ComponentRegistry;
class World;

/// Registers PathFollower and AnimationController for scene files.
void register_motion(ComponentRegistry& registry);

/// Adds the tweens and the path followers to the world, in that order of step 6 (a
/// tween and a walk of one object in one frame: the walk goes last). Call once,
/// before the first scene loads; a second call changes nothing.
void install_motion(World& world);

}  // namespace tb
