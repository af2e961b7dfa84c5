#pragma once
// Records a run as a replay (app/replay_file.h): it listens to the world's input and
// counts its frames, from the moment it begins (between frames, before the run's first
// frame) until it ends. Recording a frame allocates only while the replay's lists grow.
#include <cstdint>
#include <string_view>

#include "app/replay_file.h"
#include "engine/core/input_listener.h"

namespace app {

class ReplayRecorder final : public tb::InputListener {
 public:
  ReplayRecorder() = default;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;
  ~ReplayRecorder() override { end(); }

  /// Starts a new recording of world, whose run starts now in scene with the level
  /// index level, on content: what the game has stored of its own keys and the driving
  /// input held now go in with it. Replaces any earlier recording.
  void begin(tb::World& world, std::uint64_t content, std::string_view scene, std::int32_t level);
  /// Call right after each World::begin_frame: the frame and its frame time.
  void frame_began();
  /// Call right after each World::finish_frame: at each whole second of the run's game
  /// time, the state's hash (app/state_hash.h).
  void frame_finished();
  /// Stops listening; the replay stays.
  void end();

  bool recording() const { return world_ != nullptr; }
  const Replay& replay() const { return replay_; }

  void tapped(const tb::SceneObject& button) override;
  void called(std::string_view qualified, std::optional<std::int32_t> arg) override;
  void drove(float throttle, float steer, float brake) override;

 private:
  std::uint64_t frame() const;

  tb::World* world_ = nullptr;
  std::uint64_t first_frame_ = 0;  // the world's frame count when the recording began
  std::uint64_t seconds_ = 0;      // whole seconds of the run hashed so far
  Replay replay_;
};

}  // namespace app
