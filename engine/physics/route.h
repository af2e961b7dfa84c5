#pragma once
// A drive route: an object whose children, in authoring order, are the waypoints of a
// track from a level's start to its finish. The terrain carves its track along it.
#include <vector>

#include "engine/core/describe.h"

namespace tb {

class Route final : public Component {
 public:
  TB_COMPONENT(Route)
  /// No authored fields: the waypoints are the object's children.
  static void describe(Describe<Route>& d) { (void)d; }

  /// Number of waypoints (children).
  std::size_t size() const;
  /// The waypoints' world positions, in order. Allocates.
  std::vector<Vec3> points() const;
};

}  // namespace tb
