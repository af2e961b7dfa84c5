#include "app/web/scene_view.h"

#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/terrain.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sky.h"
#include "engine/services/ads.h"
#include "engine/services/device.h"
#include "engine/ui/controls.h"
#include "engine/vehicle/drivetrain.h"
#include "engine/vehicle/vehicle_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/records/LevelRecord.h"

namespace web {

namespace {

void write_camera(JsonOut& out, tb::World& world) {
  const tb::Camera* cam = tb::active_camera(world);
  if (cam == nullptr) {
    out.raw("null");
    return;
  }
  ViewRecord<view_keys::camera> r(out);
  r["p"].vec(cam->object().world_position());
  r["q"].quat(cam->object().world_rotation());
  r["name"].str(cam->object().name());
  r["follow"].boolean(cam->object().find<tb::VehicleCamera>() != nullptr);
}

void write_jeep(JsonOut& out, const tb::VehicleController* jeep) {
  if (jeep == nullptr || !jeep->live()) {
    out.raw("null");
    return;
  }
  ViewRecord<view_keys::jeep> r(out);
  r["p"].vec(jeep->object().world_position());
  r["fwd"].vec(jeep->object().transform_direction({0.0f, 0.0f, 1.0f}));
  r["speed"].num(jeep->speed_kmh());
  r["engine"].boolean(jeep->engine_running());
  // The driver's inputs as the vehicle holds them: the engine's note and the front
  // wheels' turn follow them.
  r["throttle"].num(jeep->throttle());
  r["steer"].num(jeep->steering());
  r["brake"].num(jeep->brake());
  // The gearbox as the drive has it: the gear and how far the engine has revved through
  // it, for the engine's note.
  const float ahead = jeep->forward_speed_kmh() * tb::mps_per_kmh;
  r["gear"].integer(tb::gear_at(ahead, jeep->top_speed_kmh()));
  r["revs"].num(tb::gear_revs(ahead, jeep->top_speed_kmh()));
}

// Without an audio system the list is empty, not null, so the value is an array either way.
void write_sounds(JsonOut& out, const tb::AudioSystem* audio) {
  out.raw('[');
  bool first = true;
  if (audio != nullptr) {
    audio->for_each_sounding([&](const tb::AudioSource& src, const tb::Voice& voice) {
      if (!first) out.raw(',');
      first = false;
      ViewRecord<view_keys::sounds> r(out);
      r["src"].str(src.object().name());
      r["clip"].str(voice.clip.name());
      r["time"].num(voice.time);
      r["loop"].boolean(voice.loop);
      // One voice, as long as it sounds: the page starts a sound when a key appears
      // and stops it when the key is gone.
      char key[64];
      // One source can start several voices, so its address alone would not tell them apart; the
      // start frame and the order do. The text fits: an address as 0x and 16 hex digits is 18
      // characters, two slashes and two numbers of up to 20 digits make it 60, and the terminator
      // 61 of the 64.
      const int n = std::snprintf(key, sizeof key, "%p/%llu/%llu", static_cast<const void*>(&src),
                                  static_cast<unsigned long long>(voice.started_frame),
                                  static_cast<unsigned long long>(voice.order));
      r["key"].str(std::string_view(key, static_cast<std::size_t>(n)));
    });
  }
  out.raw(']');
}

// The record is written even without an ad service, with every banner false and a count of 0.
void write_ads(JsonOut& out, const tb::AdService* ads) {
  ViewRecord<view_keys::ads> r(out);
  r["topRight"].boolean(ads != nullptr && ads->shown(tb::Banner::top_right));
  r["topLeft"].boolean(ads != nullptr && ads->shown(tb::Banner::top_left));
  r["rect"].boolean(ads != nullptr && ads->shown(tb::Banner::bottom_left_rect));
  r["interstitials"].integer(ads != nullptr ? ads->interstitial_requests() : 0);
}

// The ghost is the jeep as it looks now, every shown part where it sits on the jeep,
// carried to where the ghost drives.
void write_ghost(JsonOut& out) {
  const game::LevelRecord* record = game::LevelRecord::instance.get();
  // Both a ghost pose and a player's jeep are needed: the pose says where to draw, the jeep's
  // renderers say what.
  const game::GhostPose* ghost = record != nullptr ? record->ghost() : nullptr;
  const game::GamePlay* gp = game::GamePlay::instance.get();
  const tb::SceneObject* jeep = gp != nullptr ? gp->Player.get() : nullptr;
  if (ghost == nullptr || jeep == nullptr) {
    out.raw("null");
    return;
  }
  const tb::Pose at = jeep->world_pose();
  // Undoes the jeep's rotation, which leaves each part's offset and turn as seen from the jeep
  // itself.
  const tb::Quat back = glm::inverse(at.rotation);
  out.raw('[');
  bool first = true;
  // Walks the jeep's tree depth first. A lambda cannot name itself, so it is handed itself as
  // self. A hidden object returns before its children are reached, which leaves out everything
  // below it.
  const auto part = [&](const auto& self, const tb::SceneObject& o) -> void {
    if (!o.shown()) return;
    if (const tb::Renderer* r = o.find<tb::Renderer>()) {
      const tb::Pose p = o.world_pose();
      if (!first) out.raw(',');
      first = false;
      ViewRecord<view_keys::ghost> g(out);
      g["mesh"].str(r->mesh());
      // Takes the part's offset from the jeep, turns it into the jeep's own axes, then into the
      // ghost's. With an unturned jeep at (10, 0, 0), a part at (11, 0, 0) and a ghost at (50, 0,
      // 5) turned 90 degrees about y, the offset (1, 0, 0) becomes (0, 0, -1) and the part lands
      // at (50, 0, 4).
      g["p"].vec(ghost->position + ghost->rotation * (back * (p.position - at.position)));
      g["q"].quat(ghost->rotation * (back * p.rotation));
      g["s"].vec(p.scale);
    }
    for (const tb::SceneObject* c : o.children()) self(self, *c);
  };
  part(part, *jeep);
  out.raw(']');
}

void write_replay(JsonOut& out, const PageState& page) {
  // Frame 0 is a replay about to play its first frame, so only a negative number means none.
  if (page.replay_frame < 0) {
    out.raw("null");
    return;
  }
  ViewRecord<view_keys::replay> r(out);
  r["frame"].integer(page.replay_frame);
  r["frames"].integer(page.replay_frames);
}

}  // namespace

const std::string& SceneView::write(tb::World& world, long long load_count, const PageState& page) {
  scene_active_ = world.scene() != nullptr;
  bool anew = scene_active_ && scene_.update(*world.scene());
  // The update must stand left of the ||. The other way round, a newly read scene would skip it
  // and leave the kept objects' live list as it was last frame.
  anew = kept_.update(world.kept()) || anew;
  const tb::MobileControlLayout* controls = tb::find_control_layout(world);
  const tb::AudioSystem* audio = world.find_service<tb::AudioSystem>();

  out_.clear();
  {
    // The inner block matters: the view's closing brace is written when v is destroyed, which has
    // to happen before the text is measured and returned.
    View v(out_);
    write_frame(v, world, load_count, controls);
    write_camera(v["camera"], world);
    write_jeep(v["jeep"], controls != nullptr ? controls->vehicle() : nullptr);
    write_ghost(v["ghost"]);
    v["recording"].boolean(page.recording);
    write_replay(v["replay"], page);
    v["audioPaused"].boolean(audio != nullptr && audio->paused());
    write_sounds(v["sounds"], audio);
    write_ads(v["ads"], world.find_service<tb::AdService>());
    write_objects(v);
  }
  // Room for the scene's view to double (a panel opens, trails grow) before it needs more.
  if (anew) out_.reserve(2 * out_.text().size());
  return out_.text();
}

void SceneView::write_frame(View& v, tb::World& world, long long load_count, const tb::MobileControlLayout* controls) {
  v["frame"].integer(static_cast<long long>(world.time().frame));
  v["t"].num(world.time().scene_time);
  v["scene"].str(scene_active_ ? std::string_view(world.scene()->name()) : std::string_view());
  v["load"].integer(load_count);
  v["level"].integer(game::LevelSlection::LevelNo);
  const tb::Sky* sky = world.find_service<tb::Sky>();
  v["sky"].str(sky != nullptr ? std::string_view(sky->material()) : std::string_view("default"));
  // The rendering quality the game chose for this device (the page starts from it).
  const tb::Device* device = world.find_service<tb::Device>();
  v["quality"].integer(device != nullptr ? device->quality() : tb::Device::default_quality);
  // The ground's generation: the page fetches the samples again when it changes.
  const tb::Terrain* terrain = tb::live_terrain(world);
  v["terrain"].integer(terrain != nullptr && terrain->built() ? static_cast<long long>(terrain->generation()) : 0);
  // The ruts' version: the page redraws the samples changed since the one it drew.
  v["ruts"].integer(terrain != nullptr && terrain->built() ? static_cast<long long>(terrain->ruts().version()) : 0);
  if (controls != nullptr) {
    v["layout"].str(tb::layout_name(controls->layout()));
  } else {
    v["layout"].raw("null");
  }
}

// Each list is a walk of its own over the same live entries, as one JSON array must be closed
// before the next key begins. An object that passes several of the tests is in several lists.
void SceneView::write_objects(View& v) {
  write_list(v["objs"], has_model, write_model);
  write_list(v["particles"], has_particles, write_particles);
  write_list(v["trails"], has_trail, write_trail);
  write_list(v["ui"], has_widget, write_widget);
  write_list(v["panels"], has_panel, write_panel);
}

void SceneView::write_list(JsonOut& out, HasRecord gives, WriteRecord record) {
  out.raw('[');
  bool first = true;
  // Both sets number their entries from 0, so the letter keeps their ids apart: entry 3 is "s3" in
  // the scene and "k3" among the kept objects. The comma flag is shared by both walks, so the
  // first kept record gets a comma only if the scene gave a record.
  auto from = [&](const SceneParts& parts, char scene) {
    for (const std::uint32_t entry : parts.live()) {
      const ObjectParts& p = parts[entry];
      if (!gives(p)) continue;
      if (!first) out.raw(',');
      first = false;
      record(out, parts, p, scene);
    }
  };
  // Without an active scene, write() does not update scene_, and its live list is still that of an
  // earlier frame.
  if (scene_active_) from(scene_, 's');
  from(kept_, 'k');
  out.raw(']');
}

}  // namespace web
