/*
 * Builds a playable world in stages. load finds the content folder, opens its scene list, sets up
 * the world and loads each scene once as a check; open_prefs then attaches the stored preferences
 * and, if asked, the record keeper; start builds one scene and makes it active. open chains the
 * first two. A stage stops at its first failure with the reason in error, and both open_prefs and
 * start need the world that load made.
 */
#include "app/game_setup.h"

#include <cstdlib>

#include "engine/content/content_hash.h"
#include "engine/content/scene_file.h"
#include "engine/core/one_line.h"
#include "engine/register.h"
#include "engine/services/device.h"
#include "engine/services/preferences.h"
#include "game/level/ground_tags.h"
#include "game/records/records.h"
#include "game/register.h"

namespace app {

// A variable that is set but empty counts as unset and falls through to the built-in folder.
std::string default_content_dir() {
  if (const char* env = std::getenv("TRAILBOUND_CONTENT"); env != nullptr && *env != '\0') return env;
  return TRAILBOUND_CONTENT_DIR;
}

std::unique_ptr<Game> Game::load(const GameOptions& options, std::string& error) {
  auto game = std::make_unique<Game>();
  const std::string content = options.content_dir.empty() ? default_content_dir() : options.content_dir;
  game->scenes_ = tb::ContentScenes::open(content, error);
  if (!game->scenes_) return nullptr;
  game->content_dir_ = content;
  if (!tb::content_hash(content, game->content_hash_, error)) return nullptr;
  // The game moves between these by name and starts at the first, the splash scene.
  const tb::ContentScenes& scenes = *game->scenes_;
  // Index 0 is refused as well as a missing scene. A list of Splash, MainMenu, SampleScene gives 1
  // and 2 and passes; with MainMenu first, its index is 0 and the load fails.
  for (const char* needed : {"MainMenu", "SampleScene"}) {
    if (scenes.index_of(needed) < 0) {
      error = tb::one_line(content + "/scenes.json: the scene list has no scene \"" + needed + "\"");
      return nullptr;
    }
    if (scenes.index_of(needed) == 0) {
      error = tb::one_line(content + "/scenes.json: the first scene is the splash scene, not \"" + needed + "\"");
      return nullptr;
    }
  }
  game->world_ = std::make_unique<tb::World>();
  tb::World& w = *game->world_;
  // The device first, so the engine's set-up keeps the memory the command line gave.
  w.add_service(std::make_unique<tb::Device>(options.memory_mb));
  tb::install_engine(w);
  game::register_game_scripts(w.registry());
  game::install_ground_tags(w);
  // The world gets a plain pointer while scenes_ stays the owner. Game declares scenes_ before
  // world_, so the world is destroyed first and never outlives its source.
  w.set_scene_source(game->scenes_.get());
  if (!tb::load_engine_content(w, content, error)) return nullptr;

  // Every scene is checked before anything runs, so a broken file stops the game
  // at once instead of in the middle of a level.
  for (const auto& entry : game->scenes_->entries()) {
    // The scene is dropped at the end of each pass: only its checks count here, and start builds
    // it again for play.
    std::unique_ptr<tb::Scene> s =
        tb::load_scene_file(w, entry.file, entry.name, -1, error, tb::SceneFileChecks::wired);
    if (!s) return nullptr;
  }
  return game;
}

bool Game::open_prefs(const GameOptions& options, const std::function<void(std::string_view)>& warn,
                      std::string& error) {
  std::unique_ptr<tb::PrefsStore> store =
      options.prefs_path.empty() ? tb::open_default_prefs_store(warn, tb::PrefsAccess::play, error)
                                 : tb::open_prefs_store(options.prefs_path, warn, tb::PrefsAccess::play, error);
  if (!store) return false;
  world_->set_prefs(std::make_unique<tb::Preferences>(world_->journal(), std::move(store)));
  // A second call replaces the store but keeps the records service already there, with the warn it
  // was first given.
  if (options.keep_records && game::run_records_of(*world_) == nullptr) {
    world_->add_service(std::make_unique<game::RunRecords>(content_hash_, warn));
  }
  return true;
}

std::unique_ptr<Game> Game::open(const GameOptions& options, const std::function<void(std::string_view)>& warn,
                                 std::string& error) {
  std::unique_ptr<Game> game = load(options, error);
  if (!game || !game->open_prefs(options, warn, error)) return nullptr;
  return game;
}

bool Game::start(int index, std::string& error) {
  std::unique_ptr<tb::SceneBuild> build = scenes_->begin(*world_, index);
  // Each step gets the largest size_t as its budget, and the loop runs until the build says it is
  // done. Whether it worked shows only afterwards, in take giving a scene or null; on null the
  // world's active scene is left as it was.
  while (!build->step(static_cast<std::size_t>(-1))) {
  }
  std::unique_ptr<tb::Scene> scene = build->take();
  if (!scene) {
    error = build->error();
    return false;
  }
  world_->activate(std::move(scene));
  return true;
}

}  // namespace app
