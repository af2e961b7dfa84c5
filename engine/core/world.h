#pragma once
// The world: the frame loop, game time, the active scene and the services every
// script reaches through it.
//
// One frame, in order:
//   1. Game time: dt = frame_time * time_scale; scene time and total time advance.
//      (Between frames, where taps and input lines apply, see begin_frame.)
//   2. Started: scripts created since the last frame get on_start, in creation order.
//   3. Physics steps, fixed step accumulated from scaled time: each step calls the
//      scripts' on_physics_step, then the systems in physics_order (frame_order.h):
//      vehicles push, then bodies move and zone contacts are reported.
//   4. Per-frame script calls, in creation order.
//   5. Timed sequences whose wait has ended resume, in the order they started.
//   6. Systems advance by dt in motion_order (frame_order.h): tweens, paths, the
//      follow cameras, effects, audio, directed scenes, then the active camera.
//   7. End of frame: a requested scene load happens now. The old scene's scripts,
//      sequences and tweens end; the new scene's objects are made and their scripts
//      created; objects kept across loads carry over.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/frame_order.h"
#include "engine/core/input_listener.h"
#include "engine/core/journal.h"
#include "engine/core/scene.h"
#include "engine/core/scene_source.h"
#include "engine/core/script.h"
#include "engine/core/sequence.h"

namespace tb {

class Preferences;

/// Game time as the scripts see it. All values in seconds.
struct GameTime {
  double frame_time = 0.0;  ///< unscaled length of the current frame
  double dt = 0.0;          ///< scaled length of the current frame
  double time_scale = 1.0;
  double scene_time = 0.0;  ///< scaled time since the active scene loaded
  double total = 0.0;       ///< scaled time since the world began
  std::uint64_t frame = 0;  ///< frames run so far; the current frame's number
};

/// A part of the engine that runs in the frame: physics, motion, effects...
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  /// Step 3, after the scripts' physics calls. step in seconds.
  virtual void physics_step(double step) { (void)step; }
  /// Step 6.
  virtual void advance(double dt) { (void)dt; }
  /// A scene is about to be destroyed (its objects are no longer live).
  virtual void scene_unloading(Scene& scene) { (void)scene; }
  /// A scene has become the active one; its objects are about to go live. The moment
  /// to size lists for everything it holds, shown or not, so that nothing grows while
  /// it runs.
  virtual void scene_loaded(Scene& scene) { (void)scene; }
};

/// A world-wide service (ads, device, audio...). Lives as long as the world.
class Service {
 public:
  virtual ~Service() = default;
};

/// A background scene load: polled by the game, done once the new scene is active.
class SceneLoad {
 public:
  /// 0 to 0.9 while the scene is being built, 0.9 while it waits to become
  /// active, 1 once active.
  float progress() const { return progress_; }
  bool done() const { return done_; }

 private:
  friend class World;
  int index_ = -1;
  float progress_ = 0.0f;
  bool done_ = false;
};

/// The clock as it stands between frames: what a replay restores so that its first
/// scene starts on the same footing as the recorded one (the physics steps' phase,
/// the waits' arithmetic on total time).
struct ClockState {
  double total = 0.0;
  std::uint64_t frame = 0;
  double physics_accumulator = 0.0;
  double time_scale = 1.0;
  bool operator==(const ClockState&) const = default;
};

struct WorldSettings {
  double physics_step = 0.02;                ///< seconds of scaled time per physics step
  int max_physics_steps_per_frame = 8;       ///< a long frame does not spiral
  std::size_t load_objects_per_frame = 256;  ///< background loads build this many a frame
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // --- Frame loop -------------------------------------------------------------
  /// Step 1 of a frame. Between this and finish_frame, taps and input lines apply:
  /// they see the new frame's time but run before any script of the frame.
  void begin_frame(double frame_time);
  /// Steps 2 to 7.
  void finish_frame();
  void run_frame(double frame_time) {
    begin_frame(frame_time);
    finish_frame();
  }
  /// One physics step of step seconds as step 3 of a frame runs each: the scripts'
  /// physics calls, then the systems in physics_order. Game time does not move. For
  /// measuring a step on its own, between frames; frames call it themselves.
  void run_physics_step(double step);
  const GameTime& time() const { return time_; }
  void set_time_scale(double scale);
  ClockState clock_state() const { return {time_.total, time_.frame, physics_accumulator_, time_.time_scale}; }
  /// Between frames, before the scene it is meant for is made active (a replay's start).
  void set_clock_state(const ClockState& state);
  double physics_step() const { return settings_.physics_step; }

