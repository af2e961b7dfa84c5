/*
 * Applies the authored material name once, at start, to whichever collider the object then has; a
 * later change to the field is not passed on.
 */
#include "game/vehicle/Slippery.h"

#include "engine/physics/collider.h"
#include "engine/physics/materials.h"

namespace game {

void Slippery::describe(tb::Describe<Slippery>& d) {
  d.field("slipperyMaterial", &Slippery::slipperyMaterial, tb::NameList{tb::physics_material_names()});
}

void Slippery::on_start() {
  if (tb::Collider* surface = object().find<tb::Collider>()) surface->set_material(slipperyMaterial);
}

}  // namespace game
