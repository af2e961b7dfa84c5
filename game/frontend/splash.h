#pragma once
// The splash screen's script. The screen is static: it has no fields and does
// nothing. The hand-over to the main menu is a loading screen of the splash scene.
#include "engine/core/describe.h"
#include "engine/core/script.h"

namespace game {

class splash : public tb::Script {
 public:
  TB_COMPONENT(splash)
  static void describe(tb::Describe<splash>& d);
};

}  // namespace game
