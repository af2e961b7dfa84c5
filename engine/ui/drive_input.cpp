/*
 * Keeps the latest driving input in a per-world service that is created on first request.
 */
#include "engine/ui/drive_input.h"

namespace tb {

void DriveInput::set(World& world, float throttle, float steer, float brake) {
  // The listener hears of the input before the fields change, and also when the values repeat.
  if (InputListener* l = world.input_listener()) l->drove(throttle, steer, brake);
  throttle_ = throttle;
  steer_ = steer;
  brake_ = brake;
  world.journal()
      .event("drive")
      .num("throttle", static_cast<double>(throttle))
      .num("steer", static_cast<double>(steer))
      .num("brake", static_cast<double>(brake));
}

DriveInput& drive_input_of(World& world) {
  if (DriveInput* d = world.find_service<DriveInput>()) return *d;
  return world.add_service(std::make_unique<DriveInput>());
}

}  // namespace tb
