#pragma once
// A checkpoint gate. The gate's object carries a box-shaped trigger collider; the
// first time the player's jeep drives into it the gate disarms itself, chimes,
// hides its marker and shows its message. Reloading the scene re-arms it.
#include "engine/core/describe.h"
#include "engine/core/script.h"

namespace game {

class Checkpoint : public tb::Script {
 public:
  TB_COMPONENT(Checkpoint)
  /// Authored fields: "checkpoint" and "text" (objects).
  static void describe(tb::Describe<Checkpoint>& d);

  /// The gate's visible marker, hidden once the gate is passed.
  tb::ObjectHandle checkpoint;
  /// The message shown once the gate is passed. Nothing hides it again.
  tb::ObjectHandle text;

  /// Reacts only to a collider whose object is tagged exactly "Player": switches
  /// off the gate's own box collider (so the gate fires once), plays the checkpoint
  /// chime of SoundEffects::instance, hides `checkpoint` and shows `text`. Called
  /// by the physics system during a physics step.
  void on_zone_enter(tb::Collider& other) override;
};

}  // namespace game