  // --- Scenes -----------------------------------------------------------------
  /// The active scene, or nullptr before the first one.
  Scene* scene() const { return scene_.get(); }
  /// Objects kept across loads live here.
  Scene& kept() { return *kept_; }
  void set_scene_source(SceneSource* source) { source_ = source; }
  SceneSource* scene_source() const { return source_; }
  /// Requests a load by name or build index, done at the end of the current frame.
  /// False if no scene of that name or index exists.
  bool load_scene(std::string_view name);
  bool load_scene(int build_index);
  /// The active scene will be replaced at the end of this frame: a load was requested,
  /// or a background load is built and waits to become active.
  bool scene_change_due() const { return pending_index_ >= 0 || (async_load_ && async_built_); }
  /// Starts a background load by build index (several frames); nullptr if none.
  std::shared_ptr<SceneLoad> load_scene_async(int build_index);
  /// Makes scene the active one now, replacing the current one. For the game's
  /// first scene and for tests; during a frame use load_scene.
  void activate(std::unique_ptr<Scene> scene);
  /// Makes a scene in code; activate it when built.
  std::unique_ptr<Scene> make_scene(std::string name, int build_index = -1) {
    return std::make_unique<Scene>(*this, std::move(name), build_index);
  }
  /// Set when a scene failed to load; the game cannot go on.
  const std::string& fatal_error() const { return fatal_error_; }
  /// The game asked to quit.
  bool quit_requested() const { return quit_; }
  void request_quit();

  // --- Scripts and handlers ---------------------------------------------------
  ComponentRegistry& registry() { return registry_; }
  /// The first live component of the class called type_name, in the active scene
  /// then among kept objects; nullptr if none.
  Component* find_live(std::string_view type_name) const;
  /// Calls "Class.Handler" (with arg when it takes an int) on the first live
  /// component of that class; journaled as "call". False when there is none.
  bool call_handler(std::string_view qualified, std::optional<std::int32_t> arg);
  /// True while call_handler(qualified) would reach a script that has not started
  /// (Script::awaits_start): the caller holds the call for a later frame.
  bool handler_waits_for_start(std::string_view qualified) const;
  SequenceRunner& sequences() { return sequences_; }
  /// Hears every tap, outside handler call and driving input from now on; nullptr for
  /// none. The listener must outlive its attachment.
  void set_input_listener(InputListener* listener) { input_listener_ = listener; }
  InputListener* input_listener() const { return input_listener_; }

  // --- Services ---------------------------------------------------------------
  Journal& journal() { return journal_; }
  /// The stored preferences. install_services (engine/services/register.h) gives a
  /// world an in-memory store; call only after it or set_prefs.
  Preferences& prefs() { return *prefs_; }
  bool has_prefs() const { return prefs_ != nullptr; }
  /// Replaces the stored-preferences service (the app opens the player's store). P is
  /// Preferences: it belongs to the services, a room above this one, so the world
  /// keeps it as a plain Service and knows it by name only.
  template <class P>
  void set_prefs(std::unique_ptr<P> prefs) {
    Preferences* view = prefs.get();
    prefs_owner_ = std::move(prefs);
    prefs_ = view;
  }
  /// The system runs in its slot of the frame's order (frame_order.h); systems of one
  /// slot run in the order they were added.
  void add_system(FrameSystem& system, SystemSlot slot) { systems_[static_cast<std::size_t>(slot)].push_back(&system); }
  template <class T>
  T& add_service(std::unique_ptr<T> service) {
    T& ref = *service;
    services_.emplace_back(&typeid(T), std::move(service));
    return ref;
  }
  template <class T>
  T* find_service() const {
    for (const auto& [type, s] : services_) {
      if (*type == typeid(T)) return static_cast<T*>(s.get());
    }
    return nullptr;
  }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Script;
  // Held while objects go live or stop being live; the outermost one, as it ends,
  // creates the scripts that went live during the change.
  class LiveChange {
   public:
    explicit LiveChange(World& world) : world_(world) { ++world_.live_change_depth_; }
    ~LiveChange();
    LiveChange(const LiveChange&) = delete;
    LiveChange& operator=(const LiveChange&) = delete;

   private:
    World& world_;
  };
  void queue_create(Script& s);
  void queue_start(Script& s);
  void run_starts();
  void unload(std::unique_ptr<Scene> scene);
  void do_pending_load();
  void set_scene_clock();

  WorldSettings settings_;
  GameTime time_;
  double physics_accumulator_ = 0.0;
  Journal journal_;
  ComponentRegistry registry_;
  SequenceRunner sequences_;
  std::unique_ptr<Service> prefs_owner_;
  Preferences* prefs_ = nullptr;
  template <class F>
  void for_each_system(F&& f);
  std::vector<FrameSystem*> systems_[system_slots];
  std::vector<std::pair<const std::type_info*, std::unique_ptr<Service>>> services_;

  std::unique_ptr<Scene> kept_;
  std::unique_ptr<Scene> scene_;
  SceneSource* source_ = nullptr;
  int pending_index_ = -1;
  std::shared_ptr<SceneLoad> async_load_;
  std::unique_ptr<SceneBuild> async_build_;
  bool async_built_ = false;
  std::string fatal_error_;
  bool quit_ = false;
  InputListener* input_listener_ = nullptr;

  ScriptList scripts_;
  std::vector<Script*> create_queue_;
  std::vector<Script*> start_queue_;
  int live_change_depth_ = 0;
  std::uint64_t creation_counter_ = 0;
};

}  // namespace tb
