#pragma once
// The game as the benchmarks run it: the real content (or a grown copy), an
// in-memory store, the journal off, and a level of the gameplay scene started as the
// level selection starts it.
#include <memory>
#include <string>

#include "app/game_setup.h"

namespace bench {

class BenchGame {
 public:
  /// Opens the game on content_dir (the built-in content when empty). Aborts the
  /// benchmark program with a message if the content does not open.
  explicit BenchGame(const std::string& content_dir = {});
  ~BenchGame();

  tb::World& world() { return game_->world(); }
  /// Makes the gameplay scene active at level_index (game/levels.h) and runs its first frame.
  void start_level(int level_index);
  app::Game& game() { return *game_; }
  /// One frame of 1/60 s, nobody playing.
  void frame();

 private:
  std::unique_ptr<app::Game> game_;
};

}  // namespace bench
