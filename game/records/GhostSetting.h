#pragma once
// The ghost's switch in the main menu's settings: one button that shows or hides the
// best run's jeep in later runs, stored as "HideGhost". Every frame the button says
// which is in force, so a change shows in the next frame.
#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/ui/text.h"

namespace game {

class GhostSetting : public tb::Script {
 public:
  TB_COMPONENT(GhostSetting)
  static void describe(tb::Describe<GhostSetting>& d);

  /// "HideGhost" 1: the switch reads "Ghost: hidden"; anything else "Ghost: shown".
  void on_frame() override;

  /// The switch: stores "HideGhost" 1 when the ghost is shown, 0 when it is hidden.
  void SwitchGhost();

  tb::Ref<tb::Text> ghostSwitch;  ///< the switch's caption
};

}  // namespace game
