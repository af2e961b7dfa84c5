#pragma once
// The wheels dig the live terrain's mud (terrain_ruts.h): once each physics step, after
// the vehicles have driven, every wheel that touched the ground presses its share, and
// a wheel in a rut is pushed toward its bottom by its walls: a rut steers the next pass.
#include <span>

namespace tb {

class VehicleController;
class World;

/// A tread is this share of a wheel's radius wide (0.3 m for the jeep's 0.4 m wheels).
inline constexpr float tread_per_radius = 0.75f;

/// Digs under the wheels of the vehicles, in their order, for step seconds.
void dig_ruts(World& world, std::span<VehicleController* const> vehicles, float step);

}  // namespace tb
