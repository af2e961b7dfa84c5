#include "app/web/scene_view.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/terrain.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/sky.h"
#include "engine/render/trail.h"
#include "engine/services/ads.h"
#include "engine/services/device.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/records/LevelRecord.h"

namespace web {

namespace {

// Ids are the object's place in its scene's list, with a letter for the scene, so the
// page can key its meshes and widgets without names (names repeat across levels).
void write_id(JsonOut& o, char prefix, std::size_t index) {
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "\"%c%zu\"", prefix, index);
  o.raw(std::string_view(buf, static_cast<std::size_t>(n)));
}

void comma(JsonOut& o) {
  if (!o.text().empty()) o.raw(',');
}

bool is_widget(const tb::SceneObject& o) {
  return o.find<tb::Button>() || o.find<tb::Text>() || o.find<tb::Image>() || o.find<tb::Slider>() ||
         o.find<tb::UiRect>();
}

// A panel groups widgets and draws nothing itself: the page gives it a backdrop.
bool is_panel(const tb::SceneObject& o) {
  if (o.parent() == nullptr || !o.components().empty()) return false;
  for (const tb::SceneObject* c : o.children()) {
    if (is_widget(*c)) return true;
  }
  return false;
}

bool has_button_child(const tb::SceneObject& o) {
  for (const tb::SceneObject* c : o.children()) {
    if (c->find<tb::Button>()) return true;
  }
  return false;
}

tb::Vec2 screen_position(const tb::SceneObject& o) {
  tb::Vec2 at{0.0f, 0.0f};
  for (const tb::SceneObject* p = &o; p != nullptr; p = p->parent()) {
    if (const tb::UiRect* r = p->find<tb::UiRect>()) at += r->anchored_position();
  }
  return at;
}

}  // namespace

void SceneView::write_scene(const tb::Scene& scene, char prefix) {
  const auto& objects = scene.objects();
  // An object's place in this scene's list: its id. Only widgets ask, for their panel.
  auto index_of = [&objects](const tb::SceneObject* o) -> long long {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (objects[i].get() == o) return static_cast<long long>(i);
    }
    return -1;
  };
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const tb::SceneObject& o = *objects[i];
    if (!o.live()) continue;

    if (const tb::Renderer* r = o.find<tb::Renderer>()) {
      comma(objs_);
      objs_.raw("{\"id\":");
      write_id(objs_, prefix, i);
      objs_.raw(",\"mesh\":");
      objs_.str(r->mesh());
      objs_.raw(",\"p\":");
      objs_.vec(o.world_position());
      objs_.raw(",\"q\":");
      objs_.quat(o.world_rotation());
      objs_.raw(",\"s\":");
      objs_.vec(o.world_scale());
      const tb::MaterialColors c = r->colors();
      objs_.raw(",\"c\":");
      objs_.vec(c.albedo);
      objs_.raw(",\"e\":");
      objs_.vec(c.emission);
      if (const tb::Collider* col = o.find<tb::Collider>()) {
        objs_.raw(",\"size\":");
        objs_.vec(col->size());
      }
      if (const tb::VehicleWheel* w = o.find<tb::VehicleWheel>()) {
        objs_.raw(",\"spin\":");
        objs_.num(w->spin_degrees());
        objs_.raw(",\"steer\":");
        objs_.num(w->steer_degrees());
      }
      objs_.raw('}');
    }

    if (const tb::ParticleSystem* ps = o.find<tb::ParticleSystem>()) {
      comma(particles_);
      particles_.raw("{\"id\":");
      write_id(particles_, prefix, i);
      particles_.raw(",\"name\":");
      particles_.str(o.name());
      particles_.raw(",\"p\":");
      particles_.vec(o.world_position());
      particles_.raw(",\"n\":");
      particles_.integer(static_cast<long long>(ps->count()));
      particles_.raw(",\"size\":");
      particles_.num(ps->start_size());
      particles_.raw(",\"life\":");
      particles_.num(ps->lifetime());
      particles_.raw(",\"speed\":");
      particles_.num(ps->playback_speed());
      particles_.raw('}');
    }

    if (const tb::TrailRenderer* tr = o.find<tb::TrailRenderer>(); tr != nullptr && tr->count() > 1) {
      comma(trails_);
      trails_.raw("{\"id\":");
      write_id(trails_, prefix, i);
      trails_.raw(",\"pts\":[");
      for (std::size_t k = 0; k < tr->count(); ++k) {
        const tb::TrailPoint& pt = tr->point(k);
        if (k > 0) trails_.raw(',');
        trails_.raw('[');
        trails_.num(pt.position.x);
        trails_.raw(',');
        trails_.num(pt.position.y);
        trails_.raw(',');
        trails_.num(pt.position.z);
        trails_.raw(pt.starts_segment ? ",1]" : ",0]");
      }
      trails_.raw("]}");
    }

    if (is_panel(o)) {
      comma(panels_);
      panels_.raw("{\"id\":");
      write_id(panels_, prefix, i);
      panels_.raw(",\"name\":");
      panels_.str(o.name());
      // A panel of buttons straight under a root (pause, win, the menus) takes the screen.
      panels_.raw(",\"top\":");
      panels_.boolean(o.parent()->parent() == nullptr && has_button_child(o));
      panels_.raw('}');
    }

    if (is_widget(o)) {
      comma(ui_);
      ui_.raw("{\"id\":");
      write_id(ui_, prefix, i);
      ui_.raw(",\"name\":");
      ui_.str(o.name());
      path_.clear();
      o.append_path(path_);
      ui_.raw(",\"path\":");
      ui_.str(path_);
      long long panel = -1;
      for (const tb::SceneObject* p = o.parent(); p != nullptr; p = p->parent()) {
        if (is_panel(*p)) {
          panel = index_of(p);
          break;
        }
      }
      ui_.raw(",\"panel\":");
      if (panel >= 0) {
        write_id(ui_, prefix, static_cast<std::size_t>(panel));
      } else {
        ui_.raw("null");
      }
      ui_.raw(",\"hasRect\":");
      ui_.boolean(o.find<tb::UiRect>() != nullptr);
      ui_.raw(",\"xy\":");
      ui_.vec(screen_position(o));
      // The widget's size on screen follows its scale: a highlighted button grows.
      const tb::Vec3 scale = o.world_scale();
      ui_.raw(",\"s\":");
      ui_.vec(tb::Vec2{scale.x, scale.y});
      if (const tb::Button* b = o.find<tb::Button>()) {
        ui_.raw(",\"button\":");
        ui_.boolean(b->enabled());
      }
      if (const tb::Text* t = o.find<tb::Text>()) {
        ui_.raw(",\"text\":");
        ui_.str(t->text());
      }
      if (const tb::Image* im = o.find<tb::Image>()) {
        ui_.raw(",\"color\":");
        ui_.vec(im->color());
      }
      if (const tb::Slider* s = o.find<tb::Slider>()) {
        ui_.raw(",\"value\":");
        ui_.num(s->value());
      }
      ui_.raw('}');
    }
  }
}

