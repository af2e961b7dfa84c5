#pragma once
// A particle system: an emitter of short-lived particles (splashes, mud spray,
// smoke). It emits while its object is live; the model keeps each particle's age
// and size in a buffer sized at scene load, which a front end draws from.
#include <cstdint>

#include "engine/core/describe.h"
#include "engine/core/ring_buffer.h"
#include "engine/render/live_effect.h"

namespace tb {

class EffectsSystem;

/// One particle: seconds of playback since it was emitted, and its size in metres
/// (the start size at the moment of its emission).
struct Particle {
  float age = 0.0f;
  float size = 0.0f;
};

class ParticleSystem final : public LiveEffect<ParticleSystem> {
 public:
  TB_COMPONENT(ParticleSystem)
  /// Authored fields: "startSize" (metres, default 1), "speed" (playback speed,
  /// default 1), "rate" (particles per second of playback, default 10), "lifetime"
  /// (seconds of playback a particle lasts, default 1), "maxParticles" (buffer
  /// size, 1 to 4096, default 64; a full buffer emits nothing more until one dies).
  static void describe(Describe<ParticleSystem>& d);

  ParticleSystem() = default;

  /// Size of particles emitted from now on, metres (negative counts as 0). A change
  /// is journaled ("particles"); setting the current value does nothing.
  float start_size() const { return start_size_; }
  void set_start_size(float size);
  /// Playback speed: 1 plays in game time, 3 three times as fast, 0 freezes the
  /// particles (negative counts as 0). Journaled like the start size.
  float playback_speed() const { return speed_; }
  void set_playback_speed(float speed);

  /// Particles alive now; particle(0) is the oldest. While the object is not live
  /// there are none (hiding clears them).
  std::size_t count() const { return particles_.size(); }
  const Particle& particle(std::size_t i) const { return particles_[i]; }
  float lifetime() const { return lifetime_; }

 private:
  friend class EffectsSystem;
  // Ages, ends and emits particles over dt seconds of game time (step 6).
  void advance(double dt);
  void make_buffer() override;
  void clear() override;
  LiveList<ParticleSystem>* find_list() override;
  void journal_change();

  float start_size_ = 1.0f;
  float speed_ = 1.0f;
  float rate_ = 10.0f;
  float lifetime_ = 1.0f;
  std::int32_t max_particles_ = 64;

  RingBuffer<Particle> particles_;
  double pending_ = 0.0;  // particles owed to the emission rate, fractional
};

}  // namespace tb
