#pragma once
// A stop point on an ambulance's route (the eighth level): a box-shaped trigger zone
// that stops the first ambulance to arrive and lets its doctor out of the back door.
#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/motion/animation.h"

namespace game {

class StopAmbulence : public tb::Script {
 public:
  TB_COMPONENT(StopAmbulence)
  /// Authored fields: "ambulenceBackDoor" (animation controller, authored disabled:
  /// enabling it opens the door), "ambulence_Doctor" (animation controller with
  /// "doctor"; its object carries a PathFollower, disabled in the scene). The
  /// script's object carries the zone's box collider.
  static void describe(tb::Describe<StopAmbulence>& d);

  tb::Ref<tb::AnimationController> ambulenceBackDoor;
  tb::Ref<tb::AnimationController> ambulence_Doctor;

  /// A collider tagged "ambulence" entering: the zone's box collider is disabled
  /// (the zone fires once), the ambulance's body made kinematic (it stops where it
  /// is), and AmbulenceDoctor starts. Any other tag is ignored and the zone stays armed.
  void on_zone_enter(tb::Collider& other) override;

 private:
  /// From the stop: 1 s back door opens, 2 s "doctor" 1, 3 s the doctor walks with
  /// "doctor" 2, 8.2 s halts with "doctor" 3.
  tb::Sequence AmbulenceDoctor();
};

}  // namespace game
