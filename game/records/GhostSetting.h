#pragma once
// The ghost's switch in the main menu's settings: show or hide the best run's jeep in
// later runs, stored as "HideGhost". Every frame it marks the choice in force, so a
// change shows in the next frame.
#include "engine/core/describe.h"
#include "engine/core/script.h"

namespace game {

class GhostSetting : public tb::Script {
 public:
  TB_COMPONENT(GhostSetting)
  static void describe(tb::Describe<GhostSetting>& d);

  /// "HideGhost" 1 shows hiddenMark and hides shownMark; anything else the reverse.
  void on_frame() override;

  /// Stores "HideGhost" 0: the ghost drives in later runs.
  void ShowGhost();
  /// Stores "HideGhost" 1.
  void HideGhost();

  tb::ObjectHandle shownMark;   ///< marks the show button while the ghost is shown
  tb::ObjectHandle hiddenMark;  ///< marks the hide button while it is hidden
};

}  // namespace game
