#include "engine/audio/audio_system.h"

#include <algorithm>

namespace tb {

void AudioSystem::set_paused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  world_.journal().event("audio_pause").boolean("value", paused);
}

void AudioSystem::advance(double dt) {
  (void)dt;  // sound plays in real time, not in scaled game time
  if (paused_) return;
  const GameTime& t = world_.time();
  for (AudioSource* s : live_) s->advance(t.frame_time, t.frame);
}

void AudioSystem::expect_source() {
  ++expected_;
  // Sized at scene load, so showing sources later does not allocate.
  if (live_.capacity() < expected_) live_.reserve(std::max(expected_, 2 * live_.capacity()));
}

void AudioSystem::forget_expected() { --expected_; }

void AudioSystem::join(AudioSource& s) {
  if (s.live_index_ != AudioSource::not_listed) return;
  s.live_index_ = live_.size();
  live_.push_back(&s);
}

void AudioSystem::leave(AudioSource& s) {
  const std::size_t i = s.live_index_;
  if (i == AudioSource::not_listed) return;
  live_[i] = live_.back();
  live_[i]->live_index_ = i;
  live_.pop_back();
  s.live_index_ = AudioSource::not_listed;
}

}  // namespace tb
