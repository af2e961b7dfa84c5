/*
 * Runs the voice slots of one source: slot 0 carries the loop, started when the object goes live,
 * and the others carry one-shots. Going live also joins the AudioSystem's list, through which
 * advance moves the voices on and frees the ended ones; going out of live leaves the list and
 * empties every slot.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/time_slack.h"
#include "engine/core/world.h"

namespace tb {

namespace {

// An object stops being live while it and every parent are still shown only when
// its scene leaves the game; that is no event of the game's own.
bool shown_all_the_way(const SceneObject& o) {
  for (const SceneObject* p = &o; p != nullptr; p = p->parent()) {
    if (!p->shown()) return false;
  }
  return true;
}

}  // namespace

void AudioSource::describe(Describe<AudioSource>& d) {
  d.field("clip", &AudioSource::clip_);
  d.field("loop", &AudioSource::loop_);
}

// Both tests also guard system_: only join sets the index and only a successful lookup sets
// expected_, so neither call meets a null pointer.
AudioSource::~AudioSource() {
  if (live_index_ != not_listed) system_->leave(*this);
  if (expected_) system_->forget_expected();
}

AudioSystem* AudioSource::system() {
  if (system_ == nullptr) system_ = world().find_service<AudioSystem>();
  return system_;
}

void AudioSource::on_bound() {
  if (expected_ || system() == nullptr) return;
  expected_ = true;
  system_->expect_source();
}

void AudioSource::on_live_changed(bool now_live) {
  if (now_live) {
    if (system() != nullptr) system_->join(*this);
    if (loop_ && clip_) {
      start_voice(voices_[0], clip_, true);
      world().journal().event("clip").obj(object()).str("clip", clip_.name());
    }
    return;
  }
  if (live_index_ != not_listed) system_->leave(*this);
  // cut stands on the left so that it always runs; with the shown test first, a scene leaving the
  // game would skip it and keep its voices.
  if (cut() && !shown_all_the_way(object())) world().journal().event("stop").obj(object());
}

void AudioSource::start_voice(Voice& v, const AudioClip& clip, bool loop) {
  v.clip = clip;
  v.time = 0.0;
  v.loop = loop;
  v.started_frame = world().time().frame;
  v.order = next_order_++;
}

bool AudioSource::play_one_shot(const AudioClip& clip) {
  if (!clip || !live()) return false;
  // The first free one-shot slot or, with none free, the one that started first.
  Voice* slot = nullptr;
  // Starts at 1, so a one-shot never displaces the loop. With slots 1 to 8 holding orders 1 to 8,
  // a ninth request takes slot 1 and gets order 9.
  for (std::size_t i = 1; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (!v.active()) {
      slot = &v;
      break;
    }
    if (slot == nullptr || v.order < slot->order) slot = &v;
  }
  start_voice(*slot, clip, false);
  world().journal().event("clip").obj(object()).str("clip", clip.name());
  return true;
}

void AudioSource::stop() {
  cut();
  world().journal().event("stop").obj(object());
}

bool AudioSource::cut() {
  bool any = false;
  for (Voice& v : voices_) {
    any = any || v.active();
    v = Voice{};
  }
  return any;
}

bool AudioSource::playing() const {
  for (const Voice& v : voices_) {
    if (v.active()) return true;
  }
  return false;
}

bool AudioSource::sounding() const { return playing() && !(system_ != nullptr && system_->paused()); }

void AudioSource::advance(double seconds, std::uint64_t frame) {
  for (Voice& v : voices_) {
    if (!v.active()) continue;
    if (v.started_frame != frame) v.time += seconds;
    const double length = v.clip.length();
    if (v.loop) {
      // fmod keeps the overshoot, even over several lengths: a 1.2 s clip that reaches 1.25 s goes
      // on from 0.05 s.
      if (v.time >= length) v.time = std::fmod(v.time, length);
    } else if (time_reached(v.time, length)) {  // 60 frames of 1/60 s end a 1 s clip
      v = Voice{};
    }
  }
}

}  // namespace tb
