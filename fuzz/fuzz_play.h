#pragma once
// What the playing fuzz targets share: a game set up as the command sets it up (from a
// content folder, progress in memory), played frame by frame at 60 fps while every
// journal line and the level index are held to what they must be.
#include <memory>
#include <string>

#include "app/game_setup.h"

namespace app {
class Autopilot;
class InputPlayer;
}  // namespace app

namespace fuzz {

/// The game of a content folder, or nullptr with error set (one line, naming a file
/// of the folder: checked here, so every target holds refusals to the same rule).
std::unique_ptr<app::Game> open_game(const std::string& content_dir, std::string& error);

/// Plays `seconds` of game time (or until the game quits) from `first` (a build
/// index; for the gameplay scene, `level` is the level index), with the input lines
/// and the autopilot where given. Stops the run if a frame ends with a fatal error,
/// a journal line is not one JSON object, or the level index leaves the levels (game/levels.h).
void play(app::Game& game, int first, int level, double seconds, app::InputPlayer* input, app::Autopilot* pilot);

}  // namespace fuzz
