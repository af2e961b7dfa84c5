/*
 * Reads the waypoints afresh from the object's children at each call, so nothing here is cached.
 */
#include "engine/physics/route.h"

namespace tb {

std::size_t Route::size() const { return object().children().size(); }

std::vector<Vec3> Route::points() const {
  std::vector<Vec3> out;
  out.reserve(size());
  for (const SceneObject* c : object().children()) out.push_back(c->world_position());
  return out;
}

}  // namespace tb
