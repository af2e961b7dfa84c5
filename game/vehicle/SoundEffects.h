#pragma once
// The gameplay scene's sound-effect player, reached by every other script through
// SoundEffects::instance. Short clips play once on one shared source, overlapping
// each other; stopping that source silences them all at once. Two looping ground
// sounds (water, mud) sound while their objects are shown.
#include "engine/audio/audio_source.h"
#include "engine/audio/clips.h"
#include "engine/core/describe.h"
#include "engine/core/script.h"

namespace game {

class SoundEffects : public tb::Script {
 public:
  TB_COMPONENT(SoundEffects)
  /// Authored fields: "source" (an object carrying an AudioSource), "watersource",
  /// "mudsource" (objects whose looping sources sound while shown), and the clips
  /// "engineStart", "checkpoint", "levelcomplete", "dearvoic", "fountain",
  /// "doorOpen", "doorClose". Once per scene.
  static void describe(tb::Describe<SoundEffects>& d);

  /// The scene's player: set by the first player to start while it is empty,
  /// which it reads as once its scene has unloaded. Empty before any has started.
  static inline tb::Ref<SoundEffects> instance;

  /// The shared source every one-shot clip plays on.
  tb::Ref<tb::AudioSource> source;
  /// Objects carrying looping sources: the water and the mud loop sound while shown.
  tb::ObjectHandle watersource;
  tb::ObjectHandle mudsource;
  /// The one-shot clips: engine start, checkpoint chime, level complete, animal
  /// call, fountain, door opening, door closing.
  tb::AudioClip engineStart;
  tb::AudioClip checkpoint;
  tb::AudioClip levelcomplete;
  tb::AudioClip dearvoic;
  tb::AudioClip fountain;
  tb::AudioClip doorOpen;
  tb::AudioClip doorClose;

  // Handlers and calls of other scripts, any time the scene runs. Showing a shown
  // loop object or hiding a hidden one changes nothing, so the per-frame ground
  // effects may call these every frame.

  /// Shows `watersource` (its water loop sounds).
  void watersound();
  /// Hides `watersource`.
  void watersoundOff();
  /// Shows `mudsource` (its mud loop sounds).
  void MudSound();
  /// Hides `mudsource`.
  void MudSoundOff();
  /// Each plays its clip once on `source`, alongside whatever already plays there.
  void CheckPoint();
  void EngineStart();
  void LevelComplete();
  void Fountain();
  void DoorOpen();
  void DoorClose();
  /// Stops `source`: every one-shot on it ends at once, whichever clip it plays.
  void StopFountain();
  /// Turns the animal call on, for the rest of the scene: from the player's next
  /// frame call `dearvoic` plays on `source` again and again, a new copy starting
  /// only once the previous one has ended (or was stopped), so copies never pile up.
  void DearVoic();

  /// Registers the player in `instance` if that is empty.
  void on_start() override;
  /// Restarts the animal call when it is on and no copy of it plays.
  void on_frame() override;

 private:
  void play(const tb::AudioClip& clip);
  /// The animal call is on; nothing turns it off.
  bool animalsound = false;
};

}  // namespace game
