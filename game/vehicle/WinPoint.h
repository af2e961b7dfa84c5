#pragma once
// The finish marker of a track. It reacts to nothing: a level's finish is the zone
// tagged "Finish" that the player's jeep handles itself.
#include "engine/core/describe.h"
#include "engine/core/script.h"

namespace game {

class WinPoint : public tb::Script {
 public:
  TB_COMPONENT(WinPoint)
  /// No authored fields.
  static void describe(tb::Describe<WinPoint>& d);
};

}  // namespace game
