#include "bench/bench_game.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/frontend/LevelSlection.h"

namespace bench {

BenchGame::BenchGame(const std::string& content_dir) {
  app::GameOptions options;
  options.content_dir = content_dir;
  options.prefs_path = ":memory:";
  std::string error;
  game_ = app::Game::open(options, [](std::string_view) {}, error);
  if (!game_) {
    std::fprintf(stderr, "trailbound_bench: %s\n", error.c_str());
    std::exit(2);
  }
}

BenchGame::~BenchGame() = default;

void BenchGame::start_level(int level_index) {
  game::LevelSlection::LevelNo = level_index;
  std::string error;
  if (!game_->start(game_->scenes().index_of("SampleScene"), error)) {
    std::fprintf(stderr, "trailbound_bench: %s\n", error.c_str());
    std::exit(2);
  }
  frame();
}

void BenchGame::frame() {
  tb::World& w = game_->world();
  w.begin_frame(1.0 / 60.0);
  pilot_.act(w);
  w.finish_frame();
  pilot_.observe(w);
}

bool BenchGame::win_panel_shown() const {
  const app::LevelReport* r = pilot_.current();
  return r != nullptr && r->win_panel_seconds >= 0.0;
}

double FrameTimes::percentile(double p) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  const auto at = static_cast<std::size_t>(p / 100.0 * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[std::min(at, samples.size() - 1)];
}

}  // namespace bench
