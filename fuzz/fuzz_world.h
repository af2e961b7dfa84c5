#pragma once
// The world the content-reading fuzz targets share: engine and game components
// registered and the content's clips and skies read, as the game sets itself up.
#include "fuzz/fuzz_check.h"

namespace tb {
class World;
}

namespace fuzz {

/// Made on first use and kept for the whole run (the fuzzer ends the process without
/// unwinding). Stops the run if the real content cannot be read: nothing to fuzz then.
tb::World& game_world();

}  // namespace fuzz
