/*
 * Writes the engine's surface kinds as one JSON array; a record's place in it is its surface
 * value, so none may be skipped or moved.
 */
#include "app/web/surface_records.h"

#include "engine/physics/surfaces.h"

namespace web {

void write_surface_table(JsonOut& out) {
  out.raw('[');
  bool first = true;
  for (const tb::SurfaceKind& k : tb::surface_table()) {
    if (!first) out.raw(',');
    first = false;
    out.raw("{\"name\":");
    out.str(k.name);
    out.raw(",\"paint\":");
    out.integer(k.paint);
    out.raw(",\"dust\":");
    out.boolean(k.dust);
    out.raw(",\"spray\":");
    out.integer(k.spray);
    out.raw(",\"sound\":");
    out.str(k.sound);
    out.raw('}');
  }
  out.raw(']');
}

}  // namespace web
