#pragma once
// What the page draws and plays, read from the live world once a frame as JSON text:
// nothing of the game's rules, only what is on screen and in the speakers now. Its
// records and keys are listed in view_keys.h, which the page shares.
#include <string>

#include "app/web/json_out.h"
#include "app/web/scene_parts.h"
#include "app/web/view_record.h"
#include "engine/core/world.h"

namespace tb {
class AdService;
class AudioSystem;
class MobileControlLayout;
class VehicleController;
}  // namespace tb

namespace web {

class SceneView {
 public:
  /// Writes the view of world's active scene and kept objects. The text stays valid
  /// until the next call. Visits live objects only; allocates only when a scene is
  /// read for the first time and while the text's buffer grows.
  const std::string& write(tb::World& world, long long load_count);

 private:
  using View = ViewRecord<view_keys::view>;
  // The frame's own facts: its number and time, the scene, level, sky, quality,
  // ground and control layout.
  void write_frame(View& v, tb::World& world, long long load_count, const tb::MobileControlLayout* controls);
  // What the objects give: models, particles, trails, widgets, panels.
  void write_objects(View& v);
  void write_camera(tb::World& world);
  void write_jeep(const tb::VehicleController* jeep);
  void write_sounds(const tb::AudioSystem* audio);
  void write_ads(const tb::AdService* ads);
  // A list of the records that live objects give: has(parts) says whether an object
  // gives one, write(parts of its scene, parts, scene letter) writes it.
  template <class Has, class Write>
  void write_list(Has has, Write write);

  JsonOut out_;
  SceneParts scene_, kept_;
  bool scene_active_ = false;
  std::string path_;
};

}  // namespace web
