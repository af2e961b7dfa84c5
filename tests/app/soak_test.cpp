// A thousand scene loads in one process, through the buttons a player would tap:
// mostly the pause panel's restart, a home (and the menu back into a level) every
// ten loads, a level played to its win panel's next every hundred. At the same
// moment of every load of the same scene and level, the heap, the object slots, the
// sequences, the tweens and the walking characters stand where they stood before.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "app/autopilot.h"
#include "app/game_setup.h"
#include "engine/core/handle.h"
#include "engine/motion/path_follower.h"
#include "engine/motion/tween.h"
#include "engine/services/preferences.h"
#include "engine/ui/button.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "tests/support/allocations.h"

namespace {
namespace soak_test {

using game::GamePlay;
using game::LevelSlection;

constexpr double dt = 1.0 / 60.0;
constexpr int loads_to_make = 1000;
constexpr int loads_per_home = 10;
constexpr int loads_per_finish = 100;
constexpr int levels = 10;
// The moment of a load that is compared: after its second frame.
constexpr int sample_frame = 2;
// Loads before the heap is expected to stay flat: the first of each level and the
// menu fill the pools and the vectors that keep their capacity.
constexpr int warm_loads = 100;
// Frames of driving before the pause button is tapped: enough to be on the move.
constexpr int play_frames = 20;
constexpr double tap_pause = 0.5;  // a player's moment between two taps
constexpr double load_cap_seconds = 300.0;

bool bound_to(const tb::Button& b, std::string_view qualified, std::int32_t arg = -1) {
  for (const tb::HandlerCall& call : b.handlers()) {
    if (call.handler != nullptr && call.handler->qualified == qualified && (arg < 0 || call.arg == arg)) return true;
  }
  return false;
}

bool below(const tb::SceneObject& o, const tb::SceneObject* ancestor) {
  for (const tb::SceneObject* p = o.parent(); p != nullptr; p = p->parent()) {
    if (p == ancestor) return true;
  }
  return false;
}

bool tappable(const tb::Button& b) { return b.live() && b.enabled(); }

// Where the process stands at one moment of one load.
struct Sample {
  int load = 0;
  std::string scene;
  int level = 0;
  long live_blocks = 0;
  long stored_keys = 0;    // blocks of the store's copy in memory: one per key, two per record
  long pooled_frames = 0;  // sequence frames kept for reuse, each a block
  std::size_t slots = 0, sequences = 0, tweens = 0, walkers = 0;
};

std::string describe(const Sample& s) {
  std::ostringstream o;
  o << "load " << s.load << " (" << s.scene << ", level " << s.level << "): " << s.live_blocks << " live blocks, "
    << s.stored_keys << " stored keys, " << s.pooled_frames << " pooled frames, " << s.slots << " slots, "
    << s.sequences << " sequences, " << s.tweens << " tweens, " << s.walkers << " walkers";
  return o.str();
}

enum class Leave { restart, home, finish };

class Soak {
 public:
  explicit Soak(app::Game& game) : world_(game.world()) { samples_.reserve(loads_to_make + 16); }

  // Runs until loads_to_make loads have been made; false with why_ set when stuck.
  bool run() {
    notice_load();
    while (loads_ < loads_to_make) {
      if (++frames_in_load_ > static_cast<int>(load_cap_seconds / dt)) {
        why_ = "load " + std::to_string(loads_) + " (" + world_.scene()->name() + ") stuck waiting for " +
               std::string(waiting_);
        return false;
      }
      world_.begin_frame(dt);
      act();
      world_.finish_frame();
      if (pilot_) pilot_->observe(world_);
      if (!world_.fatal_error().empty()) {
        why_ = world_.fatal_error();
        return false;
      }
      if (first_object() != scene_mark_) {
        if (scene_mark_) {
          // Nothing of the scene just replaced may still be reached.
          EXPECT_FALSE(scene_mark_.get()) << "load " << loads_;
        }
        notice_load();
      }
      if (frames_in_load_ == sample_frame) sample();
    }
    return true;
  }

