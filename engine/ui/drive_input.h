#pragma once
// The player's driving input as the controls deliver it: throttle -1 (reverse) to 1,
// steer -1 (left) to 1 (right), brake 0 to 1. Held until changed.
#include "engine/core/world.h"

namespace tb {

class DriveInput final : public Service {
 public:
  float throttle() const { return throttle_; }
  float steer() const { return steer_; }
  float brake() const { return brake_; }
  /// New input from the controls (or an input script); journaled ("drive").
  void set(World& world, float throttle, float steer, float brake);

 private:
  float throttle_ = 0.0f;
  float steer_ = 0.0f;
  float brake_ = 0.0f;
};

/// The world's drive input, added on first use.
DriveInput& drive_input_of(World& world);

}  // namespace tb
