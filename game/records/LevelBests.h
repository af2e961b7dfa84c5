#pragma once
// The level panels' best times: under each level's button, the best time stored for
// it ("Best 44.6 s"), read when the main menu starts. A level without one says nothing.
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/ui/text.h"

namespace game {

class LevelBests : public tb::Script {
 public:
  TB_COMPONENT(LevelBests)
  static void describe(tb::Describe<LevelBests>& d);

  /// Writes entry i of bestTimes from "BestTime<i>" where one is stored.
  void on_start() override;

  std::vector<tb::Ref<tb::Text>> bestTimes;  ///< entry i: the line under level index i's button
};

}  // namespace game
