#pragma once
// Watches a level's finish: its zones tagged "Finish" below the level's group. The
// finish hides its zone as it fires, so a zone seen live and then hidden has been
// reached. The timing of a run and the autopilot's report both read it.
#include <vector>

#include "engine/core/object.h"

namespace game {

class FinishWatch {
 public:
  /// Watches the finish zones below `level_group`, none of them seen yet.
  void watch(const tb::SceneObject& level_group);
  void clear();
  /// Once a frame: true when a watched zone, seen live before, is hidden now.
  bool reached();

 private:
  std::vector<tb::ObjectHandle> zones_;
  std::vector<bool> seen_live_;
};

}  // namespace game
