#pragma once
// A trail renderer: a ribbon left behind a moving object (the jeep's skid marks).
// While emitting and live it records its object's world position into a ring of
// points sized at scene load; each point fades out over the authored time.
// Switching emission off and on leaves a gap: the next point starts a new segment.
#include <cstdint>

#include "engine/core/describe.h"
#include "engine/core/ring_buffer.h"
#include "engine/render/live_effect.h"

namespace tb {

class EffectsSystem;

/// One recorded point of a trail.
struct TrailPoint {
  Vec3 position{0.0f};          ///< world position, metres
  float age = 0.0f;             ///< seconds of game time since it was recorded
  bool starts_segment = false;  ///< not joined to the point before it
};

class TrailRenderer final : public LiveEffect<TrailRenderer> {
 public:
  TB_COMPONENT(TrailRenderer)
  /// Authored fields: "emitting" (default true), "time" (seconds a point lasts,
  /// default 5), "minDistance" (metres the object moves before a new point, default
  /// 0.1), "maxPoints" (ring size, 2 to 4096, default 256; when full the oldest point
  /// makes way).
  static void describe(Describe<TrailRenderer>& d);

  TrailRenderer() = default;

  /// Whether new points are recorded. A change is journaled ("trail"); setting the
  /// current value does nothing. Points already recorded fade on either way.
  bool emitting() const { return emitting_; }
  void set_emitting(bool emitting);

  /// Points alive now; point(0) is the oldest. None while the object is not live
  /// (hiding clears the trail).
  std::size_t count() const { return points_.size(); }
  const TrailPoint& point(std::size_t i) const { return points_[i]; }
  /// Opacity of a point: 1 when just recorded, falling to 0 at the trail's time.
  float fade(const TrailPoint& p) const;
  float time() const { return time_; }

 private:
  friend class EffectsSystem;
  // Ages and ends points over dt seconds of game time, then records (step 6).
  void advance(double dt);
  void make_buffer() override;
  void clear() override;
  LiveList<TrailRenderer>* find_list() override;

  bool emitting_ = true;
  float time_ = 5.0f;
  float min_distance_ = 0.1f;
  std::int32_t max_points_ = 256;

  RingBuffer<TrailPoint> points_;
  bool new_segment_ = true;
};

}  // namespace tb
