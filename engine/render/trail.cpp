/*
 * Records an object's path in a ring of points, oldest at head_. Binding sizes the ring, and going
 * live joins the effects system's list, which drives advance. Each step ages and ends old points
 * before recording, so a trail that has stopped emitting still fades away.
 */
#include "engine/render/trail.h"

#include <algorithm>

#include "engine/core/time_slack.h"
#include "engine/render/effects_system.h"

namespace tb {

namespace {}  // namespace

void TrailRenderer::describe(Describe<TrailRenderer>& d) {
  d.field("emitting", &TrailRenderer::emitting_);
  d.field("time", &TrailRenderer::time_);
  d.field("minDistance", &TrailRenderer::min_distance_);
  d.field("maxPoints", &TrailRenderer::max_points_);
}

TrailRenderer::~TrailRenderer() {
  if (system_ != nullptr) system_->trails_.forget(*this);
}

EffectsSystem* TrailRenderer::system() {
  if (system_ == nullptr) system_ = world().find_service<EffectsSystem>();
  return system_;
}

void TrailRenderer::make_buffer() {
  if (!points_.empty()) return;
  // Written as a negated test so that NaN becomes 0 along with negative values.
  if (!(time_ > 0.0f)) time_ = 0.0f;
  if (!(min_distance_ > 0.0f)) min_distance_ = 0.0f;
  points_.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(max_points_, 2, 4096)));
}

void TrailRenderer::clear() {
  head_ = 0;
  count_ = 0;
  // The first point after a clear has nothing before it to join to.
  new_segment_ = true;
}

void TrailRenderer::on_bound() {
  make_buffer();
  if (system() != nullptr) system_->trails_.expect(*this);
}

void TrailRenderer::on_live_changed(bool now_live) {
  clear();
  if (system() == nullptr) return;
  if (now_live) {
    make_buffer();
    system_->trails_.add(*this);
  } else {
    system_->trails_.remove(*this);
  }
}

void TrailRenderer::set_emitting(bool emitting) {
  if (emitting == emitting_) return;
  emitting_ = emitting;
  // Only switching on breaks the ribbon; the flag then waits until the next point is recorded.
  if (emitting) new_segment_ = true;
  world().journal().event("trail").obj(object()).boolean("emitting", emitting);
}

float TrailRenderer::fade(const TrailPoint& p) const {
  // A zero time would divide by zero below. With a time of 5, a point aged 1 s has opacity 0.8.
  if (!(time_ > 0.0f)) return 0.0f;
  return std::clamp(1.0f - p.age / time_, 0.0f, 1.0f);
}

void TrailRenderer::advance(double dt) {
  const std::size_t capacity = points_.size();
  for (std::size_t i = 0; i < count_; ++i) points_[(head_ + i) % capacity].age += static_cast<float>(dt);
  // A point of 0.5 s ends on the 30th frame at 60 fps.
  while (count_ > 0 && time_reached(static_cast<double>(points_[head_].age), static_cast<double>(time_))) {
    head_ = (head_ + 1) % capacity;
    --count_;
  }
  if (!emitting_) return;
  const Vec3 here = object().world_position();
  // A new segment records at once, however short the move, and an empty ring has no last point to
  // measure from.
  if (!new_segment_ && count_ > 0) {
    const Vec3 d = here - point(count_ - 1).position;
    // Squared lengths avoid a square root. With 0.1 m, a move of 0.06 m is skipped (0.0036 <
    // 0.01), and at 0.12 m from the last point one is recorded (0.0144).
    if (glm::dot(d, d) < min_distance_ * min_distance_) return;
  }
  // A full ring gives up its oldest point, so the write below lands in the slot just freed and the
  // newest part of the trail is kept.
  if (count_ == capacity) {
    head_ = (head_ + 1) % capacity;
    --count_;
  }
  points_[(head_ + count_) % capacity] = TrailPoint{here, 0.0f, new_segment_};
  ++count_;
  new_segment_ = false;
}

}  // namespace tb
