#pragma once
// Cameras: a scene object that the view can be taken from. Of the live cameras the
// one with the highest depth is the active camera, the one the screen shows; among
// equal depths the one authored later wins. Showing and hiding camera objects is how
// scripts and directed scenes cut between views. Cameras are tracked in a world set
// up with install_render.
#include <cstdint>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/world.h"

namespace tb {

class Camera final : public Component {
 public:
  TB_COMPONENT(Camera)
  /// Authored fields: "depth" (priority among live cameras; higher wins, default 0).
  static void describe(Describe<Camera>& d) { d.field("depth", &Camera::depth_); }

  Camera();
  ~Camera() override;

  float depth() const { return depth_; }
  /// May be changed at any time; the active camera follows at the next check.
  void set_depth(float depth) { depth_ = depth; }
  /// Order in which cameras were made: authoring order within a scene, and a later
  /// scene's cameras after an earlier one's.
  std::uint64_t order() const { return order_; }

 protected:
  void on_live_changed(bool now_live) override;
  void on_bound() override;

 private:
  float depth_ = 0.0f;
  std::uint64_t order_;
  bool joined_ = false;  // in the camera system's live list
};

/// Keeps the live cameras and journals "camera" ("obj") when the active camera
/// changes, checked once a frame at step 6 (after directed scenes have moved and cut).
/// When no camera is live any more the event has no "obj".
class CameraSystem final : public Service, public FrameSystem {
 public:
  /// journal: the world's, which outlives the system.
  explicit CameraSystem(Journal& journal) : journal_(journal) {}
  /// The live camera with the highest depth (ties: the later made), or nullptr.
  Camera* active() const;
  void advance(double dt) override;

 private:
  friend class Camera;
  void join(Camera& camera);
  void leave(Camera& camera);
  void expect(std::size_t cameras);

  Journal& journal_;
  std::vector<Camera*> live_;
  Ref<Camera> last_;
  bool last_none_ = true;
};

/// The world's camera system, added (and put in the frame) when missing. Call it at
/// setup (install_render does), never during a frame: cameras only join a system
/// that exists when they go live.
CameraSystem& cameras_of(World& world);

/// The active camera of the world, or nullptr when no camera is live.
Camera* active_camera(World& world);

}  // namespace tb
