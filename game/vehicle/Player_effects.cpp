// The jeep's visible ground: start, the per-frame effects and the sequences the
// zones start.
#include "engine/render/particles.h"
#include "game/frontend/LevelSlection.h"
#include "game/vehicle/ColorChanger.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/SoundEffects.h"

namespace game {

namespace {

constexpr float stone_speed = 10.0f;
constexpr float water_speed = 5.0f;
constexpr float mud_speed = 3.0f;
constexpr float fast_spray_speed = 15.0f;
constexpr float fast_playback = 3.0f;
constexpr double colouring_delay = 1.5;
constexpr double hud_reset_delay = 4.0;

// At full brake the spray flies from the other side of the jeep, backwards.
struct Pose {
  tb::Vec3 position;
  tb::Vec3 euler_degrees;
};
constexpr Pose braking_pose{{1.7f, -0.07f, -2.19f}, {0.0f, -276.821f, 0.0f}};
constexpr Pose driving_pose{{-1.82f, -0.07f, 2.49f}, {0.0f, -97.297f, 0.0f}};

// The skid marks' dash after a mud stretch: wait, then emitting or not. 2.6 s.
struct Dash {
  double wait;
  bool emitting;
};
constexpr Dash skid_dashes[] = {{0.5, false}, {0.2, true}, {0.3, false},  {0.2, true}, {0.3, false}, {0.2, true},
                                {0.3, false}, {0.2, true}, {0.15, false}, {0.1, true}, {0.15, false}};

void set_shown(const tb::ObjectHandle& h, bool shown) {
  if (tb::SceneObject* o = h.get()) o->set_shown(shown);
}

// One ground's splash or spray: switched and sounding above its threshold, placed
// by the brake (shown or not), and fast from 15 km/h on. Nothing slows it again.
void ground_effect(const tb::ObjectHandle& parent, const std::vector<tb::ObjectHandle>& emitters, float threshold,
                   float speed, float brake, SoundEffects* sounds, void (SoundEffects::*on)(),
                   void (SoundEffects::*off)()) {
  const bool moving = speed > threshold;
  set_shown(parent, moving);
  if (sounds != nullptr) (sounds->*(moving ? on : off))();
  if (tb::SceneObject* o = parent.get()) {
    const Pose& pose = brake == 1.0f ? braking_pose : driving_pose;
    o->set_local_position(pose.position);
    o->set_local_rotation(tb::quat_from_euler_degrees(pose.euler_degrees));
  }
  if (speed < fast_spray_speed) return;
  for (const tb::ObjectHandle& h : emitters) {
    tb::SceneObject* e = h.get();
    if (auto* particles = e != nullptr ? e->find<tb::ParticleSystem>() : nullptr) {
      particles->set_playback_speed(fast_playback);
    }
  }
}

}  // namespace

void Player::on_start() {
  vehicle = object().ref<tb::VehicleController>();
  if (LevelSlection::LevelNo == 0) set_shown(butt4x4, false);
}

void Player::on_frame() {
  tb::VehicleController* jeep = vehicle.get();
  const float speed = jeep != nullptr ? jeep->speed_kmh() : 0.0f;
  const float brake = jeep != nullptr ? jeep->brake() : 0.0f;
  // Decided in one go, so a full brake does not flash the effect on and off.
  if (isStone) set_shown(stoneEffect, speed > stone_speed && brake != 1.0f);
  SoundEffects* sounds = SoundEffects::instance.get();
  if (isWaterTrue) {
    ground_effect(watereffect, waterEffect, water_speed, speed, brake, sounds, &SoundEffects::watersound,
                  &SoundEffects::watersoundOff);
  }
  if (ismudTrue) {
    ground_effect(mudeffect, mudEffect, mud_speed, speed, brake, sounds, &SoundEffects::MudSound,
                  &SoundEffects::MudSoundOff);
  }
}

void Player::EmitSkids() {
  for (const tb::Ref<tb::TrailRenderer>& trail : tyremarks) {
    if (tb::TrailRenderer* t = trail.get()) t->set_emitting(true);
  }
}

tb::Sequence Player::StopSkids() {
  for (const Dash& dash : skid_dashes) {
    co_await wait(dash.wait);
    for (const tb::Ref<tb::TrailRenderer>& trail : tyremarks) {
      if (tb::TrailRenderer* t = trail.get()) t->set_emitting(dash.emitting);
    }
  }
}

tb::Sequence Player::Mudtextures() {
  co_await wait(colouring_delay);
  set_colouring(false, true);
}

tb::Sequence Player::RealTextures() {
  co_await wait(colouring_delay);
  set_colouring(true, true);
}

tb::Sequence Player::Controll4x4() {
  if (vehicle) vehicle->set_top_speed_kmh(dry_top_speed_kmh);
  // A colouring still under way stops where it is.
  set_colouring(false, false);
  co_await wait(hud_reset_delay);
  set_shown(high, true);
  set_shown(high1, false);
  set_shown(low, false);
  set_shown(low1, true);
}

void Player::set_colouring(bool reverting, bool value) {
  for (const std::vector<tb::ObjectHandle>* parts : {&mudtexturesObject, &Tyremudtextures}) {
    for (const tb::ObjectHandle& h : *parts) {
      tb::SceneObject* o = h.get();
      ColorChanger* changer = o != nullptr ? o->find<ColorChanger>() : nullptr;
      if (changer == nullptr) continue;
      (reverting ? changer->isReverting : changer->isChanging) = value;
    }
  }
}

}  // namespace game
