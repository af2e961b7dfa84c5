/*
 * Drives a world through a recorded run and notes where it departs from it. start checks the
 * replay against the game, then puts settings, clock and level in place before the first scene
 * starts. For each frame the caller takes next_frame_time, begins the frame, calls apply, finishes
 * the frame and calls frame_finished. Inputs, frame times and hashes are each read through an
 * index that only moves forward, so they must be in rising order, as read_replay ensures.
 */
#include "app/replay_player.h"

#include "app/state_hash.h"
#include "engine/core/build_id.h"
#include "engine/services/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/drive_input.h"
#include "game/frontend/LevelSlection.h"
#include "game/levels.h"

namespace app {

namespace {

// The current scene goes before the kept one. An object at the path without a Button does not end
// the search.
tb::Button* button_at(tb::World& world, const std::string& path) {
  for (tb::Scene* scene : {world.scene(), &world.kept()}) {
    if (scene == nullptr) continue;
    if (tb::SceneObject* o = scene->find_path(path)) {
      if (auto* b = o->find<tb::Button>()) return b;
    }
  }
  return nullptr;
}

}  // namespace

bool ReplayPlayer::start(Game& game, std::string& error) {
  if (std::string why = replay_mismatch(replay_, tb::build_id(), game.content_hash()); !why.empty()) {
    error = why;
    return false;
  }
  const int index = game.scenes().index_of(replay_.scene);
  if (index < 0) {
    error = "it starts in a scene this game has not ('" + replay_.scene + "')";
    return false;
  }
  if (!game::is_level(replay_.level)) {
    error = "it starts on level " + std::to_string(replay_.level) + ", not one of " +
            std::to_string(game::first_level) + " to " + std::to_string(game::last_level);
    return false;
  }
  tb::World& world = game.world();
  std::unique_ptr<tb::PrefsStore> store = tb::make_memory_prefs_store();
  for (const auto& [key, value] : replay_.prefs) store->write(key, value);
  world.set_prefs(std::make_unique<tb::Preferences>(world.journal(), std::move(store)));
  world.set_clock_state(replay_.clock);
  game::LevelSlection::LevelNo = replay_.level;
  if (!game.start(index, error)) return false;
  // Input held when the recording began.
  while (input_ < replay_.inputs.size() && replay_.inputs[input_].frame == 0) act(world, replay_.inputs[input_++]);
  return true;
}

// Plays the inputs of next_, then moves on to the following frame. With runs of 2 and 3 frames,
// next_ becomes 3 after frame 2, 3 - 1 reaches 2, and the second run begins with run_first_ at 3.
void ReplayPlayer::apply(tb::World& world) {
  while (input_ < replay_.inputs.size() && replay_.inputs[input_].frame == next_) act(world, replay_.inputs[input_++]);
  ++next_;
  while (run_ < replay_.times.size() && next_ - run_first_ >= replay_.times[run_].first) {
    run_first_ += replay_.times[run_].first;
    ++run_;
  }
}

void ReplayPlayer::frame_finished(tb::World& world) {
  const std::uint64_t second = run_seconds(replay_, world.time().total);
  if (second <= seconds_) return;
  seconds_ = second;
  const auto& hashes = replay_.hashes;
  while (hash_ < hashes.size() && hashes[hash_].first < second) ++hash_;
  if (hash_ == hashes.size() || hashes[hash_].first != second) return;
  // Once parted, later states are not hashed. 0 can stand for "not parted" because recorded
  // seconds start at 1.
  if (parted_at_ == 0 && state_hash(world) != hashes[hash_].second) parted_at_ = second;
  ++hash_;
}

// Only the first stray input is kept, and playback goes on after it.
void ReplayPlayer::act(tb::World& world, const ReplayInput& in) {
  switch (in.kind) {
    case ReplayInput::Kind::tap:
      if (tb::Button* b = button_at(world, in.target)) {
        // The recorder keeps only taps on live buttons: one that is not live here was
        // live in the recorded run.
        if (b->tap() == tb::TapResult::not_live && stray_.empty())
          stray_ = "frame " + std::to_string(in.frame) + ": the button at " + in.target + " is not live";
      } else if (stray_.empty()) {
        stray_ = "frame " + std::to_string(in.frame) + ": no button at " + in.target;
      }
      break;
    case ReplayInput::Kind::call:
      if (!world.call_handler(in.target, in.arg) && stray_.empty()) {
        stray_ = "frame " + std::to_string(in.frame) + ": no live script for " + in.target;
      }
      break;
    case ReplayInput::Kind::drive:
      tb::drive_input_of(world).set(world, in.throttle, in.steer, in.brake);
      break;
  }
}

}  // namespace app
