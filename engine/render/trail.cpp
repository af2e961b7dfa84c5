/*
 * Lays a trail of ageing points behind a moving object. Each advance ages the points, drops the
 * expired ones from the front, then adds one at the object's position if it has moved far enough.
 * Clearing the trail or switching emission on sets a flag that the next point carries as the start
 * of a new segment.
 */
#include "engine/render/trail.h"

#include <algorithm>

#include "engine/core/time_slack.h"
#include "engine/render/effects_system.h"

namespace tb {

void TrailRenderer::describe(Describe<TrailRenderer>& d) {
  d.field("emitting", &TrailRenderer::emitting_);
  d.field("time", &TrailRenderer::time_);
  d.field("minDistance", &TrailRenderer::min_distance_);
  d.field("maxPoints", &TrailRenderer::max_points_);
}

LiveList<TrailRenderer>* TrailRenderer::find_list() {
  auto* system = world().find_service<EffectsSystem>();
  return system != nullptr ? &system->trails_ : nullptr;
}

void TrailRenderer::make_buffer() {
  if (points_.has_room()) return;
  // Written as a negated test so that NaN becomes 0 too.
  if (!(time_ > 0.0f)) time_ = 0.0f;
  if (!(min_distance_ > 0.0f)) min_distance_ = 0.0f;
  points_.make_room(static_cast<std::size_t>(std::clamp<std::int32_t>(max_points_, 2, 4096)));
}

void TrailRenderer::clear() {
  points_.clear();
  new_segment_ = true;
}

void TrailRenderer::set_emitting(bool emitting) {
  if (emitting == emitting_) return;
  emitting_ = emitting;
  if (emitting) new_segment_ = true;
  world().journal().event("trail").obj(object()).boolean("emitting", emitting);
}

float TrailRenderer::fade(const TrailPoint& p) const {
  if (!(time_ > 0.0f)) return 0.0f;
  // With a time of 2 s, a point aged 0.5 s gives 0.75.
  return std::clamp(1.0f - p.age / time_, 0.0f, 1.0f);
}

void TrailRenderer::advance(double dt) {
  points_.for_each([dt](TrailPoint& p) { p.age += static_cast<float>(dt); });
  // A point of 0.5 s ends on the 30th frame at 60 fps.
  while (!points_.empty() && time_reached(static_cast<double>(points_.front().age), static_cast<double>(time_))) {
    points_.pop_front();
  }
  // Checked only after ageing, so points already laid still run out once emission is off.
  if (!emitting_) return;
  const Vec3 here = object().world_position();
  // A new segment or an empty trail skips the distance test and gets its point at once.
  if (!new_segment_ && !points_.empty()) {
    const Vec3 d = here - points_.back().position;
    if (glm::dot(d, d) < min_distance_ * min_distance_) return;
  }
  if (points_.full()) points_.pop_front();  // the oldest point makes way
  points_.push_back(TrailPoint{here, 0.0f, new_segment_});
  new_segment_ = false;
}

}  // namespace tb
