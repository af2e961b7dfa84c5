#pragma once
// A third-person follow camera: sits on the camera rig's object and, once a frame
// (after the physics steps, step 6 of the frame), places it `distance` metres behind
// its target and `height` metres above it, looking at the target. The camera's
// heading trails the target's with the follow rate; its distance and height are
// always exact. After the camera goes live, or when the target jumps further than
// the follow distance in one frame (a placement on a marker), it snaps behind the
// target at once.
#include "engine/core/describe.h"

namespace tb {

class VehicleCamera final : public Component {
 public:
  TB_COMPONENT(VehicleCamera)
  /// Authored fields: "target" (the followed object's path), "distance" (metres,
  /// default 6), "height" (metres, default 2.5), "followRate" (1/s, how fast the
  /// heading catches up; 0 follows rigidly; default 4).
  static void describe(Describe<VehicleCamera>& d);

  /// Third-person distance behind the target, metres (negative counts as 0); takes
  /// effect on the next frame. A change is journaled ("camera").
  float distance() const { return distance_; }
  void set_distance(float metres);
  /// Height above the target, metres; as above.
  float height() const { return height_; }
  void set_height(float metres);

  /// The followed object; an empty or gone target leaves the camera where it is.
  const ObjectHandle& target() const { return target_; }
  void set_target(ObjectHandle target);

 protected:
  void on_live_changed(bool now_live) override;

 private:
  friend class VehicleSystem;
  void follow(float dt);
  void journal_placement();

  ObjectHandle target_;
  float distance_ = 6.0f;
  float height_ = 2.5f;
  float follow_rate_ = 4.0f;
  float yaw_ = 0.0f;  // radians, the camera's heading about world up
  Vec3 last_target_{0.0f};
  bool snap_ = true;
};

}  // namespace tb
