/*
 * Converts between Euler angles in degrees and quaternions, with trigonometry from the sim
 * functions so native and browser builds get the same bits.
 */
#include "engine/core/math.h"
#include "engine/core/sim_math.h"

#include <algorithm>
#include <cmath>

namespace tb {

namespace {
float wrap_degrees(float d) {
  float r = sim::fmod(d, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative such as -0.00001 has just been lifted to about 360; it becomes 0 here, keeping
  // results below 360.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}
}  // namespace

Quat quat_from_euler_degrees(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = sim::angle_axis(r.x, Vec3(1, 0, 0));
  const Quat qy = sim::angle_axis(r.y, Vec3(0, 1, 0));
  const Quat qz = sim::angle_axis(r.z, Vec3(0, 0, 1));
  // The rightmost factor turns first; euler_degrees_from_quat relies on this order.
  return qy * qx * qz;
}

Vec3 euler_degrees_from_quat(const Quat& q) {
  // Inverse of the Y * X * Z composition above.
  const float sin_x = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
  // asin gives -90 to 90 degrees, so x = 120 comes back as 60 with y and z changed to match.
  float x = sim::asin(sin_x);
  float y = 0.0f;
  float z = 0.0f;
  // Within about 0.8 degrees of vertical, both arguments of each atan2 here shrink towards zero
  // and the angles turn to noise.
  if (std::fabs(sin_x) < 0.9999f) {
    y = sim::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    z = sim::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    // Gimbal lock: fold the whole turn about the vertical into y.
    y = sim::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
  }
  return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)), wrap_degrees(glm::degrees(z))};
}

}  // namespace tb
