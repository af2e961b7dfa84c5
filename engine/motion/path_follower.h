#pragma once
// Path followers: a character walks an authored path of waypoints at a set speed,
// facing the way it walks, while the follower is enabled and its object is live.
//
// - The walk goes from wherever the object stands to the next waypoint not yet
//   reached, then on to the following ones, in list order; it moves speed * dt
//   metres a frame (step 6), carrying what is left over at a waypoint into the next
//   leg, so the distance walked does not depend on the frame rate.
// - Disabling halts the object where it is; enabling again resumes towards the same
//   waypoint from wherever the object then stands (also if something else moved it
//   in between). Hiding the object halts it the same way.
// - At the last waypoint the walk ends (the follower stays enabled); with "loop" set
//   it goes on to the first waypoint again.
// - Facing: the object is turned about the vertical so that its forward axis (+Z)
//   points along the horizontal part of the leg it walks; pitch and roll are dropped,
//   so characters stay upright on slopes. A purely vertical leg keeps the facing.
// Waypoints are positions only: their own rotations and scales are ignored, and a
// waypoint that is gone is skipped.
#include <cstddef>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/world.h"

namespace tb {

class PathFollowers;

class PathFollower final : public Component {
 public:
  TB_COMPONENT(PathFollower)
  /// Authored fields: "enabled" (default true), "waypoints" (list of object paths,
  /// walked in order), "speed" (m/s, default 1), "loop" (default false).
  static void describe(Describe<PathFollower>& d);
  PathFollower() = default;
  ~PathFollower() override;

  /// Enables or disables walking; a change is journaled ("path", "obj", "enabled").
  /// May be called at any moment, also while the object is hidden.
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);

  /// Walking speed in metres per second of game time; below 0 counts as 0. Takes
  /// effect from the next advance, also mid-leg. A change is journaled ("path_speed",
  /// "obj", "value").
  float speed() const { return speed_; }
  void set_speed(float metres_per_second);

  bool loop() const { return loop_; }
  void set_loop(bool loop) { loop_ = loop; }

  const std::vector<ObjectHandle>& waypoints() const { return waypoints_; }
  /// Replaces the path and starts it again from its first waypoint. Allocates: for
  /// scenes built in code, before they run.
  void set_waypoints(std::vector<ObjectHandle> waypoints);
  /// Index of the waypoint being walked to; waypoints().size() once the walk ended.
  std::size_t next_waypoint() const { return next_; }
  /// The walk reached the last waypoint (never true with loop set).
  bool arrived() const { return next_ >= waypoints_.size() && !waypoints_.empty(); }

 protected:
  void on_live_changed(bool now_live) override;
  void on_bound() override;

 private:
  friend class PathFollowers;
  static constexpr std::size_t not_listed = static_cast<std::size_t>(-1);

  // Moves the object by speed * dt along the path.
  void walk(double dt);
  // Moves on to the following waypoint; false once the walk has ended.
  bool pass_waypoint();
  void update_listing(bool now_live);

  bool enabled_ = true;
  float speed_ = 1.0f;
  bool loop_ = false;
  std::vector<ObjectHandle> waypoints_;
  std::size_t next_ = 0;
  PathFollowers* system_ = nullptr;
  std::size_t list_index_ = not_listed;  // place in the system's list of walkers
  bool counted_ = false;                 // included in the system's expected size
};

/// The world's walking path followers: a frame system (step 6) and a service, added
/// by install_motion. It holds only the followers that are live and enabled.
class PathFollowers final : public FrameSystem, public Service {
 public:
  static PathFollowers* of(const World& world) { return world.find_service<PathFollowers>(); }

  void advance(double dt) override;
  void scene_unloading(Scene& scene) override;

  /// Followers walking now: live and enabled (for leak checks).
  std::size_t walking_count() const { return walking_.size(); }

 private:
  friend class PathFollower;
  // Scene load: room for every follower that may walk, so enabling one allocates nothing.
  void expect(PathFollower& f);
  void add(PathFollower& f);
  void remove(PathFollower& f);

  std::vector<PathFollower*> walking_;
  std::size_t expected_ = 0;
};

}  // namespace tb
