/*
 * Reacts to the player's collider by switching off the gate's own box, then playing the chime and
 * swapping marker for message. The sound player, marker and message are each checked, so a missing
 * one does not hold back the rest.
 */
#include "game/vehicle/Checkpoint.h"

#include "engine/physics/collider.h"
#include "game/vehicle/SoundEffects.h"

namespace game {

void Checkpoint::describe(tb::Describe<Checkpoint>& d) {
  d.field("checkpoint", &Checkpoint::checkpoint);
  d.field("text", &Checkpoint::text);
}

void Checkpoint::on_zone_enter(tb::Collider& other) {
  if (other.tag() != "Player") return;
  for (const auto& c : object().components()) {
    auto* gate = dynamic_cast<tb::Collider*>(c.get());
    // Only the first box is switched off; a second one would stay armed.
    if (gate != nullptr && gate->shape() == tb::ColliderShape::box) {
      gate->set_enabled(false);
      break;
    }
  }
  // Without a sound player the gate still disarms; silence beats a crash.
  if (SoundEffects* sounds = SoundEffects::instance.get()) sounds->CheckPoint();
  if (tb::SceneObject* marker = checkpoint.get()) marker->hide();
  if (tb::SceneObject* message = text.get()) message->show();
}

}  // namespace game
