#pragma once
// What the page draws and plays, read from the live world once a frame as JSON text:
// nothing of the game's rules, only what is on screen and in the speakers now.
//
//   frame, t (scene time, s), scene, load (grows with every scene made active: the
//   page drops what it drew of the last one), level, sky, layout ("wheel",
//   "buttons" or null), audioPaused, camera {p, q} or null,
//   objs:      [{id, mesh, p, q, s, c (albedo RGBA), e (emission RGBA), size?, spin?, steer? (wheels, degrees)}]
//   particles: [{id, name, p, n (alive), size, life, speed}]
//   trails:    [{id, pts: [[x, y, z, startsSegment], ...]}]
//   ui:        [{id, name, path, panel, hasRect, xy, s (scale x, y), (button | text | color | value)}]
//   panels:    [{id, name, top (buttons straight under a root: takes the screen)}]
//   sounds:    [{src, clip, time, loop, key}]
//   ads:       {topRight, topLeft, rect, interstitials}
//   jeep:      {p, fwd, speed, engine, throttle, steer, brake} of the first vehicle driven by the controls
//   ghost:     [{mesh, p, q, s}] the best run's jeep where it drives now, part by part (the
//              jeep's shown renderers as they sit on it), or null when none drives
//   recording: true while the page's input is being recorded for "save replay"
//   replay:    {frame, frames} while a replay plays (frames played, frames in all), or null
//
// Positions in metres (world), rotations as quaternions [x, y, z, w], UI positions in
// reference-screen units from the screen's centre (x right, y up), summed over the
// widget's parents. Ids are stable while one scene is active.
#include <string>

#include "app/web/json_out.h"
#include "engine/core/world.h"

namespace web {

/// What the page runs beside the game: the recording and the replay.
struct PageState {
  bool recording = false;
  long long replay_frame = -1;  ///< -1: no replay
  long long replay_frames = 0;
};

class SceneView {
 public:
  /// Writes the view of world's active scene and kept objects. The text stays valid
  /// until the next call. Allocates only while the buffer grows.
  const std::string& write(tb::World& world, long long load_count, const PageState& page = {});

 private:
  void write_scene(const tb::Scene& scene, char prefix);
  void write_ghost();

  JsonOut out_;
  // Sections are gathered in one pass over the objects and joined at the end.
  JsonOut objs_, particles_, trails_, ui_, panels_;
  std::string path_;
};

}  // namespace web
