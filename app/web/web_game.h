#pragma once
// The game as the page runs it: the same world, scenes and frame order as the
// `trailbound` command, fed by the page's clock, taps and driving input, with the
// player's preferences in localStorage.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "app/web/scene_view.h"

namespace web {

class WebGame {
 public:
  /// Opens the game with content from content_dir (packaged into the module's file
  /// system). On failure error() says why in one line and every other call does nothing.
  explicit WebGame(const std::string& content_dir);

  const std::string& error() const { return error_; }
  /// Warnings given while opening (a stored value that is not a number...), one a line.
  const std::string& warnings() const { return warnings_; }

  /// Makes the first scene active: by name, or, with a level index (game/levels.h), that level of the
  /// gameplay scene. False (with error()) for an unknown scene or level.
  bool start_scene(const std::string& name);
  bool start_level(int level);

  /// Plays a replay (app/replay_file.h) instead of the player: in place of start_scene or
  /// start_level, on a game that has run no frame, on a store of its own (the player's
  /// is neither read nor written). From then on frame() plays the recorded frames and
  /// ignores the page's input; once they are played the game runs on without input.
  /// "" when it plays, else one line saying why not (damaged, another build...).
  std::string start_replay(const std::string& text);
  /// The replay of the level being played (from its load on), or of the last one, as
  /// text; "" before any. Every load of the gameplay scene starts a new one.
  std::string replay_text() const;

  /// Taps the button on the object at path (or the first live button of that name).
  /// As with the command's input lines, the tap lands at the start of the next frame,
  /// after its clock moved and before any of its scripts; the journal tells the result.
  void tap(const std::string& path);
  /// The player's driving input, held until changed: throttle -1..1, steer -1..1,
  /// brake 0..1. Applied at the start of the next frame, like a tap.
  void drive(float throttle, float steer, float brake);

  /// Runs one frame of frame_time seconds (the page's clock, limited to 0 to 0.1 s so
  /// a background tab does not leap, in whole microseconds so that a replay holds the
  /// time exactly) and returns the view of the frame's end. Once the
  /// view's buffer has grown to a level's size, a frame allocates nothing here.
  const std::string& frame(double frame_time);
  /// The view as it is now, without running a frame.
  const std::string& view();

  /// The stored preference under key (0 when absent), as the game reads it.
  std::int32_t stored_int(const std::string& key);

  /// The live level's ground, for the page to build its mesh once per generation:
  /// {"gen", "columns", "rows", "cell", "origin": [x, z], "water", "rutGroup",
  /// "rutColumns", "surfaces"} as JSON, or "null"; "surfaces" is the surface table
  /// (surface_records.h), every value a sample may hold.
  /// The samples themselves come through terrain_heights() and terrain_surfaces().
  std::string terrain_info();
  /// Row-major heights (m) and surfaces of the live terrain, empty without one.
  std::span<const float> terrain_heights();
  std::span<const std::uint8_t> terrain_surfaces();
  /// Per group of rut_group x rut_group samples of the live terrain (terrain_info's
  /// "rutGroup", "rutColumns" groups a row), the ruts' version of its last change (0:
  /// as made); empty without ruts. The heights of a changed group are read again
  /// through terrain_heights().
  std::span<const std::uint32_t> terrain_rut_versions();

  /// Position of the object at path from the scene's roots, [x, y, z] as JSON, or
  /// "null". For test hooks that steer along an authored route.
  std::string object_position(const std::string& path);

 private:
  tb::World* world();
  // A new load of the gameplay scene starts a new recording; leaving it ends the one running.
  void follow_scene();

  std::unique_ptr<app::Game> game_;
  std::string error_;
  std::string warnings_;
  SceneView view_;
  const tb::Scene* last_scene_ = nullptr;
  long long loads_ = 0;
  std::vector<std::string> taps_;  // waiting for the next frame, in the order made
  bool drive_pending_ = false;
  app::ReplayRecorder recorder_;
  bool recorded_ = false;  // a recording was begun
  const tb::Scene* recorded_scene_ = nullptr;
  std::unique_ptr<app::ReplayPlayer> replay_;
  float throttle_ = 0.0f, steer_ = 0.0f, brake_ = 0.0f;
};

}  // namespace web
