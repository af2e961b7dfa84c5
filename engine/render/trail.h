#pragma once
// A trail renderer: a ribbon left behind a moving object (the jeep's skid marks).
// While emitting and live it records its object's world position into a ring of
// points sized at scene load; each point fades out over the authored time.
// Switching emission off and on leaves a gap: the next point starts a new segment.
#include <cstdint>
#include <vector>

#include "engine/core/describe.h"
#include "engine/render/live_list.h"

namespace tb {

class EffectsSystem;

/// One recorded point of a trail.
struct TrailPoint {
  Vec3 position{0.0f};          ///< world position, metres
  float age = 0.0f;             ///< seconds of game time since it was recorded
  bool starts_segment = false;  ///< not joined to the point before it
};

class TrailRenderer final : public Component {
 public:
  TB_COMPONENT(TrailRenderer)
  /// Authored fields: "emitting" (default true), "time" (seconds a point lasts,
  /// default 5), "minDistance" (metres the object moves before a new point, default
  /// 0.1), "maxPoints" (ring size, 2 to 4096, default 256; when full the oldest point
  /// makes way).
  static void describe(Describe<TrailRenderer>& d);

  TrailRenderer() = default;
  ~TrailRenderer() override;

  /// Whether new points are recorded. A change is journaled ("trail"); setting the
  /// current value does nothing. Points already recorded fade on either way.
  bool emitting() const { return emitting_; }
  void set_emitting(bool emitting);

  /// Points alive now; point(0) is the oldest. None while the object is not live
  /// (hiding clears the trail).
  std::size_t count() const { return count_; }
  const TrailPoint& point(std::size_t i) const { return points_[(head_ + i) % points_.size()]; }
  /// Opacity of a point: 1 when just recorded, falling to 0 at the trail's time.
  float fade(const TrailPoint& p) const;
  float time() const { return time_; }

 protected:
  void on_bound() override;
  void on_live_changed(bool now_live) override;

 private:
  friend class EffectsSystem;
  template <class>
  friend class LiveList;
  LiveSlot& live_slot() { return slot_; }
  // Ages and ends points over dt seconds of game time, then records (step 6).
  void advance(double dt);
  void make_buffer();
  void clear();
  EffectsSystem* system();

  bool emitting_ = true;
  float time_ = 5.0f;
  float min_distance_ = 0.1f;
  std::int32_t max_points_ = 256;

  std::vector<TrailPoint> points_;  // a ring: head_ is the oldest
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  bool new_segment_ = true;
  EffectsSystem* system_ = nullptr;  // a world service: lives as long as the world
  LiveSlot slot_;
};

}  // namespace tb
