#pragma once
// Plays a replay back into a world: the recorded start (a fresh store holding the
// recorded values, the clock, the level index, the first scene), then, frame by frame,
// the recorded frame times and inputs. Only what the replay holds reaches the game.
#include <cstdint>
#include <string>

#include "app/game_setup.h"
#include "app/replay_file.h"

namespace app {

class ReplayPlayer {
 public:
  explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)), frames_(replay_.frames()) {}

  /// Checks that game can play the replay (its build and content) and starts it: the
  /// world gets a memory store with the recorded values, so nothing of a player's own
  /// store is read or changed. False, with error saying why in a few words, otherwise.
  /// Call on a game whose world has run no frame.
  bool start(Game& game, std::string& error);

  /// Frames left to play.
  bool done() const { return next_ > frames_; }
  /// The frame time of the next frame: what World::begin_frame takes.
  double next_frame_time() const { return run_ < replay_.times.size() ? replay_.times[run_].second : 0.0; }
  /// Call right after World::begin_frame: applies the inputs of this frame, in the
  /// order they were made.
  void apply(tb::World& world);

  const Replay& replay() const { return replay_; }
  /// Frames played so far.
  std::uint64_t frame() const { return next_ - 1; }
  /// The first input that found nothing to act on (a tap with no button at its path,
  /// or on a button that is not live; a call no live script takes), which means the game went another way than the
  /// recorded run; "" while none did.
  const std::string& stray() const { return stray_; }

  /// Call right after each World::finish_frame: at each whole second of the run's game
  /// time that the replay holds a state hash for, compares the world's with it.
  void frame_finished(tb::World& world);
  /// The first second of game time whose state differed from the recording's (the
  /// playback parted from the recorded run there); 0 while none did.
  std::uint64_t parted_at() const { return parted_at_; }

 private:
  void act(tb::World& world, const ReplayInput& in);

  Replay replay_;
  std::uint64_t frames_;
  std::uint64_t next_ = 1;  // the frame to play next
  // The run of frame times next_ falls in, and its first frame: a frame's time is found
  // without a walk of the runs.
  std::size_t run_ = 0;
  std::uint64_t run_first_ = 1;
  std::size_t input_ = 0;
  std::string stray_;
  std::uint64_t seconds_ = 0;  // whole seconds of the run checked so far
  std::size_t hash_ = 0;       // the next recorded hash to compare
  std::uint64_t parted_at_ = 0;
};

}  // namespace app
