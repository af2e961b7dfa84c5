#pragma once
// Colliders: a box or a sphere on an object. A trigger collider is a zone: it does
// not push anything, and reports contacts with the colliders of bodies to the
// scripts of both objects (Script::on_zone_enter / stay / exit).
#include <cstdint>
#include <string>

#include "engine/core/describe.h"

namespace tb {

class PhysicsBody;
struct StaticLink;

enum class ColliderShape : std::int32_t { box = 0, sphere = 1 };

class Collider final : public Component {
 public:
  TB_COMPONENT(Collider)
  /// Authored fields: "shape" (0 box, 1 sphere), "size" (box edge lengths in the
  /// object's frame, metres, default [1, 1, 1]), "radius" (sphere, default 0.5),
  /// "center" (offset in the object's frame), "trigger" (default false), "enabled"
  /// (default true), "material" (physics material name, default "").
  static void describe(Describe<Collider>& d);

  ColliderShape shape() const { return shape_; }
  const Vec3& size() const { return size_; }
  float radius() const { return radius_; }
  const Vec3& center() const { return center_; }
  bool trigger() const { return trigger_; }
  /// A switched-off zone ends its contacts without exit calls.
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  /// Physics material name; "" is the default material.
  const std::string& material() const { return material_; }
  void set_material(std::string name);
  /// The tag of the collider's object (zones compare it exactly).
  const std::string& tag() const;

 private:
  friend class PhysicsSystem;
  friend struct BodyLinks;
  // What the loader refuses: the field and why (see describe).
  bool check_authored(std::string& field, std::string& message) const;

  friend class ZoneContacts;
  ColliderShape shape_ = ColliderShape::box;
  Vec3 size_{1.0f};
  float radius_ = 0.5f;
  Vec3 center_{0.0f};
  bool trigger_ = false;
  bool enabled_ = true;
  std::string material_;
  PhysicsBody* body_ = nullptr;   // the body it moves with, found when it goes live
  std::uint32_t id_ = 0;          // stable order of contacts, given on first going live
  std::uint32_t generation_ = 0;  // changes whenever it joins or leaves the contact search
  bool active_ = false;           // live, enabled and known to the physics system
  StaticLink* static_ = nullptr;  // its Bullet object when it is solid without a body

 protected:
  void on_live_changed(bool now_live) override;
};

}  // namespace tb
