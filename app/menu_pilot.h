#pragma once
// The autopilot's part in the front end: in the main menu it taps its way to the
// next level of the campaign, as a player would, through live, enabled buttons
// only. On the splash and the loading screens it waits.
//
// The campaign's plan, one entry per visit of the main menu:
//   1st visit: settings, music on, back; Play, mode 1, select, the first level, select;
//   2nd visit (after the fifth level's home): Play, mode 2, select, the sixth level, select;
//   3rd visit (after the tenth level's home): nothing; the campaign is over.
// A level button covered by its lock is out of reach: it waits, and says so.
//
// Deterministic: it decides from the scene and game time only. A visit allocates
// its button list when the menu loads; its frames allocate nothing.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/button.h"

namespace tb {
class World;
}

namespace app {

class MenuPilot {
 public:
  /// Number of visits the plan has taps for; the visit after those ends the campaign.
  static constexpr int planned_visits = 2;

  /// Its taps for this frame, between World::begin_frame and finish_frame. False
  /// when the active scene is not the main menu (it does nothing there).
  bool act(tb::World& world);

  /// Main menu loads seen so far.
  int visits() const { return visits_; }
  /// The visit after the planned ones has begun and its menu has started.
  bool campaign_over() const { return over_; }
  /// The level index the plan goes for on this visit, or -1 when none.
  std::int32_t planned_level() const;
  /// What it waits for now, in plain words.
  const char* waiting_for() const { return waiting_for_; }

 private:
  struct Step {
    const char* handler;  // "Class.Handler" the button calls
    std::int32_t arg;     // the handler's argument; -1: any
    const char* waiting;  // what a player waits for before this tap
  };
  void begin_visit(tb::World& world);
  const std::vector<Step>& plan() const;
  // The step's button is a level button and that level's lock covers it.
  bool locked(tb::World& world, const Step& step) const;

  tb::ObjectHandle menu_;  // the main menu script's object of the visit being played
  int visits_ = 0;
  bool over_ = false;
  std::size_t step_ = 0;
  double next_tap_ = 0.0;
  std::vector<tb::Ref<tb::Button>> buttons_;  // the scene's buttons, in authoring order
  const char* waiting_for_ = "the main menu";
};

}  // namespace app
