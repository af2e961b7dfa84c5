#include "engine/core/sim_math.h"

#include <limits>

namespace tb::sim {

Quat slerp(const Quat& a, const Quat& b, float k) {
  Quat z = b;
  float cos_theta = glm::dot(a, b);
  if (cos_theta < 0.0f) {
    z = -b;
    cos_theta = -cos_theta;
  }
  // Nearly the same rotation: sin(angle) would divide by almost nothing.
  if (cos_theta > 1.0f - std::numeric_limits<float>::epsilon()) {
    return {a.w + (z.w - a.w) * k, a.x + (z.x - a.x) * k, a.y + (z.y - a.y) * k, a.z + (z.z - a.z) * k};
  }
  const float angle = sim::acos(cos_theta);
  return (sim::sin((1.0f - k) * angle) * a + sim::sin(k * angle) * z) / sim::sin(angle);
}

}  // namespace tb::sim
