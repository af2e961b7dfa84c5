#pragma once
// A world set up as the game runs it: engine and game components registered, the
// content's scene list checked, the player's stored preferences opened.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/scene_list.h"
#include "engine/core/world.h"

namespace app {

struct GameOptions {
  std::string content_dir;      ///< folder with scenes.json; empty: the built-in one
  std::string prefs_path;       ///< store file, or ":memory:"; empty: the default file
  std::int32_t memory_mb = -1;  ///< device memory to report; -1: the system's
  /// Keep best times and ghosts (game/records/records.h). The campaign and the
  /// benchmarks play without them, so they run exactly as the game's own rules do.
  bool keep_records = true;
};

/// The content folder the game uses unless told otherwise ($TRAILBOUND_CONTENT, else the built-in one).
std::string default_content_dir();

class Game {
 public:
  /// Sets everything up and checks every scene file of the list; the world keeps its
  /// preferences in memory until open_prefs. On failure returns nullptr with error set
  /// to one line.
  static std::unique_ptr<Game> load(const GameOptions& options, std::string& error);
  /// Gives the world the store of options.prefs_path. A command opens it only once
  /// everything else it was given has been checked, so a refused command leaves no store
  /// behind. False, with error set to one line, when the file is another program's
  /// database. Warnings (a store moved aside, a stored ghost that cannot be drawn) go
  /// to warn, which must outlive the game.
  bool open_prefs(const GameOptions& options, const std::function<void(std::string_view)>& warn, std::string& error);
  /// load, then open_prefs.
  static std::unique_ptr<Game> open(const GameOptions& options, const std::function<void(std::string_view)>& warn,
                                    std::string& error);

  tb::World& world() { return *world_; }
  tb::ContentScenes& scenes() { return *scenes_; }
  /// The content folder and its hash (tb::content_hash), read at load.
  const std::string& content_dir() const { return content_dir_; }
  std::uint64_t content_hash() const { return content_hash_; }
  /// Makes the scene at index active now (the first scene of a run).
  bool start(int index, std::string& error);

 private:
  std::unique_ptr<tb::ContentScenes> scenes_;
  std::string content_dir_;
  std::uint64_t content_hash_ = 0;
  std::unique_ptr<tb::World> world_;
};

}  // namespace app
