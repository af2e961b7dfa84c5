#pragma once
// The engine's set-up in one place: every room registers its own components and
// services, called here floor by floor (core; content, services, physics; vehicle,
// audio; ui; motion, render; directed).
#include <string>

namespace tb {

class ComponentRegistry;
class World;

/// Registers every component the engine provides (widgets, bodies, vehicles...).
void register_engine_components(ComponentRegistry& registry);

/// Registers the engine's components in world's registry and adds its services and
/// systems. The frame's order does not follow from this order: every system runs in
/// its slot (engine/core/frame_order.h). Within a physics step vehicles add their
/// wheels' forces before the physics system integrates and finds zone contacts; in
/// the motion step tweens and paths move objects before effects, audio and cameras
/// read them.
void install_engine(World& world);

/// Reads the content's engine data (audio clips, sky materials) into an installed
/// world. False with a one-line error naming the file.
bool load_engine_content(World& world, const std::string& content_dir, std::string& error);

}  // namespace tb
