#pragma once
// The advertising host of the splash scene. The advertising service belongs to the
// whole run; this object carries it, and so must outlive every scene load.
#include "engine/core/describe.h"
#include "engine/core/script.h"

namespace game {

class CallAds : public tb::Script {
 public:
  TB_COMPONENT(CallAds)
  static void describe(tb::Describe<CallAds>& d);

  /// Start: keeps its object (a root of the splash scene) across scene loads.
  void on_start() override;
};

}  // namespace game
