#pragma once
// A spinner: turns its object about its own local axes at a steady rate, in game
// time (stopped game time stops it). Story scenes switch it off (Script::
// set_enabled(false)) to stop a wheel; switched off it gets no calls at all.
#include "engine/core/describe.h"
#include "engine/core/script.h"

namespace game {

class RotateTransform : public tb::Script {
 public:
  TB_COMPONENT(RotateTransform)
  /// Authored field: "Speed" ([x, y, z] degrees per second).
  static void describe(tb::Describe<RotateTransform>& d);

  /// Turn rate in degrees per second of game time about the local x, y and z axes.
  tb::Vec3 Speed{0.0f, 20.0f, 0.0f};

  /// Takes the object's own placement.
  void on_start() override;
  /// Composes the local rotation, on the right, with the Euler rotation
  /// Speed x the frame's scaled time, so the part turns about its own axes.
  void on_frame() override;

 private:
  tb::ObjectHandle thisTransform;
};

}  // namespace game
