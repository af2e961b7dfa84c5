/*
 * Waits for a collider with the ambulance's tag, disarms its own zone, stops the vehicle and
 * starts the doctor's timed sequence. Disarming comes first, so the sequence starts once per
 * arming.
 */
#include "game/story/StopAmbulence.h"

#include "engine/motion/path_follower.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"

namespace game {

void StopAmbulence::describe(tb::Describe<StopAmbulence>& d) {
  d.field("ambulenceBackDoor", &StopAmbulence::ambulenceBackDoor);
  d.field("ambulence_Doctor", &StopAmbulence::ambulence_Doctor).needs<tb::PathFollower>();
}

void StopAmbulence::on_zone_enter(tb::Collider& other) {
  if (other.tag() != "ambulence") return;
  // The box is the zone itself; disabling it keeps later arrivals from firing again.
  for (const auto& c : object().components()) {
    // Colliders of other shapes on the object are passed over, and the search ends at the first
    // box.
    auto* zone = dynamic_cast<tb::Collider*>(c.get());
    if (zone != nullptr && zone->shape() == tb::ColliderShape::box) {
      zone->set_enabled(false);
      break;
    }
  }
  // A kinematic body is no longer moved by forces; an arrival without a body still starts the
  // doctor.
  if (tb::PhysicsBody* body = other.object().find<tb::PhysicsBody>()) body->set_kinematic(true);
  start(AmbulenceDoctor());
}

tb::Sequence StopAmbulence::AmbulenceDoctor() {
  co_await wait(1.0);
  ambulenceBackDoor->set_enabled(true);
  co_await wait(1.0);
  ambulence_Doctor->set_int("doctor", 1);
  co_await wait(1.0);
  ambulence_Doctor->object().find<tb::PathFollower>()->set_enabled(true);
  ambulence_Doctor->set_int("doctor", 2);
  // This wait sets how far he walks: the follower is switched off when it ends, wherever he is.
  co_await wait(5.2);
  ambulence_Doctor->object().find<tb::PathFollower>()->set_enabled(false);
  ambulence_Doctor->set_int("doctor", 3);
}

}  // namespace game
