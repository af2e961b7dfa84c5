#pragma once
// Runs the directed scenes that are playing, in step 6 of each frame, in the order
// they began. Only playing scenes are in its list: hidden and ended ones cost nothing.
#include <cstdint>
#include <vector>

#include "engine/core/world.h"

namespace tb {

class DirectedScene;

class DirectedSystem final : public Service, public FrameSystem {
 public:
  explicit DirectedSystem(World& world) : world_(world) {}
  /// Advances every playing scene. A scene that a signal starts during this pass is
  /// advanced in the same pass (its time-0 signals fire in this frame); one that a
  /// signal restarts after it has advanced this frame waits for the next frame.
  void advance(double dt) override;

 private:
  friend class DirectedScene;
  void join(DirectedScene& scene);
  void leave(DirectedScene& scene);
  void expect(std::size_t scenes);

  World& world_;
  std::vector<DirectedScene*> playing_;
  bool iterating_ = false;
  bool holes_ = false;  // slots emptied during a pass, swept after it
};

/// The world's directed-scene system, added (and put in the frame) when missing. Call
/// it at setup (install_directed does), never during a frame: directed scenes only
/// play in a world that has the system when they go live.
DirectedSystem& directed_scenes_of(World& world);

}  // namespace tb
