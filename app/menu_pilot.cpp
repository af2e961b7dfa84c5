/*
 * Works through the main menu by a fixed list of taps, at most one a frame. act runs each frame: a
 * menu object with a new handle makes begin_visit count the visit and collect the scene's buttons,
 * the visit number picks the plan, and the current step's button is tapped once it can be reached.
 * step_ and next_tap_ carry the progress from frame to frame.
 */
#include "app/menu_pilot.h"

#include "engine/core/world.h"
#include "game/frontend/LevelSlection.h"
#include "game/frontend/MainMenu.h"

namespace app {

namespace {

// A player takes a moment between two taps, and a panel's buttons are only
// reached once the panel is up.
constexpr double tap_pause = 0.5;
constexpr std::int32_t any_arg = -1;
constexpr std::int32_t first_level_of_mode_2 = 5;

// One matching call among the button's handlers is enough. Level buttons share a handler and
// differ by argument, so those steps must name it: 5 finds the sixth level's button only.
bool bound_to(const tb::Button& b, std::string_view qualified, std::int32_t arg) {
  for (const tb::HandlerCall& call : b.handlers()) {
    if (call.handler != nullptr && call.handler->qualified == qualified && (arg == any_arg || call.arg == arg))
      return true;
  }
  return false;
}

}  // namespace

// The tables are built once and returned by reference, so asking each frame allocates nothing.
// Handler names are compared letter by letter, spelling included; with a name no button carries,
// the step would never advance.
const std::vector<MenuPilot::Step>& MenuPilot::plan() const {
  static const std::vector<Step> first = {
      {"MainMenu.Setting", any_arg, "the settings button"},
      {"MainMenu.MusicBtnOn", any_arg, "the music switch"},
      {"MainMenu.SettingBack", any_arg, "the settings' back button"},
      {"MainMenu.Play", any_arg, "the play button"},
      {"MainMenu.Mode1", any_arg, "the first mode's button"},
      {"MainMenu.Slect", any_arg, "the mode panel's select button"},
      {"LevelSlection.Level", game::first_level, "the first level's button"},
      {"LevelSlection.Sletect", any_arg, "the level panel's select button"},
  };
  static const std::vector<Step> second = {
      {"MainMenu.Play", any_arg, "the play button"},
      {"MainMenu.Mode2", any_arg, "the second mode's button"},
      {"MainMenu.Slect", any_arg, "the mode panel's select button"},
      {"LevelSlection.Level", first_level_of_mode_2, "the sixth level's button"},
      {"LevelSlection.Sletect", any_arg, "the level panel's select button"},
  };
  static const std::vector<Step> none;
  if (visits_ == 1) return first;
  if (visits_ == 2) return second;
  return none;
}

// Repeats the level arguments of the plan's level steps, so the two must be changed together.
std::int32_t MenuPilot::planned_level() const {
  if (visits_ == 1) return game::first_level;
  if (visits_ == 2) return first_level_of_mode_2;
  return -1;
}

void MenuPilot::begin_visit(tb::World& world) {
  ++visits_;
  step_ = 0;
  // Scene time starts over with each scene: a leftover 12.5 would hold back the new visit's first
  // tap until then.
  next_tap_ = 0.0;
  buttons_.clear();
  for (const auto& o : world.scene()->objects()) {
    if (tb::Ref<tb::Button> b = o->ref<tb::Button>()) buttons_.push_back(b);
  }
}

bool MenuPilot::locked(tb::World& world, const Step& step) const {
  // Passes steps with any_arg, and the first level, which has no lock entry: entry 0 belongs to
  // the second level.
  if (step.arg <= game::first_level) return false;
  const auto* selection = static_cast<const game::LevelSlection*>(world.find_live("LevelSlection"));
  if (selection == nullptr) return false;
  // Lock entry i covers the button of level i + 1.
  const auto lock = static_cast<std::size_t>(step.arg - 1);
  // Level 5 looks at entry 4. A list too short, an empty entry or a lock no longer live counts as
  // open.
  return lock < selection->locks.size() && selection->locks[lock] && selection->locks[lock]->live();
}

bool MenuPilot::act(tb::World& world) {
  tb::Component* menu = world.find_live("MainMenu");
  // Forgetting the handle here makes the next main menu count as a new visit.
  if (menu == nullptr || world.scene() == nullptr || &menu->object().scene() != world.scene()) {
    menu_ = {};
    return false;
  }
  if (!(menu->object().handle() == menu_)) {
    menu_ = menu->object().handle();
    begin_visit(world);
  }
  const auto* selection = static_cast<const game::LevelSlection*>(world.find_live("LevelSlection"));
  // The locks are lifted as the menu starts: nothing is tapped before that.
  if (selection == nullptr || !selection->started()) {
    waiting_for_ = "the main menu to start";
    return true;
  }
  const std::vector<Step>& steps = plan();
  if (visits_ > planned_visits) {
    over_ = true;
    waiting_for_ = "nothing: the campaign is over";
    return true;
  }
  if (step_ >= steps.size()) {
    waiting_for_ = "the loading screen";
    return true;
  }
  const Step& step = steps[step_];
  waiting_for_ = step.waiting;
  if (locked(world, step)) {
    waiting_for_ = "the level's lock to open";
    return true;
  }
  const double now = world.time().scene_time;
  if (now < next_tap_) return true;
  // If no button qualifies, step_ stays and the same step is tried next frame. A tap at 3.0
  // seconds allows the next one from 3.5.
  for (const tb::Ref<tb::Button>& b : buttons_) {
    if (!b || !b->live() || !b->enabled() || !bound_to(*b, step.handler, step.arg)) continue;
    b->tap();
    ++step_;
    next_tap_ = now + tap_pause;
    break;
  }
  return true;
}

}  // namespace app
