#pragma once
// The functions the simulation computes with beyond + - * / and sqrt: the same bits in
// the native game and the browser module (engine/core/sim_libm.h says how). Everything
// whose result reaches the world's state (bodies, controllers, scripts, the journal)
// calls these, never std::sin and friends or glm's functions built on them
// (glm::angleAxis, glm::slerp, glm::eulerAngles, glm::pow); tools/check_sim_math.sh keeps
// it so. What only draws (engine/render, the page's view) may use the standard ones.
#include "engine/core/math.h"
#include "engine/core/sim_libm.h"

namespace tb::sim {

inline float sin(float x) { return trailbound_sinf(x); }
inline float cos(float x) { return trailbound_cosf(x); }
inline float tan(float x) { return trailbound_tanf(x); }
inline float asin(float x) { return trailbound_asinf(x); }
inline float acos(float x) { return trailbound_acosf(x); }
inline float atan(float x) { return trailbound_atanf(x); }
inline float atan2(float y, float x) { return trailbound_atan2f(y, x); }
inline float exp(float x) { return trailbound_expf(x); }
inline float log(float x) { return trailbound_logf(x); }
inline float pow(float x, float y) { return trailbound_powf(x, y); }
inline float fmod(float x, float y) { return trailbound_fmodf(x, y); }
inline float hypot(float x, float y) { return trailbound_hypotf(x, y); }

/// A turn of angle radians about a unit axis (glm::angleAxis, on these functions).
inline Quat angle_axis(float angle, const Vec3& axis) {
  const float half = angle * 0.5f;
  const float s = sim::sin(half);
  return {sim::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

/// Spherical blend from a (k = 0) to b (k = 1) the short way round (glm::slerp, on these
/// functions).
Quat slerp(const Quat& a, const Quat& b, float k);

}  // namespace tb::sim
