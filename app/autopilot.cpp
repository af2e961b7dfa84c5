/*
 * Plays the game one frame at a time: act chooses a tap or driving input before the frame is
 * finished, and observe records in the last report what the frame did. Both call sync first, which
 * notices a new level load by its controller's handle, and both hold back until resolved_ is set,
 * because the route and finish are looked up only once the level has started. What observe records
 * steers act on later frames, so the two must alternate. Once a report is marked left, neither
 * changes it again.
 */
#include "app/autopilot.h"

#include <cstdio>

#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/services/ads.h"
#include "engine/ui/controls.h"
#include "engine/ui/drive_input.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/vehicle/Player.h"

namespace app {

namespace {

// A player does not hammer a button: after a tap, the same kind of button waits this
// long before it is tapped again (a tap that changed nothing, a panel still up).
constexpr double tap_pause = 0.5;
// Held back: a drag this high is deep mud's (1.5) or the 4x4 lesson's (2.0), never dry
// ground's (0.3) or either 4x4 range's; the low range is what pulls the jeep through.
constexpr float held_back_drag = 1.0f;
// Tested for any shared bit, so a freeze on a single axis already counts as held.
constexpr std::int32_t frozen_position =
    tb::constraint::position_x | tb::constraint::position_y | tb::constraint::position_z;

// One matching call is enough, whatever else the button does; calls without a resolved handler are
// skipped.
bool bound_to(const tb::Button& b, std::string_view qualified) {
  for (const tb::HandlerCall& call : b.handlers()) {
    if (call.handler != nullptr && call.handler->qualified == qualified) return true;
  }
  return false;
}

// The walk starts at the parent, so an object is not below itself.
bool below(const tb::SceneObject& o, const tb::SceneObject* ancestor) {
  for (const tb::SceneObject* p = o.parent(); p != nullptr; p = p->parent()) {
    if (p == ancestor) return true;
  }
  return false;
}

}  // namespace

// A negative win_panel_seconds means the panel was never seen, so a delay of 0.0 still prints as
// "win panel 0.000 s later".
std::string format_report(const LevelReport& r) {
  char finish[48] = "not finished";
  if (r.finished) std::snprintf(finish, sizeof finish, "finish %.3f s", r.finish_seconds);
  char panel[48] = "no win panel";
  if (r.win_panel_seconds >= 0.0) std::snprintf(panel, sizeof panel, "win panel %.3f s later", r.win_panel_seconds);
  return "level " + std::to_string(r.level) + " \"" + r.objective + "\": " + finish + ", " +
         std::to_string(r.checkpoints) + (r.checkpoints == 1 ? " checkpoint, " : " checkpoints, ") + panel + ", " +
         std::to_string(r.ad_requests) + " ad requests";
}

Autopilot::Autopilot(AutopilotOptions options) : options_(options) {}

// The pointer goes into reports_, so it must not be kept across frames: the next begin_level may
// move the reports.
const LevelReport* Autopilot::current() const { return controller_ && !reports_.empty() ? &reports_.back() : nullptr; }

// Forgetting the controller outside the gameplay scene makes current return nullptr. Beginning and
// resolving can happen in the same call if the level has already started.
bool Autopilot::sync(tb::World& world) {
  game::GamePlay* gp = game::GamePlay::instance.get();
  if (gp == nullptr || world.scene() == nullptr || &gp->object().scene() != world.scene()) {
    // What it waits for outside is said by act, which plays the front end.
    controller_ = {};
    return false;
  }
  if (!(gp->object().handle() == controller_)) begin_level(world, *gp);
  if (!resolved_ && gp->started()) resolve_level(*gp);
  return true;
}

// Clears what the previous load left behind. The ad count becomes a baseline: with 7 requests at
// load and 9 now, the level is charged 2. Zeroed tap times let the first tap of each kind through
// at once, and clearing sent_any_ makes the first input go out even if it equals the last one
// sent.
void Autopilot::begin_level(tb::World& world, game::GamePlay& gp) {
  controller_ = gp.object().handle();
  resolved_ = false;
  route_.clear();
  player_ = {};
  finish_.clear();
  ads_at_load_ = tb::ads_of(world).requests();
  next_engine_tap_ = next_low_tap_ = next_skip_tap_ = next_win_tap_ = 0.0;
  sent_any_ = false;
  reports_.emplace_back();
  collect_buttons(world, gp);
}

void Autopilot::resolve_level(game::GamePlay& gp) {
  // The level start has run: the level index, the objective and the group are set.
  resolved_ = true;
  LevelReport& r = reports_.back();
  r.level = game::LevelSlection::LevelNo;
  if (gp.changeTxt) r.objective = gp.changeTxt->text();
  if (gp.Player) player_ = gp.Player->ref<game::Player>();
  // An index outside Levels leaves the route empty and no finish watched, as begin_level cleared
  // both; act then waits for "a route to follow". With 5 groups, 0 to 4 pass, while -1 and 5 stop
  // here.
  if (r.level < 0 || static_cast<std::size_t>(r.level) >= gp.Levels.size()) return;
  const tb::SceneObject* group = gp.Levels[static_cast<std::size_t>(r.level)].get();
  if (group == nullptr) return;
  if (const tb::SceneObject* route = group->child("Route")) route_.set_route(*route);
  finish_.watch(*group);
}

// Runs once per load, so whether a button is live is left to the moment of the tap.
void Autopilot::collect_buttons(tb::World& world, const game::GamePlay& gp) {
  engine_.clear();
  low_range_.clear();
  skips_.clear();
  next_.clear();
  home_.clear();
  const tb::SceneObject* win_panel = gp.winPanel.get();
  for (tb::Scene* scene : {world.scene(), &world.kept()}) {
    for (const auto& o : scene->objects()) {
      tb::Ref<tb::Button> b = o->ref<tb::Button>();
      if (!b) continue;
      if (bound_to(*b, "GamePlay.EngineSatrtButton")) engine_.push_back(b);
      if (bound_to(*b, "GamePlay.Button4x4Low")) low_range_.push_back(b);
      if (bound_to(*b, "GamePlay.SkipButton") || bound_to(*b, "GamePlay.skip")) skips_.push_back(b);
      // Only the win panel's own: the pause panel has a home button too.
      if (win_panel != nullptr && below(*o, win_panel)) {
        if (bound_to(*b, "GamePlay.Next")) next_.push_back(b);
        if (bound_to(*b, "GamePlay.Home")) home_.push_back(b);
      }
    }
  }
}

// next_tap is shared by a whole kind of button. A tap at 10.0 s sets it to 10.5: a try at 10.4 is
// refused and leaves it unchanged, one at 10.5 goes through.
bool Autopilot::tap(tb::World& world, const tb::Ref<tb::Button>& b, double& next_tap) {
  const double now = world.time().scene_time;
  if (!b || !b->live() || !b->enabled() || now < next_tap) return false;
  next_tap = now + tap_pause;
  b->tap();
  return true;
}

bool Autopilot::tap_first(tb::World& world, const std::vector<tb::Ref<tb::Button>>& list, double& next_tap) {
  for (const tb::Ref<tb::Button>& b : list) {
    if (tap(world, b, next_tap)) return true;
  }
  return false;
}

// Repeats are dropped, so driving input set anywhere else would leave sent_ out of step with the
// controls.
void Autopilot::send(tb::World& world, const tb::RouteInput& input) {
  if (sent_any_ && input == sent_) return;
  sent_ = input;
  sent_any_ = true;
  tb::drive_input_of(world).set(world, input.throttle, input.steer, input.brake);
}

// Keeps the pointer, not a copy, so waiting must outlive the call; string literals do.
void Autopilot::hands_off(tb::World& world, const char* waiting) {
  waiting_for_ = waiting;
  route_.idle();
  // Only once a level has been driven: the first frames send nothing at all.
  if (sent_any_) send(world, {});
}

void Autopilot::count_ads(tb::World& world) {
  LevelReport& r = reports_.back();
  if (!r.left) r.ad_requests = tb::ads_of(world).requests() - ads_at_load_;
}

// The checks run in order of priority, and nearly every one that applies ends the frame's
// decision.
void Autopilot::act(tb::World& world) {
  if (!sync(world)) {
    waiting_for_ = menus_.act(world) ? menus_.waiting_for() : "the next scene to load";
    return;
  }
  if (!resolved_) return hands_off(world, "the level to start");
  LevelReport& r = reports_.back();
  if (r.left) return hands_off(world, "the next scene");

  if (r.win_panel_seconds >= 0.0) {
    // Home is tried only if no next button is live and enabled. A next button still in its pause
    // does not fall through to home.
    bool next_live = false;
    for (const auto& b : next_) next_live = next_live || (b && b->live() && b->enabled());
    if (next_live ? tap_first(world, next_, next_win_tap_) : tap_first(world, home_, next_win_tap_)) {
      // Must come before left is set, since count_ads ignores a level that was left.
      count_ads(world);
      r.left = true;
      return hands_off(world, "the next scene");
    }
    return hands_off(world, "a button on the win panel");
  }
  if (r.finished) return hands_off(world, "the win panel");

  for (const auto& b : skips_) {
    if (!b || !b->live() || !b->enabled()) continue;
    if (options_.skip_cutscenes) tap(world, b, next_skip_tap_);
    return hands_off(world, "the cutscene to end");
  }

  game::GamePlay& gp = *game::GamePlay::instance;
  tb::SceneObject* jeep = gp.Player.get();
  if (jeep == nullptr || !jeep->live()) return hands_off(world, "the jeep to appear");
  if (tb::find_control_layout(world) == nullptr) return hands_off(world, "the drive controls");
  const tb::PhysicsBody* body = jeep->find<tb::PhysicsBody>();
  if (body != nullptr && (body->kinematic() || (body->constraints() & frozen_position) != 0))
    return hands_off(world, "the jeep to be released");

  // A jeep without a vehicle controller passes this check and is caught further down, before
  // driving.
  const tb::VehicleController* vehicle = jeep->find<tb::VehicleController>();
  if (vehicle != nullptr && !vehicle->engine_running()) {
    tap_first(world, engine_, next_engine_tap_);
    return hands_off(world, "the engine to start");
  }
  // Held back (deep mud, the lesson): a player reaches for the low range, wherever its
  // button shows.
  if (body != nullptr && body->drag() > held_back_drag) {
    // No return here: the jeep keeps driving while the low range is tapped, at most once per 0.5
    // s.
    tap_first(world, low_range_, next_low_tap_);
  }
  if (route_.empty()) return hands_off(world, "a route to follow");
  if (vehicle == nullptr) return hands_off(world, "a vehicle to drive");
  waiting_for_ = "the finish";
  send(world, route_.drive(*vehicle, world.time().scene_time));
}

void Autopilot::observe(tb::World& world) {
  if (!sync(world) || !resolved_) return;
  LevelReport& r = reports_.back();
  if (r.left) return;
  if (const game::Player* p = player_.get()) r.checkpoints = p->count;
  const double now = world.time().scene_time;
  // Only the first frame that reaches the finish sets the time.
  if (!r.finished && finish_.reached()) {
    r.finished = true;
    r.finish_seconds = now;
  }
  game::GamePlay& gp = *game::GamePlay::instance;
  // A finish at 83.25 s and a live panel at 85.25 s give 2.0; both in the same frame give 0.0,
  // which is why unset is negative.
  if (r.finished && r.win_panel_seconds < 0.0 && gp.winPanel && gp.winPanel->live()) {
    r.win_panel_seconds = now - r.finish_seconds;
  }
  count_ads(world);
}

}  // namespace app
