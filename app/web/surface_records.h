#pragma once
// The surface table as the page receives it with the terrain (WebGame::terrain_info's
// "surfaces"): one record a kind, in the order of the surface values the samples hold,
// {"name", "paint", "dust", "spray", "sound"}; colours as 0xRRGGBB numbers.
#include "app/web/json_out.h"

namespace web {

void write_surface_table(JsonOut& out);

}  // namespace web
