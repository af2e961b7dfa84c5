/*
 * Drains the live terrain's changed rut groups into the journal, at most one batch for each second
 * of scene time.
 */
#include "engine/physics/rut_trace.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/time_slack.h"
#include "engine/core/world.h"
#include "engine/physics/terrain.h"

namespace tb {

void RutTrace::frame(World& world) {
  Journal& journal = world.journal();
  if (!journal.on()) return;
  const double t = world.time().scene_time;
  // A new scene starts its own clock, and its ground is fresh.
  if (t < last_time_) next_ = 0;
  last_time_ = t;
  // Missed seconds are skipped in one go: a frame jumping from 3.9 to 6.2 moves next_ from 4 to 7
  // and writes one batch.
  if (!time_reached(t, static_cast<double>(next_))) return;
  while (time_reached(t, static_cast<double>(next_))) ++next_;
  Terrain* ground = live_terrain(world);
  if (ground == nullptr) return;
  ground->ruts().take_groups([&journal](const RutGroup& g) {
    char area[64];
    char* at = area;
    char* const end = area + sizeof area;
    // Four ints of up to 11 characters and three commas take 47, so they fit area.
    for (const int v : {g.c0, g.r0, g.c1, g.r1}) {
      if (at != area) *at++ = ',';
      at = std::to_chars(at, end, v).ptr;
    }
    journal.event("rut")
        .str("area", std::string_view(area, static_cast<std::size_t>(at - area)))
        .num("deepest", std::round(static_cast<double>(g.deepest) * 1000.0) / 1000.0);
  });
}

}  // namespace tb
