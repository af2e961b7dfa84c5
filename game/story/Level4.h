#pragma once
// The fourth level's scene script: the stuck jeep's wheels spin in a spray of mud for
// the first seconds of the level, then still.
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/script.h"

namespace game {

class Level4 : public tb::Script {
 public:
  TB_COMPONENT(Level4)
  /// Authored fields: "mudEffect" (object), "tyres" (objects carrying a
  /// RotateTransform, enabled in the scene). Once per scene.
  static void describe(tb::Describe<Level4>& d);

  tb::ObjectHandle mudEffect;           ///< the stuck jeep's mud spray
  std::vector<tb::ObjectHandle> tyres;  ///< the stuck jeep's spinning wheels

  /// Starts Cutscene.
  void on_start() override;

  /// 8 s after the start: every wheel's spinner off, in order, then `mudEffect` hidden.
  tb::Sequence Cutscene();
};

}  // namespace game
