/*
 * Lists a collider's authored fields and keeps it registered with the physics system while its
 * object is live and it is enabled; either condition can change first, so set_enabled and
 * on_live_changed each test the other before adding.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/materials.h"
#include "engine/physics/physics_system.h"

namespace tb {

void Collider::describe(Describe<Collider>& d) {
  d.field("shape", &Collider::shape_);
  d.field("size", &Collider::size_, FloatRange{0.0f, 10000.0f});
  d.field("radius", &Collider::radius_, FloatRange{0.0f, 10000.0f});
  d.field("center", &Collider::center_, FloatRange{-10000.0f, 10000.0f});
  d.field("trigger", &Collider::trigger_);
  d.field("enabled", &Collider::enabled_);
  d.field("material", &Collider::material_, NameList{physics_material_names()});
  d.check(&Collider::check_authored);
}

void Collider::set_enabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  world().journal().event("collider").obj(object()).boolean("enabled", enabled);
  // Until the object is live only the flag changes; on_live_changed reads it later.
  if (!live()) return;
  PhysicsSystem* physics = world().find_service<PhysicsSystem>();
  if (physics == nullptr) return;
  if (enabled) {
    physics->add(*this);
  } else {
    physics->remove(*this);
  }
}

void Collider::set_material(std::string name) {
  if (name == material_) return;
  material_ = std::move(name);
  // The name was moved from, so the journal reads the field.
  world().journal().event("collider_material").obj(object()).str("value", material_);
}

const std::string& Collider::tag() const { return object().tag(); }

void Collider::on_live_changed(bool now_live) {
  PhysicsSystem* physics = world().find_service<PhysicsSystem>();
  if (physics == nullptr) return;
  if (now_live && enabled_) {
    physics->add(*this);
  } else if (!now_live) {
    // Also reached by a collider switched off earlier, so remove must accept one already taken
    // out.
    physics->remove(*this);
  }
}

}  // namespace tb