  const std::vector<Sample>& samples() const { return samples_; }
  int finished() const { return finished_; }
  int homes() const { return homes_; }
  const std::string& why() const { return why_; }

 private:
  tb::ObjectHandle first_object() const {
    const tb::Scene* s = world_.scene();
    return s == nullptr || s->objects().empty() ? tb::ObjectHandle{} : s->objects().front()->handle();
  }

  void notice_load() {
    ++loads_;
    scene_mark_ = first_object();
    frames_in_load_ = 0;
    next_tap_ = 0.0;
    step_ = 0;
    paused_ = false;
    pilot_.reset();
    buttons_.clear();
    for (const auto& o : world_.scene()->objects()) {
      if (tb::Ref<tb::Button> b = o->ref<tb::Button>()) buttons_.push_back(b);
    }
    if (world_.scene()->name() == "SampleScene") {
      pilot_.emplace(app::AutopilotOptions{true});
      ++since_home_;
      leave_ = finishing_ && LevelSlection::LevelNo == frontier() ? Leave::finish
               : since_home_ >= loads_per_home - 1                ? Leave::home
                                                                  : Leave::restart;
    } else if (world_.scene()->name() == "MainMenu") {
      since_home_ = 0;
      finishing_ = loads_ >= loads_per_finish * (finished_ + 1) - loads_per_home && finished_ < levels;
      // Every open level comes round again; the newest one when its finish is due.
      menu_level_ = finishing_ ? frontier() : homes_ % (frontier() + 1);
      ++homes_;
    }
  }

  int frontier() const { return finished_ < levels ? finished_ : levels - 1; }

  void sample() {
    Sample s;
    s.load = loads_;
    s.scene = world_.scene()->name();
    s.level = s.scene == "SampleScene" ? LevelSlection::LevelNo : -1;
    s.live_blocks = heap_.live();
    // A level's record (its best run's ghost) is two blocks: its entry and its bytes.
    s.stored_keys =
        static_cast<long>(world_.prefs().store().entries().size() + 2 * world_.prefs().store().record_entries().size());
    s.pooled_frames = static_cast<long>(tb::Sequence::pooled_free_frames());
    s.slots = tb::ObjectSlots::in_use();
    s.sequences = world_.sequences().alive();
    s.tweens = tb::Tweens::of(world_)->running_count();
    s.walkers = tb::PathFollowers::of(world_)->walking_count();
    samples_.push_back(std::move(s));
  }

  // The first live, enabled button bound to handler (and below parent, if given).
  tb::Button* find(std::string_view handler, std::int32_t arg = -1, const tb::SceneObject* parent = nullptr) {
    for (const tb::Ref<tb::Button>& b : buttons_) {
      if (b && tappable(*b) && bound_to(*b, handler, arg) && (parent == nullptr || below(b->object(), parent)))
        return b.get();
    }
    return nullptr;
  }

  bool tap(tb::Button* b) {
    if (b == nullptr || world_.time().scene_time < next_tap_) return false;
    next_tap_ = world_.time().scene_time + tap_pause;
    b->tap();
    return true;
  }

  void act() {
    if (pilot_) return act_in_level();
    if (world_.scene()->name() == "MainMenu") act_in_menu();
  }

  void act_in_level() {
    const app::LevelReport* report = pilot_->current();
    if (leave_ == Leave::finish) {
      waiting_ = "the autopilot to finish the level";
      if (report != nullptr && report->left) return;
      pilot_->act(world_);
      if (const app::LevelReport* r = pilot_->current(); r != nullptr && r->left) {
        ++finished_;
        finishing_ = false;
      }
      return;
    }
    if (!paused_) {
      waiting_ = "the pause button";
      if (frames_in_load_ <= play_frames) return pilot_->act(world_);
      paused_ = tap(find("GamePlay.Pause"));
      if (!paused_) pilot_->act(world_);
      return;
    }
    waiting_ = "the pause panel";
    const tb::SceneObject* panel = GamePlay::instance ? GamePlay::instance->pausepanel.get() : nullptr;
    if (panel == nullptr || !panel->live()) return;
    tap(find(leave_ == Leave::home ? "GamePlay.Home" : "GamePlay.Restart", -1, panel));
  }

