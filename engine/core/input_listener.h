#pragma once
// Hears the player's input as it reaches the world, for recording a run to play it
// back (a replay): taps on buttons, handler calls from outside the game (an input
// script's), and new driving input. Each is heard before it acts, between frames.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tb {

class SceneObject;

class InputListener {
 public:
  virtual ~InputListener() = default;
  /// A tap reached the button on button, live and enabled or not.
  virtual void tapped(const SceneObject& button) = 0;
  /// World::call_handler was asked for qualified ("Script.Handler") with arg.
  virtual void called(std::string_view qualified, std::optional<std::int32_t> arg) = 0;
  /// New driving input: throttle -1..1, steer -1..1, brake 0..1.
  virtual void drove(float throttle, float steer, float brake) = 0;
};

}  // namespace tb
