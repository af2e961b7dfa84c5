/*
 * Opens a game on a content folder and plays it at a fixed frame rate, aborting through broken()
 * as soon as a rule is violated. The game passed to play should come from open_game, since play
 * treats any scene that fails to load as a broken promise. The level index is global, so play sets
 * it before the start and puts it back to 0 at the end.
 */
#include "fuzz/fuzz_play.h"

#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "app/input_script.h"
#include "engine/core/journal.h"
#include "fuzz/fuzz_check.h"
#include "game/frontend/LevelSlection.h"
#include "game/levels.h"

namespace fuzz {

namespace {

// Every line the journal writes must read back as one JSON object.
class CheckedJournal final : public tb::JournalSink {
 public:
  void write(std::string_view line) override {
    // With false as the last argument a bad line gives a discarded value instead of an exception,
    // so it can be reported with its text.
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded() || !event.is_object()) broken("a journal line that is not JSON: " + std::string(line));
  }
};

void check_level_index() {
  const std::int32_t level = game::LevelSlection::LevelNo;
  if (level < game::first_level || level > game::last_level)
    broken("the level index left " + std::to_string(game::first_level) + " to " + std::to_string(game::last_level) +
           ": " + std::to_string(level));
}

}  // namespace

std::unique_ptr<app::Game> open_game(const std::string& content_dir, std::string& error) {
  app::GameOptions options;
  options.content_dir = content_dir;
  options.prefs_path = ":memory:";
  options.memory_mb = 2048;
  std::unique_ptr<app::Game> game = app::Game::open(
      options, [](std::string_view) {}, error);
  if (game == nullptr) {
    if (!one_line(error)) broken("a refused content folder needs one line of error, got '" + error + "'");
    // rfind from position 0 can match only at the start, so this tests that the error begins with
    // the folder's path and a slash.
    if (error.rfind(content_dir + "/", 0) != 0) broken("the error names no file of the content: " + error);
  }
  return game;
}

void play(app::Game& game, int first, int level, double seconds, app::InputPlayer* input, app::Autopilot* pilot) {
  tb::World& world = game.world();
  CheckedJournal journal;
  // Attached before the start, so that lines journaled while the first scene loads are checked
  // too.
  world.journal().attach(&journal);
  game::LevelSlection::LevelNo = level;
  std::string error;
  if (!game.start(first, error)) broken("a checked scene did not start: " + error);
  constexpr int fps = 60;
  // 4 seconds make 240 frames; a fraction of a frame is dropped.
  const int frames = static_cast<int>(seconds * fps);
  for (int frame = 0; frame < frames && !world.quit_requested(); ++frame) {
    // Input and pilot act inside the open frame, and the pilot observes once it is finished.
    world.begin_frame(1.0 / fps);
    if (input != nullptr) input->apply_due(world);
    if (pilot != nullptr) pilot->act(world);
    world.finish_frame();
    if (pilot != nullptr) pilot->observe(world);
    check_level_index();
    // Every scene was checked when the game opened, so no load may fail now.
    if (!world.fatal_error().empty()) broken("a checked scene failed to load: " + world.fatal_error());
  }
  // The sink lives on this function's stack, so the world must let go of it before the return.
  world.journal().attach(nullptr);
  game::LevelSlection::LevelNo = 0;
}

}  // namespace fuzz