// The ghost is the jeep as it looks now, every shown part where it sits on the jeep,
// carried to where the ghost drives.
void SceneView::write_ghost() {
  const game::LevelRecord* record = game::LevelRecord::instance.get();
  const game::GhostPose* ghost = record != nullptr ? record->ghost() : nullptr;
  const game::GamePlay* gp = game::GamePlay::instance.get();
  const tb::SceneObject* jeep = gp != nullptr ? gp->Player.get() : nullptr;
  if (ghost == nullptr || jeep == nullptr) {
    out_.raw("null");
    return;
  }
  const tb::Pose at = jeep->world_pose();
  const tb::Quat back = glm::inverse(at.rotation);
  out_.raw('[');
  bool first = true;
  const auto part = [&](const auto& self, const tb::SceneObject& o) -> void {
    if (!o.shown()) return;
    if (const tb::Renderer* r = o.find<tb::Renderer>()) {
      const tb::Pose p = o.world_pose();
      if (!first) out_.raw(',');
      first = false;
      out_.raw("{\"mesh\":");
      out_.str(r->mesh());
      out_.raw(",\"p\":");
      out_.vec(ghost->position + ghost->rotation * (back * (p.position - at.position)));
      out_.raw(",\"q\":");
      out_.quat(ghost->rotation * (back * p.rotation));
      out_.raw(",\"s\":");
      out_.vec(p.scale);
      out_.raw('}');
    }
    for (const tb::SceneObject* c : o.children()) self(self, *c);
  };
  part(part, *jeep);
  out_.raw(']');
}

