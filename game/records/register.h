#pragma once
// Registers the record scripts: best times, ghosts and the ghost's setting.
#include "engine/core/describe.h"

namespace game {

void register_record_scripts(tb::ComponentRegistry& registry);

}  // namespace game
