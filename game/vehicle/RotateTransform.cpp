#include "game/vehicle/RotateTransform.h"

#include "engine/core/world.h"

namespace game {

void RotateTransform::describe(tb::Describe<RotateTransform>& d) { d.field("Speed", &RotateTransform::Speed); }

void RotateTransform::on_start() { thisTransform = object().handle(); }

void RotateTransform::on_frame() {
  tb::SceneObject* part = thisTransform.get();
  if (part == nullptr) return;
  const float dt = static_cast<float>(world().time().dt);
  if (dt == 0.0f) return;
  // Renormalised: thousands of small turns would otherwise let the length drift.
  part->set_local_rotation(glm::normalize(part->local_rotation() * tb::quat_from_euler_degrees(Speed * dt)));
}

}  // namespace game
