#pragma once
// What the page draws and plays, read from the live world once a frame as JSON text:
// nothing of the game's rules, only what is on screen and in the speakers now. Its
// records and keys are listed in view_keys.h, which the page shares.
#include <string>

#include "app/web/json_out.h"
#include "app/web/object_records.h"
#include "app/web/scene_parts.h"
#include "app/web/view_record.h"
#include "engine/core/world.h"

namespace tb {
class MobileControlLayout;
}  // namespace tb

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
  /// until the next call. Visits live objects only; allocates only when it reads a
  /// scene (the scene's first view) and when the text outgrows twice that view.
  const std::string& write(tb::World& world, long long load_count, const PageState& page = {});

 private:
  using View = ViewRecord<view_keys::view>;
  // The frame's own facts: its number and time, the scene, level, sky, quality,
  // ground and control layout.
  void write_frame(View& v, tb::World& world, long long load_count, const tb::MobileControlLayout* controls);
  // What the objects give: models, particles, trails, widgets, panels.
  void write_objects(View& v);
  // The list of one kind of record, from every live object that gives one.
  void write_list(JsonOut& out, HasRecord gives, WriteRecord record);

  JsonOut out_;
  SceneParts scene_, kept_;
  bool scene_active_ = false;
};

}  // namespace web