const std::string& SceneView::write(tb::World& world, long long load_count, const PageState& page) {
  objs_.clear();
  particles_.clear();
  trails_.clear();
  ui_.clear();
  panels_.clear();
  if (tb::Scene* s = world.scene()) write_scene(*s, 's');
  write_scene(world.kept(), 'k');

  out_.clear();
  out_.raw("{\"frame\":");
  out_.integer(static_cast<long long>(world.time().frame));
  out_.raw(",\"t\":");
  out_.num(world.time().scene_time);
  out_.raw(",\"scene\":");
  out_.str(world.scene() != nullptr ? std::string_view(world.scene()->name()) : std::string_view());
  out_.raw(",\"load\":");
  out_.integer(load_count);
  out_.raw(",\"level\":");
  out_.integer(game::LevelSlection::LevelNo);
  out_.raw(",\"sky\":");
  const tb::Sky* sky = world.find_service<tb::Sky>();
  out_.str(sky != nullptr ? std::string_view(sky->material()) : std::string_view("default"));

  // The rendering quality the game chose for this device (the page starts from it).
  const tb::Device* device = world.find_service<tb::Device>();
  out_.raw(",\"quality\":");
  out_.integer(device != nullptr ? device->quality() : tb::Device::default_quality);

  // The ground's generation: the page fetches the samples again when it changes (0: none).
  const tb::Terrain* terrain = tb::live_terrain(world);
  out_.raw(",\"terrain\":");
  out_.integer(terrain != nullptr && terrain->built() ? static_cast<long long>(terrain->generation()) : 0);

  const tb::MobileControlLayout* controls = tb::find_control_layout(world);
  out_.raw(",\"layout\":");
  if (controls != nullptr) {
    out_.str(tb::layout_name(controls->layout()));
  } else {
    out_.raw("null");
  }

  out_.raw(",\"camera\":");
  if (const tb::Camera* cam = tb::active_camera(world)) {
    out_.raw("{\"p\":");
    out_.vec(cam->object().world_position());
    out_.raw(",\"q\":");
    out_.quat(cam->object().world_rotation());
    out_.raw(",\"name\":");
    out_.str(cam->object().name());
    out_.raw('}');
  } else {
    out_.raw("null");
  }

  out_.raw(",\"jeep\":");
  const tb::VehicleController* jeep = controls != nullptr ? controls->vehicle() : nullptr;
  if (jeep != nullptr && jeep->live()) {
    out_.raw("{\"p\":");
    out_.vec(jeep->object().world_position());
    out_.raw(",\"fwd\":");
    out_.vec(jeep->object().transform_direction({0.0f, 0.0f, 1.0f}));
    out_.raw(",\"speed\":");
    out_.num(jeep->speed_kmh());
    out_.raw(",\"engine\":");
    out_.boolean(jeep->engine_running());
    // The driver's inputs as the vehicle holds them: the engine's note and the front
    // wheels' turn follow them.
    out_.raw(",\"throttle\":");
    out_.num(jeep->throttle());
    out_.raw(",\"steer\":");
    out_.num(jeep->steering());
    out_.raw(",\"brake\":");
    out_.num(jeep->brake());
    out_.raw('}');
  } else {
    out_.raw("null");
  }

  out_.raw(",\"ghost\":");
  write_ghost();
  out_.raw(",\"recording\":");
  out_.boolean(page.recording);
  out_.raw(",\"replay\":");
  if (page.replay_frame >= 0) {
    out_.raw("{\"frame\":");
    out_.integer(page.replay_frame);
    out_.raw(",\"frames\":");
    out_.integer(page.replay_frames);
    out_.raw('}');
  } else {
    out_.raw("null");
  }

  const tb::AudioSystem* audio = world.find_service<tb::AudioSystem>();
  out_.raw(",\"audioPaused\":");
  out_.boolean(audio != nullptr && audio->paused());
  out_.raw(",\"sounds\":[");
  bool first = true;
  if (audio != nullptr) {
    audio->for_each_sounding([&](const tb::AudioSource& src, const tb::Voice& v) {
      if (!first) out_.raw(',');
      first = false;
      out_.raw("{\"src\":");
      out_.str(src.object().name());
      out_.raw(",\"clip\":");
      out_.str(v.clip.name());
      out_.raw(",\"time\":");
      out_.num(v.time);
      out_.raw(",\"loop\":");
      out_.boolean(v.loop);
      // One voice, as long as it sounds: the page starts a sound when a key appears
      // and stops it when the key is gone.
      char key[64];
      const int n = std::snprintf(key, sizeof key, "%p/%llu/%llu", static_cast<const void*>(&src),
                                  static_cast<unsigned long long>(v.started_frame),
                                  static_cast<unsigned long long>(v.order));
      out_.raw(",\"key\":");
      out_.str(std::string_view(key, static_cast<std::size_t>(n)));
      out_.raw('}');
    });
  }
  out_.raw(']');

  const tb::AdService* ads = world.find_service<tb::AdService>();
  out_.raw(",\"ads\":{\"topRight\":");
  out_.boolean(ads != nullptr && ads->shown(tb::Banner::top_right));
  out_.raw(",\"topLeft\":");
  out_.boolean(ads != nullptr && ads->shown(tb::Banner::top_left));
  out_.raw(",\"rect\":");
  out_.boolean(ads != nullptr && ads->shown(tb::Banner::bottom_left_rect));
  out_.raw(",\"interstitials\":");
  out_.integer(ads != nullptr ? ads->interstitial_requests() : 0);
  out_.raw('}');

  out_.raw(",\"objs\":[");
  out_.raw(objs_.text());
  out_.raw("],\"particles\":[");
  out_.raw(particles_.text());
  out_.raw("],\"trails\":[");
  out_.raw(trails_.text());
  out_.raw("],\"ui\":[");
  out_.raw(ui_.text());
  out_.raw("],\"panels\":[");
  out_.raw(panels_.text());
  out_.raw("]}");
  return out_.text();
}

}  // namespace web
