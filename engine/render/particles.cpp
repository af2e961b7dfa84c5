/*
 * Plays an emitter forward: each advance scales game time by the playback speed, ages the
 * particles in a ring buffer, ends the expired ones and emits those newly owed. The buffer must be
 * made before that, since its capacity limits emission and making it also clamps the authored
 * fields. Clearing drops the particles together with the fraction still owed.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time_slack.h"
#include "engine/render/effects_system.h"

namespace tb {

namespace {

float not_negative(float v) { return v > 0.0f ? v : 0.0f; }  // NaN counts as 0 too

// Slack for summed emission: 1 s of 1/60 s frames at 10 a second owes 10 particles.
constexpr double emit_slack = 1e-6;

}  // namespace

void ParticleSystem::describe(Describe<ParticleSystem>& d) {
  d.field("startSize", &ParticleSystem::start_size_);
  d.field("speed", &ParticleSystem::speed_);
  d.field("rate", &ParticleSystem::rate_);
  d.field("lifetime", &ParticleSystem::lifetime_);
  d.field("maxParticles", &ParticleSystem::max_particles_);
}

LiveList<ParticleSystem>* ParticleSystem::find_list() {
  auto* system = world().find_service<EffectsSystem>();
  return system != nullptr ? &system->particles_ : nullptr;
}

void ParticleSystem::make_buffer() {
  if (particles_.has_room()) return;
  start_size_ = not_negative(start_size_);
  speed_ = not_negative(speed_);
  rate_ = not_negative(rate_);
  lifetime_ = not_negative(lifetime_);
  particles_.make_room(static_cast<std::size_t>(std::clamp<std::int32_t>(max_particles_, 1, 4096)));
}

void ParticleSystem::clear() {
  particles_.clear();
  pending_ = 0.0;
}

void ParticleSystem::set_start_size(float size) {
  size = not_negative(size);
  // Compared after clamping, so setting -2 while the size is 0 journals nothing.
  if (size == start_size_) return;
  start_size_ = size;
  journal_change();
}

void ParticleSystem::set_playback_speed(float speed) {
  speed = not_negative(speed);
  if (speed == speed_) return;
  speed_ = speed;
  journal_change();
}

void ParticleSystem::journal_change() {
  world()
      .journal()
      .event("particles")
      .obj(object())
      .num("start_size", static_cast<double>(start_size_))
      .num("speed", static_cast<double>(speed_));
}

void ParticleSystem::advance(double dt) {
  const double played = dt * static_cast<double>(speed_);
  // At speed 0 nothing ages and pending_ keeps its fraction until playback resumes.
  if (played <= 0.0) return;
  particles_.for_each([played](Particle& p) { p.age += static_cast<float>(played); });
  // Every particle lives as long as the others, so the oldest always end first.
  // A particle of 0.5 s ends on the 30th frame.
  while (!particles_.empty() &&
         time_reached(static_cast<double>(particles_.front().age), static_cast<double>(lifetime_))) {
    particles_.pop_front();
  }
  // At rate 10 and speed 1, a 1/60 s frame adds about 0.167, so the sixth frame owes one particle.
  pending_ += played * static_cast<double>(rate_);
  const double owed = std::floor(pending_ + emit_slack);
  // The slack can round owed up past pending_, and max keeps that from leaving a negative debt.
  pending_ = std::max(0.0, pending_ - owed);
  const std::size_t room = particles_.capacity() - particles_.size();
  // Compared as doubles, so an owed count too big for the buffer is never cast. Particles that do
  // not fit are dropped, not carried over.
  const std::size_t n = owed < static_cast<double>(room) ? static_cast<std::size_t>(owed) : room;
  for (std::size_t i = 0; i < n; ++i) particles_.push_back(Particle{0.0f, start_size_});
}

}  // namespace tb
