#pragma once
// An audio source: a place sounds play from. One-shots started on it overlap, each
// to the end of its clip; a loop source plays its own clip over and over while its
// object is live. This is a model of what sounds: a front end plays it (see
// AudioSystem for the queries), the game and its tests read it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/clips.h"
#include "engine/core/describe.h"

namespace tb {

class AudioSystem;

/// One sound on a source.
struct Voice {
  AudioClip clip;                   ///< empty: the slot is free
  double time = 0.0;                ///< seconds into the clip
  bool loop = false;                ///< wraps at the clip's end instead of ending
  std::uint64_t started_frame = 0;  ///< frame in which it started (it does not advance in it)
  std::uint64_t order = 0;          ///< start order on its source; the oldest is reused first
  bool active() const { return static_cast<bool>(clip); }
};

class AudioSource final : public Component {
 public:
  TB_COMPONENT(AudioSource)
  /// Authored fields: "clip" (the source's own clip, by name; checked at load) and
  /// "loop" (true: the clip loops while the object is live; default false).
  static void describe(Describe<AudioSource>& d);

  /// One-shot voices of a source. A request while all of them sound reuses the
  /// voice that started first, so the newest request always plays.
  static constexpr std::size_t one_shot_voices = 8;

  AudioSource() = default;
  ~AudioSource() override;

  /// Plays clip once on this source, overlapping whatever else plays on it. It is
  /// heard from this frame and ends on the first frame at or after its length has
  /// passed (seconds of unscaled frame time, since sound plays in real time; held
  /// while audio is paused). Every start is journaled ("clip"). A source whose
  /// object is not live, or an empty clip, starts nothing: false.
  bool play_one_shot(const AudioClip& clip);
  /// Silences every voice of the source at once, the loop included; a loop sounds
  /// again when its object is next shown. Every call is journaled ("stop").
  void stop();

  /// Something is playing on the source (while audio is paused it is held, not heard).
  bool playing() const;
  /// Playing and not silenced by the global audio pause.
  bool sounding() const;
  /// The looping voice plays.
  bool looping() const { return voices_[0].active(); }
  /// Every voice slot: [0] is the loop's, then the one-shots'; free slots have no clip.
  std::span<const Voice> voices() const { return voices_; }

  const AudioClip& clip() const { return clip_; }
  bool loop() const { return loop_; }
  /// For sources made in code: the own clip and loop flag, used from the next time
  /// the object goes live.
  void set_clip(const AudioClip& clip) { clip_ = clip; }
  void set_loop(bool loop) { loop_ = loop; }

 protected:
  void on_bound() override;
  void on_live_changed(bool now_live) override;

 private:
  friend class AudioSystem;
  static constexpr std::size_t not_listed = static_cast<std::size_t>(-1);
  // Moves every voice on by seconds; voices started in frame stay at their start.
  void advance(double seconds, std::uint64_t frame);
  // Frees every slot; true if something was playing.
  bool cut();
  void start_voice(Voice& v, const AudioClip& clip, bool loop);
  AudioSystem* system();

  AudioClip clip_;
  bool loop_ = false;
  std::array<Voice, 1 + one_shot_voices> voices_{};
  std::uint64_t next_order_ = 0;
  AudioSystem* system_ = nullptr;  // a world service: lives as long as the world
  std::size_t live_index_ = not_listed;
  bool expected_ = false;
};

}  // namespace tb
