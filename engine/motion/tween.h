#pragma once
// Tweens: moves of one property of one object to a target over a duration of game
// time, eased out (fast start, gentle stop). The scripts start them and let them
// run on by themselves:
//
//   tb::tween_local_position(*jeep1, {-2.19f, 1.502f, 17.22662f}, 4.0);
//   tb::tween_anchored_y(*restart, -440.0f, 0.1);
//
// Rules:
// - A tween advances in step 6 of every frame by the frame's scaled dt, starting with
//   the frame in which it was started (a tween started by a script, a sequence or a
//   tap in frame N has moved by dt of frame N when that frame ends; one started in
//   step 6 by a system that advances after the tweens first moves in frame N + 1).
//   It reaches its target exactly, on the first frame at or after its duration.
// - A duration of 0 or less sets the target at once, inside the call.
// - A new tween of the same property of the same object replaces the running one and
//   starts from the property's current value; tweens of other properties run on.
// - Rotations are Euler angles in degrees; each axis turns the shortest way from the
//   current angles (350 to 10 passes through 0, 20 degrees in all). The current
//   angles are read back from the rotation (euler_degrees_from_quat), so a target
//   such as 360.454 means 0.454.
// - Tweens run whether or not their object is shown: a panel's buttons may be moved
//   while the panel is hidden, as the level start does with the win panel's buttons.
//   They end with their target reached, when their object's scene unloads, or when
//   their object is otherwise gone. A kept object's tween carries over a load.
// - Every start is journaled: "tween" with "obj", "prop" (position, rotation, scale,
//   anchored_x, anchored_y), "to" (a number, or [x, y, z]) and "duration" (seconds).
// - Starting a tween allocates nothing while fewer than the pool's capacity run.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace tb {

class UiRect;

/// The eased fraction of a move at fraction t (0 to 1) of its duration: ease-out
/// quadratic, t * (2 - t). t outside [0, 1] is clamped.
double ease_out_quad(double t);

/// The property a tween moves.
enum class TweenProperty : std::uint8_t { position, rotation, scale, anchored_x, anchored_y };

/// The journal's name of a property ("position", "anchored_y", ...).
const char* tween_property_name(TweenProperty property);

struct TweenSettings {
  /// Tweens that can run at once without allocating. More still run; the pool then
  /// grows, which allocates once.
  std::size_t capacity = 256;
};

/// The world's tweens: a frame system (step 6) and a service, added by install_motion.
/// Every operation may be called at any moment of a frame or between frames.
class Tweens final : public FrameSystem, public Service {
 public:
  explicit Tweens(TweenSettings settings = {});

  /// The world's tweens, or nullptr when the motion facility is not installed.
  static Tweens* of(const World& world) { return world.find_service<Tweens>(); }

  /// Local position (metres, in the parent's frame) to `to` over `seconds` of game time.
  void move_local_position(SceneObject& object, const Vec3& to, double seconds);
  /// Local rotation to the Euler angles `degrees` (see quat_from_euler_degrees),
  /// each axis the shortest way from the current angles.
  void rotate_local(SceneObject& object, const Vec3& degrees, double seconds);
  /// Local scale (factors) to `to`.
  void scale_local(SceneObject& object, const Vec3& to, double seconds);
  /// A UI rectangle's anchored X or Y (UI units) to `to`; the other axis is left alone.
  void move_anchored_x(UiRect& rect, float to, double seconds);
  void move_anchored_y(UiRect& rect, float to, double seconds);

  /// True while a tween of that property of that object runs (not after it ended).
  bool running(const SceneObject& object, TweenProperty property) const;
  /// Tweens running now, of every object (for leak checks).
  std::size_t running_count() const { return tweens_.size(); }

  void advance(double dt) override;
  void scene_unloading(Scene& scene) override;

 private:
  struct Tween {
    ObjectHandle object;
    UiRect* rect = nullptr;  // anchored moves only; guarded by the object handle
    TweenProperty property = TweenProperty::position;
    Vec3 from{0.0f};   // rotation: Euler angles; anchored: x only
    Vec3 delta{0.0f};  // rotation: the shortest turn per axis
    Vec3 to{0.0f};     // the exact final value
    double duration = 0.0;
    double elapsed = 0.0;
  };

  void start(SceneObject& object, UiRect* rect, TweenProperty property, const Vec3& from, const Vec3& to,
             double seconds);
  static void apply(const Tween& t, SceneObject& object, double eased);
  static void apply_final(const Tween& t, SceneObject& object);
  void remove_at(std::size_t i);

  std::vector<Tween> tweens_;
};

// Shorthands for the scripts: the tween runs in the object's world. A world without
// the motion facility sets the target at once.

void tween_local_position(SceneObject& object, const Vec3& to, double seconds);
void tween_local_rotation(SceneObject& object, const Vec3& degrees, double seconds);
void tween_local_scale(SceneObject& object, const Vec3& to, double seconds);
void tween_anchored_x(UiRect& rect, float to, double seconds);
void tween_anchored_y(UiRect& rect, float to, double seconds);

}  // namespace tb
