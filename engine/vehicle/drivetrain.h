#pragma once
// The engine and gearbox: how hard the drive pushes a vehicle along its heading, from
// the throttle, the speed and the range it is in. The top speed picks the range (the
// 4x4 high range's 200 km/h is a long one, its low range's 60 km/h a short one); within
// it a four-speed box shifts by speed, pulling hardest in first. Plain functions of
// their inputs: the controller keeps the state.

namespace tb {

/// What the drive is asked for this step (the player's DriveInput is the front end's).
struct DriveDemand {
  float throttle = 0.0f;            ///< -1 (full reverse) to 1
  bool engine_running = true;       ///< a stopped engine pushes nothing
  float top_speed_kmh = 60.0f;      ///< never accelerated beyond; above it the drive slows down
  float reverse_speed_kmh = 25.0f;  ///< the same backwards
  float acceleration = 6.0f;        ///< m/s² at full throttle in the 60 km/h range's top gear
  float braking = 12.0f;            ///< m/s² the drive slows at when above the top speed
  float ahead = 0.0f;               ///< m/s along the heading, negative backing
  float step = 0.02f;               ///< seconds
};

/// The range's ratio: 1 at a 60 km/h top speed, more for a lower one (1.5 at most), less
/// for a higher one (0.37 at least, the high range's).
float range_ratio(float top_speed_kmh);

/// The gear the box is in at `ahead` m/s with that top speed: 1 to 4 forwards (shifting
/// up at 35, 55 and 80 percent of the top speed), -1 backing.
int gear_at(float ahead, float top_speed_kmh);

/// How far the engine has revved through the gear it is in, 0 where the gear begins to 1
/// where the box shifts up (the top gear's 1 at the top speed); backing, through the
/// first gear's speeds. What the engine's note follows.
float gear_revs(float ahead, float top_speed_kmh);

/// The force each gear gives against the top gear's: 1.17, 1.15, 1.1, 1 (the reverse as
/// first): a jeep that drops into deep mud keeps pulling as it slows.
float gear_ratio(int gear);

/// The drive's acceleration of the whole vehicle along its heading, m/s²: never more
/// than brings the speed to the top (or reverse) speed within the step.
float drive_acceleration(const DriveDemand& in);

/// What the wheels on the ground carry, newtons, and how many there are: the steered
/// axle's [0], the others' [1].
struct AxleLoads {
  float load[2] = {0.0f, 0.0f};
  int wheels[2] = {0, 0};
};

/// One wheel's share of the `drive` (newtons over all wheels), for a wheel on the ground
/// of `axle` (0 steered, 1 the others): the locked centre of a 4x4 splits it between the
/// axles by the load each carries, the rear's share larger (1.1 against 0.9) so the
/// tail steps out under power on a slippery bend, and shares it evenly between an
/// axle's wheels, so that the load on the outer wheels in a bend does not turn the
/// vehicle further. Nothing while no wheel carries any load.
float wheel_drive(float drive, const AxleLoads& axles, int axle);

}  // namespace tb
