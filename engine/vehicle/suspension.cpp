/*
 * Stateless spring arithmetic: a ray hit becomes a compression, the compression and its change
 * become a load, and the ground's normal becomes a push direction.
 */
#include "engine/vehicle/suspension.h"

#include <algorithm>

#include "engine/physics/physics_system.h"

namespace tb {

namespace {
constexpr float bump_stop = 10.0f;   // times the spring, past the travel
constexpr float max_load_g = 20.0f;  // the most a spring and its bump stop carry, in g
}  // namespace

float spring_sag(float stiffness, float rest_length) {
  return std::min(-gravity_y / std::max(stiffness, 1.0f), std::max(rest_length, 0.01f));
}

float spring_compression(float rest_length, float radius, float fraction) {
  const float reach = rest_length + radius;
  // With rest length 0.4, radius 0.35 and fraction 0.8, the ground is 0.6 m down, the spring is
  // 0.25 m long and so compressed by 0.15 m.
  return std::max(rest_length - (fraction * reach - radius), 0.0f);
}

float suspension_load(const SpringSetup& setup, float compression, float previous, float step, float share) {
  const float stiffness = std::max(setup.stiffness, 1.0f);
  // The step must be above zero. A spring extending gives a negative rate, so damping lowers the
  // load.
  const float rate = (compression - previous) / step;
  float load = share * (stiffness * compression + std::max(setup.damping, 0.0f) * rate);
  if (compression > setup.travel) load += share * stiffness * bump_stop * (compression - setup.travel);
  return std::clamp(load, 0.0f, share * -gravity_y * max_load_g);
}

Vec3 spring_direction(const Vec3& normal, const Vec3& up, const Vec3& travel) {
  const float against = glm::dot(normal, travel);
  if (against >= 0.0f) return normal;
  // Fades in from 0 at a cosine of 0.9 to 1 at 0.75, so the push does not switch abruptly as a
  // face steepens.
  const float t = std::clamp((0.9f - glm::dot(normal, up)) / 0.15f, 0.0f, 1.0f);
  return glm::normalize(normal - travel * (against * t * t * (3.0f - 2.0f * t)));
}

}  // namespace tb
