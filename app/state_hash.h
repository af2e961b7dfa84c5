#pragma once
// A hash of the simulation's state, which a replay carries once a second of game time
// and its playback compares: the clock, every live body's pose and velocities, the jeep's
// controller, the scripts' waits. Two runs with the same hashes are the same run to the
// bit; the first second whose hash differs is where a playback parted from its recording.
#include <cstdint>

namespace tb {
class World;
}

namespace app {

/// The state of world now: 64-bit FNV-1a over the bits of what it holds. Walks the live
/// objects; allocates nothing.
std::uint64_t state_hash(tb::World& world);

}  // namespace app
