#pragma once
// A directed scene: an authored cutscene under a scene object, playing while that
// object is live. It moves its objects (often its own cameras) along keyframed
// tracks and calls handlers at set times.
//
//   {"type": "DirectedScene", "duration": 34,
//    "tracks": [["./Cam", [0, [0, 2, -8], [10, 0, 0]], [3, [4, 2, -6], [10, 45, 0]]]],
//    "signals": [[12.5, {"target": "GameController", "handler": "GamePlay.skip"}]]}
//
// Playing: each time the object becomes live the scene starts from 0 (journal
// "directed", "state": "play") and puts its tracks at their time-0 pose. In step 6 of
// every frame it poses its tracks at the scaled game time since it started, counted
// like a timed sequence's wait: from the frame in which it became live (a scene live
// at a load counts from that load). A signal calls its handler once per play, in time
// order, on the first frame at or after its time. At the duration the tracks take
// their final pose, the scene ends ("state": "end") and nothing moves any more until
// it is shown again. Hiding it cuts the play short where it is; signals past the
// duration never fire. At its end (not when cut short) it hides the objects of
// "hideAtEnd" and then shows those of "showAtEnd": its own camera gives way to the
// game's while its object, and whatever scripts it carries, stay as they are. Scenes play in a world set up with
// install_directed.
#include <cstdint>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/directed/track.h"

namespace tb {

/// A handler called at a time of the scene.
struct DirectedSignal {
  double time = 0.0;  ///< seconds from the start of the scene
  HandlerCall call;
};

template <>
struct FieldCodec<DirectedSignal> {
  /// [time, {"target": path, "handler": "Class.Handler", "arg": int}]; time not negative.
  static bool read(FieldReader& r, DirectedSignal& out);
};

template <>
struct FieldCodec<std::vector<DirectedSignal>> {
  /// A list of signals whose times do not decrease.
  static bool read(FieldReader& r, std::vector<DirectedSignal>& out);
};

class DirectedScene final : public Component {
 public:
  TB_COMPONENT(DirectedScene)
  /// Authored fields: "duration" (seconds, default 0: ends on its first frame),
  /// "tracks" (list of tracks, see track.h), "signals" (list of [time, handler]),
  /// "hideAtEnd" and "showAtEnd" (objects switched when a play reaches its end).
  static void describe(Describe<DirectedScene>& d) {
    d.field("duration", &DirectedScene::duration_);
    d.field("tracks", &DirectedScene::tracks_);
    d.field("signals", &DirectedScene::signals_);
    d.field("hideAtEnd", &DirectedScene::hide_at_end_);
    d.field("showAtEnd", &DirectedScene::show_at_end_);
  }

  DirectedScene();
  ~DirectedScene() override;

  /// Seconds of game time from start to end; a negative value counts as 0.
  double duration() const { return duration_ > 0.0 ? duration_ : 0.0; }
  void set_duration(double seconds) { duration_ = seconds; }
  /// Adds a track (keyframes are put in time order). Call before the scene plays.
  void add_track(ObjectHandle target, std::vector<Keyframe> keys);
  /// Adds a signal after those of equal or earlier time. Call before the scene plays.
  void add_signal(double time, const HandlerCall& call);
  const std::vector<DirectedTrack>& tracks() const { return tracks_; }
  const std::vector<DirectedSignal>& signals() const { return signals_; }

  /// Between becoming live and reaching its duration.
  bool playing() const { return playing_; }
  /// Seconds of the current (or last) play that the tracks show, 0 to the duration.
  double shown_time() const { return shown_time_; }

 protected:
  void on_live_changed(bool now_live) override;
  void on_bound() override;

 private:
  friend class DirectedSystem;
  void begin();
  // Step 6: pose, signals, end. May hide or restart itself through a signal.
  void advance(const GameTime& time);
  void pose(double t);

  double duration_ = 0.0;
  std::vector<DirectedTrack> tracks_;
  std::vector<DirectedSignal> signals_;
  std::vector<ObjectHandle> hide_at_end_;
  std::vector<ObjectHandle> show_at_end_;
  bool playing_ = false;
  double start_total_ = 0.0;  // the world's total game time when this play began
  double shown_time_ = 0.0;
  std::size_t next_signal_ = 0;
  std::uint32_t play_ = 0;  // counts plays, so a signal can tell it restarted the scene
  std::uint64_t advanced_frame_ = 0;
};

}  // namespace tb
