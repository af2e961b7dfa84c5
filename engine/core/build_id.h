#pragma once
// Which build of the game this is: "native-Release-gnu12-1a2b3c4d5e6f", the platform,
// build type and compiler, then the simulation's version: a hash of every source the
// game is made of and of the libraries' versions it computes with. Every build of the
// same sources is one simulation (the same bits frame by frame: engine/core/sim_math.h),
// so a replay carries this and plays back in any build of the same simulation.
#include <string_view>

namespace tb {

/// Platform, build type and compiler, then a hash of every source file of the game.
std::string_view build_id();

/// The simulation's version in a build id: what follows its last '-' (the whole id if
/// it has none).
std::string_view simulation_of(std::string_view build);

}  // namespace tb
