#pragma once
// The loading screen: placed on a loading panel, it waits 3 s once the panel is
// shown, then loads a scene by build index in the background and fills a progress
// bar until the new scene takes over.
#include <cstdint>

#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/ui/slider.h"

namespace game {

class Loading : public tb::Script {
 public:
  TB_COMPONENT(Loading)
  static void describe(tb::Describe<Loading>& d);

  /// Start (the first time the panel is shown): starts LoadNextLevel.
  void on_start() override;

  /// Waits 3 s of game time, starts the background load of build index levelNo,
  /// then until the load is done: sets the bar to progress / 0.9 (0 to 1) and waits
  /// delayTime s (0: the next frame). A load done at the first check never touches
  /// the bar. A build index that names no scene loads nothing; the bar stays.
  tb::Sequence LoadNextLevel();

  /// The bar at a load progress: progress / 0.9 limited to 0..1, so the bar is full
  /// once the scene is built and only waits to become active.
  static float bar_value(float progress);

  // Scene values.
  tb::Ref<tb::Slider> slider;  ///< the progress bar
  std::int32_t levelNo = 0;    ///< build index of the scene to load
  float delayTime = 0.0f;      ///< seconds between two updates of the bar
};

}  // namespace game
