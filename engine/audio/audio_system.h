#pragma once
// The audio system: the world's live audio sources, the global audio pause, and
// the queries a front end plays sound from. Voices move on in step 6 of the frame
// by the unscaled frame time.
#include <cstddef>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace tb {

class AudioSystem final : public Service, public FrameSystem {
 public:
  /// Made by install_audio, once per world.
  explicit AudioSystem(World& world) : world_(world) {}

  /// The global audio pause: while on, nothing is heard and every voice holds its
  /// place (one-shots started meanwhile wait at their start). It belongs to the
  /// running game, not to a scene, and is never stored. A change is journaled
  /// ("audio_pause"); setting the current value does nothing.
  bool paused() const { return paused_; }
  void set_paused(bool paused);

  /// Calls f(const AudioSource&, const Voice&) for every voice heard now, over the
  /// live sources; nothing while paused. For front ends, once a frame.
  template <class F>
  void for_each_sounding(F&& f) const {
    if (paused_) return;
    for (const AudioSource* s : live_) {
      for (const Voice& v : s->voices()) {
        if (v.active()) f(*s, v);
      }
    }
  }

  void advance(double dt) override;

 private:
  friend class AudioSource;
  void expect_source();
  void forget_expected();
  void join(AudioSource& s);
  void leave(AudioSource& s);

  World& world_;
  bool paused_ = false;
  std::vector<AudioSource*> live_;
  std::size_t expected_ = 0;  // sources bound and not yet destroyed: the list's capacity
};

}  // namespace tb