  void act_in_menu() {
    const auto* selection = static_cast<const LevelSlection*>(world_.find_live("LevelSlection"));
    waiting_ = "the main menu to start";
    if (selection == nullptr || !selection->started()) return;
    struct Step {
      const char* handler;
      std::int32_t arg;
    };
    const Step steps[] = {{"MainMenu.Play", -1},
                          {menu_level_ < 5 ? "MainMenu.Mode1" : "MainMenu.Mode2", -1},
                          {"MainMenu.Slect", -1},
                          {"LevelSlection.Level", menu_level_},
                          {"LevelSlection.Sletect", -1}};
    if (step_ >= std::size(steps)) {
      waiting_ = "the loading panel";
      return;
    }
    waiting_ = steps[step_].handler;
    if (tap(find(steps[step_].handler, steps[step_].arg))) ++step_;
  }

  tb::World& world_;
  test::CountAllocations heap_;
  std::vector<Sample> samples_;
  std::vector<tb::Ref<tb::Button>> buttons_;
  std::optional<app::Autopilot> pilot_;
  tb::ObjectHandle scene_mark_;
  int loads_ = 0, frames_in_load_ = 0, since_home_ = 0, finished_ = 0, homes_ = 0;
  int menu_level_ = 0;
  bool finishing_ = false, paused_ = false;
  Leave leave_ = Leave::restart;
  std::size_t step_ = 0;
  double next_tap_ = 0.0;
  const char* waiting_ = "the first scene";
  std::string why_;
};

TEST(AppSoak, AThousandLoadsThroughTheButtonsLeaveNothingBehind) {
  std::string error;
  app::GameOptions options;
  options.content_dir = TRAILBOUND_TEST_CONTENT_DIR;
  options.prefs_path = ":memory:";
  std::unique_ptr<app::Game> game = app::Game::open(
      options, [](std::string_view) {}, error);
  ASSERT_TRUE(game) << error;
  LevelSlection::LevelNo = 0;
  ASSERT_TRUE(game->start(game->scenes().index_of("MainMenu"), error)) << error;

  Soak soak(*game);
  const bool ran = soak.run();
  LevelSlection::LevelNo = 0;
  ASSERT_TRUE(ran) << soak.why();
  EXPECT_EQ(soak.finished(), levels);
  EXPECT_GE(soak.homes(), loads_to_make / loads_per_home);

  // Per scene and level: the engine's counts exactly as at the first load; the heap
  // after the warm loads no higher than at the first load past them, but for two
  // things that grow on their own: a finished level is a new key in the store's
  // copy in memory, and a level played for the first time may need more sequence
  // frames at once than any before, which the frame pool then keeps for reuse.
  std::map<std::tuple<std::string, int>, const Sample*> first, warm;
  for (const Sample& s : soak.samples()) {
    const auto key = std::make_tuple(s.scene, s.level);
    const Sample*& f = first[key];
    if (f == nullptr) f = &s;
    EXPECT_EQ(std::tie(s.slots, s.sequences, s.tweens, s.walkers),
              std::tie(f->slots, f->sequences, f->tweens, f->walkers))
        << describe(s) << "\nfirst " << describe(*f);
    if (s.load < warm_loads) continue;
    const Sample*& w = warm[key];
    if (w == nullptr) w = &s;
    EXPECT_LE(s.live_blocks - s.stored_keys - s.pooled_frames, w->live_blocks - w->stored_keys - w->pooled_frames)
        << describe(s) << "\nwarm " << describe(*w);
  }
  // Every level was played after the warm loads, so each has its flat line.
  for (int level = 0; level < levels; ++level) EXPECT_TRUE(warm.count({"SampleScene", level})) << "level " << level;
  EXPECT_TRUE(warm.count({"MainMenu", -1}));
}

}  // namespace soak_test
}  // namespace
