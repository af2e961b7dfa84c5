#include "engine/vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicle/vehicle_model.h"

namespace tb {

namespace {
constexpr float reference_kmh = 60.0f;
constexpr float longest_range = 0.37f;
constexpr float shortest_range = 1.5f;
// Where the box shifts up, as shares of the top speed.
constexpr float shift_up[] = {0.35f, 0.55f, 0.8f};
// What each gear pulls with, against the top gear's.
constexpr float ratios[] = {1.17f, 1.15f, 1.1f, 1.0f};
// The drive's split between the axles, times the load each carries.
constexpr float axle_drive[] = {0.9f, 1.1f};
}  // namespace

float range_ratio(float top_speed_kmh) {
  return std::clamp(reference_kmh / std::max(top_speed_kmh, 1.0f), longest_range, shortest_range);
}

int gear_at(float ahead, float top_speed_kmh) {
  if (ahead < 0.0f) return -1;
  const float share = ahead / (std::max(top_speed_kmh, 1.0f) * mps_per_kmh);
  int gear = 1;
  for (const float up : shift_up) gear += share >= up ? 1 : 0;
  return gear;
}

float gear_revs(float ahead, float top_speed_kmh) {
  const float share = std::abs(ahead) / (std::max(top_speed_kmh, 1.0f) * mps_per_kmh);
  const int gear = ahead < 0.0f ? 1 : gear_at(ahead, top_speed_kmh);
  const float from = gear > 1 ? shift_up[gear - 2] : 0.0f;
  const float to = gear < 4 ? shift_up[gear - 1] : 1.0f;
  return std::clamp((share - from) / (to - from), 0.0f, 1.0f);
}

float gear_ratio(int gear) { return ratios[std::clamp(gear, 1, 4) - 1]; }

float drive_acceleration(const DriveDemand& in) {
  const float top = std::max(in.top_speed_kmh, 0.0f) * mps_per_kmh;
  const float reverse = std::clamp(in.reverse_speed_kmh, 0.0f, std::max(in.top_speed_kmh, 0.0f)) * mps_per_kmh;
  const float step = std::max(in.step, 1e-4f);
  const float to_top = (top - in.ahead) / step;
  const float to_reverse = (-reverse - in.ahead) / step;
  const float pull = std::max(in.acceleration, 0.0f) * range_ratio(in.top_speed_kmh);
  float a = 0.0f;
  if (in.engine_running && in.throttle > 0.0f) {
    a = std::min(in.throttle * pull * gear_ratio(gear_at(std::max(in.ahead, 0.0f), in.top_speed_kmh)), to_top);
  }
  if (in.engine_running && in.throttle < 0.0f) a = std::max(in.throttle * pull * gear_ratio(-1), to_reverse);
  // Above the top speed (one lowered in deep water) it slows at the braking rate down to it.
  if (in.ahead > top) a = std::max(-std::max(in.braking, 0.0f), to_top);
  if (in.ahead < -reverse) a = std::min(std::max(in.braking, 0.0f), to_reverse);
  return a;
}

float wheel_drive(float drive, const AxleLoads& axles, int axle) {
  axle = axle != 0 ? 1 : 0;
  if (axles.wheels[axle] <= 0) return 0.0f;
  const float pulling = axle_drive[0] * axles.load[0] + axle_drive[1] * axles.load[1];
  const float axle_share = axle_drive[axle] * axles.load[axle] / static_cast<float>(axles.wheels[axle]);
  return pulling > 0.0f ? drive * axle_share / pulling : 0.0f;
}

}  // namespace tb
