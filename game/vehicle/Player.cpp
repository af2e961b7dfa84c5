/*
 * Turns the tags of the trigger zones the jeep crosses into changes to its body, wheels, effects
 * and story progress. Entering or staying in a ground zone sets flags that the per-frame effect
 * update reads, and leaving it clears them and undoes what that update had switched on. Drag, grip
 * and top speed are written directly from the physics callbacks, while colouring and skid marks
 * run on as sequences started here. Story zones pass control to the level controller through one
 * journaled call.
 */
#include "game/vehicle/Player.h"

#include <charconv>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/journal.h"
#include "engine/core/world.h"
#include "engine/motion/animation.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/particles.h"
#include "engine/services/preferences.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "game/frontend/LevelSlection.h"
#include "game/game_keys.h"
#include "game/level/GamePlay.h"
#include "game/vehicle/SoundEffects.h"

namespace game {

namespace {

constexpr float mud_drag = 1.5f;
// The dry values are fixed numbers written on leaving a zone. What the body or the wheels held
// before is not remembered, so a different authored value is lost after the first mud stretch.
constexpr float dry_drag = 0.3f;
constexpr float lesson_drag = 2.0f;
constexpr float water_top_speed = 50.0f;
constexpr float dry_grip = 0.3f;
constexpr float low_water_splash = 0.8f;
constexpr float full_splash = 1.3f;
// Below this the wheels barely stir the mud: no colouring.
constexpr float mud_colour_speed = 5.0f;

// A handle that yields no object is skipped, so a reaction still carries out its other steps.
void show(const tb::ObjectHandle& h) {
  if (tb::SceneObject* o = h.get()) o->show();
}

void hide(const tb::ObjectHandle& h) {
  if (tb::SceneObject* o = h.get()) o->hide();
}

void set_highlight(const tb::ObjectHandle& h, bool on) {
  if (tb::SceneObject* o = h.get()) {
    if (auto* anim = o->find<tb::AnimationController>()) anim->set_enabled(on);
  }
}

}  // namespace

// An authored "off" is kept: the test asks whether the scene file set the field, not what it
// holds.
void Player::on_bound() {
  tb::PhysicsBody* body = object().find<tb::PhysicsBody>();
  if (body != nullptr && !body->feels_hits_authored()) body->set_feels_hits(true);
}

void Player::describe(tb::Describe<Player>& d) {
  d.field("countText", &Player::countText);
  d.field("bgMusic", &Player::bgMusic);
  d.field("attachTrigger", &Player::attachTrigger);
  d.field("butt4x4", &Player::butt4x4);
  d.field("tyremarks", &Player::tyremarks);
  // Names differing only in case are separate fields: waterEffect and mudEffect list the emitters,
  // watereffect and mudeffect are the parents that get shown and placed. The optional fields are
  // all lists walked by loops, so an empty one simply does nothing.
  d.field("waterEffect", &Player::waterEffect).optional();
  d.field("mudEffect", &Player::mudEffect);
  d.field("watereffect", &Player::watereffect);
  d.field("mudeffect", &Player::mudeffect);
  d.field("stoneEffect", &Player::stoneEffect);
  d.field("tyreSlip", &Player::tyreSlip).optional();
  d.field("mudtexturesObject", &Player::mudtexturesObject).optional();
  d.field("Tyremudtextures", &Player::Tyremudtextures).optional();
  d.field("high", &Player::high);
  d.field("high1", &Player::high1);
  d.field("low", &Player::low);
  d.field("low1", &Player::low1);
  d.handler("EmitSkids", &Player::EmitSkids);
  d.once_per_scene();
}

// --- Zones ------------------------------------------------------------------

void Player::on_zone_enter(tb::Collider& other) {
  const std::string_view tag = other.tag();
  tb::SceneObject& zone = other.object();
  // Read once on entry and 0 without a controller. A jeep that enters mud at 4 km/h and speeds up
  // inside therefore starts no colouring; at exactly 5 it does.
  const float speed = vehicle ? vehicle->speed_kmh() : 0.0f;
  // Every test runs, in this order; a zone carries one tag, so one reaction fires.
  if (tag == "checkpoint") {
    ++count;
    // Room for the longest 32-bit value, "-2147483648", at 11 characters. to_chars writes no
    // terminator, so the text is passed with its length.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
    if (tb::Text* text = countText.get())
      text->set_text(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  if (tag == "Finish") finish(zone);
  if (tag == "mud1") {
    enter_mud();
    if (speed >= mud_colour_speed) start(Mudtextures());
    set_grip(15.0f, 4.0f);
  }
  if (tag == "mud") {
    set_highlight(high, true);
    enter_mud();
    show(butt4x4);
    if (speed >= mud_colour_speed) start(Mudtextures());
    set_grip(8.0f, 8.0f);
  }
  // Starts only the delayed wash-off; the water flag and the speed limit come from on_zone_stay.
  if (tag == "water") start(RealTextures());
  if (tag == "TutorialStart") {
    set_drag(lesson_drag);
    call_level(&GamePlay::CallButton4x4, "GamePlay.CallButton4x4");
    zone.hide();
  }
  if (tag == "JeepAttach") {
    set_interpolation_none();
    zone.hide();
    call_level(&GamePlay::AttachJeep, "GamePlay.AttachJeep");
    show(attachTrigger);
  }
  if (tag == "slip") set_grip(8.0f, 8.0f);
  if (tag == "stone") isStone = true;
  if (tag == "pick") {
    set_interpolation_none();
    zone.hide();
    call_level(&GamePlay::Level6_2, "GamePlay.Level6_2");
  }
  if (tag == "fountain") {
    if (SoundEffects* sounds = SoundEffects::instance.get()) sounds->Fountain();
  }
  if (tag == "doctorPick") {
    set_interpolation_none();
    zone.hide();
    call_level(&GamePlay::DocterPick, "GamePlay.DocterPick");
  }
  if (tag == "mechanicPick") {
    zone.hide();
    call_level(&GamePlay::Mechanic, "GamePlay.Mechanic");
  }
}

void Player::on_zone_stay(tb::Collider& other) {
  const std::string_view tag = other.tag();
  if (tag == "water") {
    isWaterTrue = true;
    // Repeated on every step because leaving mud puts the top speed back to 60 through
    // Controll4x4; where water overlaps that mud, the next step brings it down to 50 again.
    if (vehicle) vehicle->set_top_speed_kmh(water_top_speed);
  }
  if (tag == "WatEffectLow") {
    isWaterTrue = true;
    set_start_size(low_water_splash);
  }
}

void Player::on_zone_exit(tb::Collider& other) {
  const std::string_view tag = other.tag();
  if (tag == "water") {
    leave_water();
    if (vehicle) vehicle->set_top_speed_kmh(dry_top_speed_kmh);
  }
  if (tag == "mud1") {
    leave_mud();
    set_grip(dry_grip, dry_grip);
    skid_burst();
  }
  if (tag == "mud") {
    set_highlight(high, false);
    // Done after the highlight animation is switched off, so that a scale it left behind does not
    // stay on the control.
    if (tb::SceneObject* h = high.get()) h->set_local_scale(tb::Vec3(1.0f));
    leave_mud();
    set_grip(dry_grip, dry_grip);
    skid_burst();
  }
  if (tag == "WatEffectLow") {
    leave_water();
    set_start_size(full_splash);
  }
  if (tag == "TutorialEnd") {
    call_level(&GamePlay::CallButton4x4Back, "GamePlay.CallButton4x4Back");
    other.object().hide();
  }
  if (tag == "slip") set_grip(dry_grip, dry_grip);
  if (tag == "stone") {
    isStone = false;
    // Needed because on_frame touches the stone effect only while isStone is set; once the flag is
    // cleared, nothing there would hide it.
    hide(stoneEffect);
  }
  if (tag == "fountain") {
    // The one shared source: any chime still playing on it is cut as well.
    if (SoundEffects* sounds = SoundEffects::instance.get()) {
      if (tb::AudioSource* source = sounds->source.get()) source->stop();
    }
  }
}

// --- Recurring steps --------------------------------------------------------

void Player::finish(tb::SceneObject& zone) {
  hide(bgMusic);
  // The stem and at most 11 characters of an int: fits without allocating.
  char key[16]{};
  level_key_stem.copy(key, level_key_stem.size());
  const auto end = std::to_chars(key + level_key_stem.size(), key + sizeof key, LevelSlection::LevelNo).ptr;
  // The key is the stem followed by the level index, so index 3 ends in "3". It is written before
  // the level controller is called, and so also when there is none.
  world().prefs().write_int(std::string_view(key, static_cast<std::size_t>(end - key)), 1);
  zone.hide();
  call_level(&GamePlay::LevelComplete, "GamePlay.LevelComplete");
}

// Values replace each other and do not add up: entering "mud1" writes 15 and 4, leaving it writes
// 0.3 and 0.3. The latest zone event decides, whatever other zones the jeep is still in.
void Player::set_grip(float forward, float sideways) {
  for (const tb::ObjectHandle& h : tyreSlip) {
    tb::SceneObject* o = h.get();
    tb::VehicleWheel* wheel = o != nullptr ? o->find<tb::VehicleWheel>() : nullptr;
    if (wheel == nullptr) continue;
    wheel->set_forward_extremum_slip(forward);
    wheel->set_sideways_extremum_slip(sideways);
  }
}

// The spray shows at once, but the next on_frame decides again and hides it at 3 km/h or less.
void Player::enter_mud() {
  ismudTrue = true;
  set_drag(mud_drag);
  show(mudeffect);
}

// Clearing the flag ends the per-frame mud update, so the spray and its sound must be switched off
// here or they would stay as last set.
void Player::leave_mud() {
  ismudTrue = false;
  set_drag(dry_drag);
  hide(mudeffect);
  if (SoundEffects* sounds = SoundEffects::instance.get()) sounds->MudSoundOff();
}

void Player::leave_water() {
  isWaterTrue = false;
  hide(watereffect);
  if (SoundEffects* sounds = SoundEffects::instance.get()) sounds->watersoundOff();
}

void Player::skid_burst() {
  // Trails go on first because StopSkids begins with a 0.5 s wait before switching them off; that
  // wait is the first visible dash.
  EmitSkids();
  start(StopSkids());
  start(Controll4x4());
}

void Player::set_start_size(float size) {
  for (const tb::ObjectHandle& h : waterEffect) {
    tb::SceneObject* o = h.get();
    if (auto* particles = o != nullptr ? o->find<tb::ParticleSystem>() : nullptr) particles->set_start_size(size);
  }
}

void Player::set_drag(float drag) {
  // Falls back to the body on the jeep's own object while there is no controller, such as before
  // on_start has run.
  if (tb::PhysicsBody* body = vehicle ? vehicle->body() : object().find<tb::PhysicsBody>()) body->set_drag(drag);
}

// Nothing in this class turns interpolation back on.
void Player::set_interpolation_none() {
  if (tb::PhysicsBody* body = vehicle ? vehicle->body() : object().find<tb::PhysicsBody>()) {
    body->set_interpolation(tb::Interpolation::none);
  }
}

void Player::call_level(void (GamePlay::*handler)(), const char* qualified) {
  GamePlay* level = GamePlay::instance.get();
  if (level == nullptr) return;
  tb::Journal& j = world().journal();
  // Journaled before the call, so the entry precedes anything the handler itself records.
  if (j.on()) j.event("call").str("handler", qualified).obj(level->object());
  (level->*handler)();
}

}  // namespace game
