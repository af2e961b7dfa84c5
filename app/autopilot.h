#pragma once
// The autopilot: plays the gameplay scene the way a player would, through taps on
// live, enabled buttons and driving input only. It reads the scene (the level's
// route, the jeep's transform and body, which buttons are live) but never calls a
// handler or changes an object itself, so what it sees is what a player gets.
//
// Per frame it, in this order of concern:
//   - on the win panel, taps next, or home where next is hidden;
//   - after the finish, lets go of the controls and waits for the win panel;
//   - while a cutscene's skip button is live, taps it (with skip_cutscenes) or
//     watches the cutscene with its hands off the controls;
//   - waits with its hands off while the jeep is hidden, the on-screen drive
//     controls are hidden, or the jeep is held (kinematic or its position frozen);
//   - taps the engine button when the engine is off;
//   - taps the 4x4 low range while the 4x4 panel is up and the jeep is held back
//     by more drag than the low range gives;
//   - otherwise steers along the level's route at full throttle.
// A scene load (next) is picked up on its own: the next level gets a report of its
// own. In the main menu its menu part taps its way to the campaign's next level
// (app/menu_pilot.h); on the splash and the loading screens it waits.
//
// Deterministic: it decides from game state and game time only. Once a level runs
// it allocates nothing; a new level allocates its report and its button lists.
#include <cstdint>
#include <string>
#include <vector>

#include "app/menu_pilot.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/vehicle/route_driver.h"
#include "game/records/finish_watch.h"

namespace tb {
class World;
}
namespace game {
class GamePlay;
class Player;
}  // namespace game

namespace app {

struct AutopilotOptions {
  bool skip_cutscenes = false;  ///< tap skip buttons while they are live
};

/// What the autopilot saw of one level. Times in seconds of game time.
struct LevelReport {
  std::int32_t level = -1;          ///< level index (game/levels.h)
  std::string objective;            ///< the objective text the level showed
  bool finished = false;            ///< the level's finish zone was reached
  double finish_seconds = -1.0;     ///< scene time of the frame the finish was reached
  std::int32_t checkpoints = 0;     ///< checkpoints the jeep's script counted
  double win_panel_seconds = -1.0;  ///< from the finish to the frame the win panel was live
  std::int64_t ad_requests = 0;     ///< every ad request from the level's load to the win panel tap
  bool left = false;                ///< a win panel button (next or home) was tapped
};

/// One line: level, objective, finish time, checkpoints, win panel delay, ad requests.
std::string format_report(const LevelReport& report);

class Autopilot {
 public:
  explicit Autopilot(AutopilotOptions options = {});

  /// Its taps and driving input for this frame. Call between World::begin_frame
  /// and finish_frame, where taps belong.
  void act(tb::World& world);
  /// What the frame did (finish, win panel, counts). Call after finish_frame.
  void observe(tb::World& world);

  /// One report per level played, the current one last.
  const std::vector<LevelReport>& reports() const { return reports_; }
  /// The level played now, or nullptr outside the gameplay scene.
  const LevelReport* current() const;
  /// What it is waiting for now, in plain words ("the finish", "the drive controls").
  const char* waiting_for() const { return waiting_for_; }
  /// Its part in the main menu: visits, the plan's next level, the campaign's end.
  const MenuPilot& menus() const { return menus_; }

 private:
  // Notices a new load of the gameplay scene; false outside it.
  bool sync(tb::World& world);
  void begin_level(tb::World& world, game::GamePlay& gp);
  void resolve_level(game::GamePlay& gp);
  void collect_buttons(tb::World& world, const game::GamePlay& gp);
  // Taps b if it is live and enabled and its role's pause has passed.
  bool tap(tb::World& world, const tb::Ref<tb::Button>& b, double& next_tap);
  bool tap_first(tb::World& world, const std::vector<tb::Ref<tb::Button>>& list, double& next_tap);
  void hands_off(tb::World& world, const char* waiting);
  void send(tb::World& world, const tb::RouteInput& input);
  void count_ads(tb::World& world);

  AutopilotOptions options_;
  MenuPilot menus_;
  std::vector<LevelReport> reports_;
  tb::ObjectHandle controller_;  // the level controller of the load being played
  bool resolved_ = false;
  tb::RouteDriver route_;
  tb::Ref<game::Player> player_;
  game::FinishWatch finish_;
  std::int64_t ads_at_load_ = 0;

  std::vector<tb::Ref<tb::Button>> engine_, low_range_, skips_, next_, home_;
  double next_engine_tap_ = 0.0, next_low_tap_ = 0.0, next_skip_tap_ = 0.0, next_win_tap_ = 0.0;

  tb::RouteInput sent_;  // last driving input given; only changes are sent
  bool sent_any_ = false;
  const char* waiting_for_ = "the gameplay scene";
};

}  // namespace app
