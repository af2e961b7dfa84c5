#pragma once
// The device services' part of the engine set-up: stored preferences, the advertising
// service and the device.
namespace tb {

class World;

/// Gives the world an in-memory preferences store unless it has one (the app swaps in
/// the player's store with World::set_prefs), and adds the advertising service and the
/// device unless they are there. Call before any scene loads; twice does nothing more.
void install_services(World& world);

}  // namespace tb
