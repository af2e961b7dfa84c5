/*
 * Plays short clips through one shared audio source and switches two looping ground sounds by
 * showing and hiding their objects. The clip handlers go through play(), which does nothing while
 * the source reference is empty. The animal call works differently: its handler only sets a flag,
 * and on_frame starts the clip when no copy of it is active on that source.
 */
#include "game/vehicle/SoundEffects.h"

namespace game {

void SoundEffects::describe(tb::Describe<SoundEffects>& d) {
  d.once_per_scene();
  d.field("source", &SoundEffects::source);
  d.field("watersource", &SoundEffects::watersource);
  d.field("mudsource", &SoundEffects::mudsource);
  d.field("engineStart", &SoundEffects::engineStart);
  d.field("checkpoint", &SoundEffects::checkpoint);
  d.field("levelcomplete", &SoundEffects::levelcomplete);
  d.field("dearvoic", &SoundEffects::dearvoic);
  d.field("fountain", &SoundEffects::fountain);
  d.field("doorOpen", &SoundEffects::doorOpen);
  d.field("doorClose", &SoundEffects::doorClose);
  d.handler("watersound", &SoundEffects::watersound);
  d.handler("watersoundOff", &SoundEffects::watersoundOff);
  d.handler("MudSound", &SoundEffects::MudSound);
  d.handler("MudSoundOff", &SoundEffects::MudSoundOff);
  d.handler("CheckPoint", &SoundEffects::CheckPoint);
  d.handler("EngineStart", &SoundEffects::EngineStart);
  d.handler("LevelComplete", &SoundEffects::LevelComplete);
  d.handler("Fountain", &SoundEffects::Fountain);
  d.handler("StopFountain", &SoundEffects::StopFountain);
  d.handler("DoorOpen", &SoundEffects::DoorOpen);
  d.handler("DoorClose", &SoundEffects::DoorClose);
  d.handler("DearVoic", &SoundEffects::DearVoic);
}

// A second player starting while the first is still alive leaves instance alone, so callers keep
// reaching the first.
void SoundEffects::on_start() {
  // A player of an unloaded scene reads as empty, so each load registers its own.
  if (!instance) instance = self<SoundEffects>();
}

void SoundEffects::on_frame() {
  if (!animalsound) return;
  tb::AudioSource* s = source.get();
  if (s == nullptr) return;
  // The call repeats back to back; a copy still playing (or held by the audio
  // pause) waits for its end.
  for (const tb::Voice& v : s->voices()) {
    // The clip is compared as well because other one-shots share this source: a door sound still
    // playing does not hold the call back.
    if (v.active() && v.clip == dearvoic) return;
  }
  s->play_one_shot(dearvoic);
}

void SoundEffects::play(const tb::AudioClip& clip) {
  if (tb::AudioSource* s = source.get()) s->play_one_shot(clip);
}

void SoundEffects::watersound() {
  if (tb::SceneObject* o = watersource.get()) o->show();
}
void SoundEffects::watersoundOff() {
  if (tb::SceneObject* o = watersource.get()) o->hide();
}
void SoundEffects::MudSound() {
  if (tb::SceneObject* o = mudsource.get()) o->show();
}
void SoundEffects::MudSoundOff() {
  if (tb::SceneObject* o = mudsource.get()) o->hide();
}

void SoundEffects::CheckPoint() { play(checkpoint); }
void SoundEffects::EngineStart() { play(engineStart); }
void SoundEffects::LevelComplete() { play(levelcomplete); }
void SoundEffects::Fountain() { play(fountain); }
void SoundEffects::DoorOpen() { play(doorOpen); }
void SoundEffects::DoorClose() { play(doorClose); }

void SoundEffects::StopFountain() {
  // Cuts off a door or checkpoint clip playing at that moment too. The animal call also ends, but
  // animalsound stays set, so on_frame starts it afresh.
  if (tb::AudioSource* s = source.get()) s->stop();
}

// Calling this again while the flag is set changes nothing and starts no second copy.
void SoundEffects::DearVoic() { animalsound = true; }

}  // namespace game
