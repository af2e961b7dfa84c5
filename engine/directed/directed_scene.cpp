#include "engine/directed/directed_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time_slack.h"
#include "engine/directed/directed_system.h"

namespace tb {

namespace {
// Bounds the playing list before any scene goes live. Twice the count: a scene that
// a signal restarts during a pass holds two slots until the pass ends.
std::size_t directed_existing = 0;
}  // namespace

bool FieldCodec<DirectedSignal>::read(FieldReader& r, DirectedSignal& out) {
  std::size_t n = 0;
  if (!r.list_size(n)) return false;
  if (n != 2) return r.fail("a signal is [time, {\"target\": path, \"handler\": \"Class.Handler\"}]");
  if (!r.read_element(
          0, [](FieldReader& e, void* p) { return e.read(*static_cast<double*>(p)); }, &out.time))
    return false;
  if (!std::isfinite(out.time) || out.time < 0.0) return r.fail("a signal's time may not be negative");
  return r.read_element(
      1, [](FieldReader& e, void* p) { return e.read(*static_cast<HandlerCall*>(p)); }, &out.call);
}

bool FieldCodec<std::vector<DirectedSignal>>::read(FieldReader& r, std::vector<DirectedSignal>& out) {
  std::size_t n = 0;
  if (!r.list_size(n)) return false;
  out.assign(n, DirectedSignal{});
  for (std::size_t i = 0; i < n; ++i) {
    if (!r.read_element(
            i,
            [](FieldReader& e, void* p) {
              return FieldCodec<DirectedSignal>::read(e, *static_cast<DirectedSignal*>(p));
            },
            &out[i]))
      return false;
    if (i > 0 && out[i].time < out[i - 1].time) return r.fail("signal times may not decrease");
  }
  return true;
}

DirectedScene::DirectedScene() { ++directed_existing; }

DirectedScene::~DirectedScene() {
  --directed_existing;
  // Objects leave the game before they are destroyed; this only guards a scene
  // destroyed while still playing, so the list never holds a dead one.
  if (playing_) {
    if (DirectedSystem* s = world().find_service<DirectedSystem>()) s->leave(*this);
  }
}

void DirectedScene::add_track(ObjectHandle target, std::vector<Keyframe> keys) {
  // Insertion in place keeps keyframes of equal time in the order given (a cut).
  for (auto it = keys.begin(); it != keys.end(); ++it) {
    const auto at =
        std::upper_bound(keys.begin(), it, it->time, [](double t, const Keyframe& k) { return t < k.time; });
    std::rotate(at, it, it + 1);
  }
  tracks_.push_back(DirectedTrack{target, std::move(keys)});
}

void DirectedScene::add_signal(double time, const HandlerCall& call) {
  const auto at = std::upper_bound(signals_.begin(), signals_.end(), time,
                                   [](double t, const DirectedSignal& s) { return t < s.time; });
  signals_.insert(at, DirectedSignal{time, call});
}

// Only found, never added here: a system added while the world runs its systems
// (a zone's call showing a cutscene) would change the list being walked.
void DirectedScene::on_bound() {
  if (DirectedSystem* s = world().find_service<DirectedSystem>()) s->expect(2 * directed_existing);
}

void DirectedScene::on_live_changed(bool now_live) {
  if (now_live) {
    begin();
    return;
  }
  if (!playing_) return;
  playing_ = false;
  if (DirectedSystem* s = world().find_service<DirectedSystem>()) s->leave(*this);
}

void DirectedScene::begin() {
  playing_ = true;
  ++play_;
  start_total_ = world().time().total;
  next_signal_ = 0;
  pose(0.0);
  world().journal().event("directed").obj(object()).str("state", "play");
  if (DirectedSystem* s = world().find_service<DirectedSystem>()) s->join(*this);
}

void DirectedScene::pose(double t) {
  shown_time_ = t;
  for (const DirectedTrack& track : tracks_) apply_track(track, t);
}

void DirectedScene::advance(const GameTime& time) {
  // Restarted by a signal after this frame's advance: the new play waits a frame.
  if (time.frame == advanced_frame_) return;
  advanced_frame_ = time.frame;
  const double end = duration();
  const double elapsed = std::max(0.0, time.total - start_total_);
  // The same slack as a timed sequence's wait: a signal at 2 s and a wait(2) started
  // together land on the same frame.
  const bool at_end = time_reached(elapsed, end);
  pose(at_end ? end : elapsed);

  const std::uint32_t play = play_;
  while (next_signal_ < signals_.size()) {
    const DirectedSignal& s = signals_[next_signal_];
    if (!time_reached(elapsed, s.time) || !time_reached(end, s.time)) break;
    ++next_signal_;
    const HandlerCall call = s.call;
    call.invoke();
    // The handler may have hidden this scene, or hidden and shown it again.
    if (play_ != play || !playing_) return;
  }
  if (!at_end) return;
  playing_ = false;
  world().journal().event("directed").obj(object()).str("state", "end");
  if (DirectedSystem* s = world().find_service<DirectedSystem>()) s->leave(*this);
  for (const ObjectHandle& o : hide_at_end_) {
    if (SceneObject* obj = o.get()) obj->hide();
  }
  for (const ObjectHandle& o : show_at_end_) {
    if (SceneObject* obj = o.get()) obj->show();
  }
}

}  // namespace tb
