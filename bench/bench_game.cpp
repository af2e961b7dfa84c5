#include "bench/bench_game.h"

#include <cstdio>
#include <cstdlib>

#include "game/frontend/LevelSlection.h"

namespace bench {

BenchGame::BenchGame(const std::string& content_dir) {
  app::GameOptions options;
  options.content_dir = content_dir;
  options.prefs_path = ":memory:";
  // The autopilot's runs keep no best times or ghosts (storing them allocates as a level
  // is finished): the benchmarks play as `trailbound bench` does.
  options.keep_records = false;
  std::string error;
  game_ = app::Game::open(
      options, [](std::string_view) {}, error);
  if (!game_) {
    std::fprintf(stderr, "trailbound_bench: %s\n", error.c_str());
    std::exit(2);
  }
}

BenchGame::~BenchGame() = default;

void BenchGame::start_level(int level_index) {
  // Set before start, so that the scene finds the chosen level from its beginning.
  game::LevelSlection::LevelNo = level_index;
  std::string error;
  if (!game_->start(game_->scenes().index_of("SampleScene"), error)) {
    std::fprintf(stderr, "trailbound_bench: %s\n", error.c_str());
    std::exit(2);
  }
  frame();
}

void BenchGame::frame() { game_->world().run_frame(1.0 / 60.0); }

}  // namespace bench
