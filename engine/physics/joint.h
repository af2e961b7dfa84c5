#pragma once
// A joint: ties a point of one physics body to a point of another, live while its own
// object is live and both bodies are in the physics world. The two points are
// authored in each body object's own frame. Without a length they are held together
// (a pin, a tow bar); with one they are the ends of a chain of that length, slack
// until it is pulled taut, when it pulls them no further apart. Both bodies must be of
// the scene (or kept) when it loads.
#include "engine/core/describe.h"

namespace tb {

struct JointLink;

class Joint final : public Component {
 public:
  TB_COMPONENT(Joint)
  /// Authored fields: "bodyA", "bodyB" (objects carrying a PhysicsBody), "anchorA",
  /// "anchorB" (points in each one's frame, metres, default the origin), "length"
  /// (metres of chain between them, more than 0 and at most 1000; default none: the
  /// points are held together).
  static void describe(Describe<Joint>& d);

  /// The two bodies' objects, as scenes author them; before the joint first goes live.
  void set_bodies(ObjectHandle a, ObjectHandle b) {
    body_a_ = a;
    body_b_ = b;
  }
  SceneObject* body_a() const { return body_a_.get(); }
  SceneObject* body_b() const { return body_b_.get(); }
  const Vec3& anchor_a() const { return anchor_a_; }
  const Vec3& anchor_b() const { return anchor_b_; }
  /// The chain's length, metres; 0 for a pin.
  float length() const { return length_; }
  /// True while the joint holds the two bodies (as of the last physics step).
  bool holding() const;

 protected:
  void on_live_changed(bool now_live) override;

 private:
  friend class PhysicsSystem;
  friend struct BodyLinks;
  // What the loader refuses: the field and why (see describe).
  bool check_authored(std::string& field, std::string& message) const;

  ObjectHandle body_a_;
  ObjectHandle body_b_;
  Vec3 anchor_a_{0.0f};
  Vec3 anchor_b_{0.0f};
  float length_ = 0.0f;
  JointLink* link_ = nullptr;  // its Bullet side, owned by the physics system
  bool active_ = false;
};

}  // namespace tb
