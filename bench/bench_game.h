#pragma once
// The game as the benchmarks run it: the real content, an in-memory store, the
// journal off, and a level of the gameplay scene started as the level selection
// starts it.
#include <memory>
#include <string>

#include "app/autopilot.h"
#include "app/game_setup.h"

namespace bench {

class BenchGame {
 public:
  /// Opens the game on content_dir (the built-in content when empty). Aborts the
  /// benchmark program with a message if the content does not open.
  explicit BenchGame(const std::string& content_dir = {});
  ~BenchGame();

  tb::World& world() { return game_->world(); }
  /// Makes the gameplay scene active at level_index (0 to 9) and runs its first frame.
  void start_level(int level_index);
  /// One frame of 1/60 s, the autopilot playing.
  void frame();
  const app::Autopilot& autopilot() const { return pilot_; }
  /// The level being played has shown its win panel.
  bool win_panel_shown() const;

 private:
  std::unique_ptr<app::Game> game_;
  app::Autopilot pilot_;
};

/// Frame costs, in microseconds, kept in a buffer made before measuring.
struct FrameTimes {
  explicit FrameTimes(std::size_t capacity) { samples.reserve(capacity); }
  void add(double us) {
    if (samples.size() < samples.capacity()) samples.push_back(us);
  }
  double percentile(double p);
  std::vector<double> samples;
};

}  // namespace bench
