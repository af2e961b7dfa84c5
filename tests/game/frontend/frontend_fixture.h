#pragma once
// The real front-end scenes in a test world whose device reports a chosen amount of
// memory, with helpers that read the journal from a mark on: which events, in which
// order, in which frame after the mark.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/scene_list.h"
#include "engine/services/device.h"
#include "game/frontend/LevelSlection.h"
#include "game/frontend/MainMenu.h"
#include "game/level/ground_tags.h"
#include "game/register.h"
#include "tests/support/journal_since.h"
#include "tests/support/world_fixture.h"

namespace frontend_test {

using nlohmann::json;

struct FrontEnd : test::TestWorld {
  explicit FrontEnd(std::int32_t memory_mb = 8192) : TestWorld(true, memory_mb) {
    game::register_game_scripts(world.registry());
    game::install_ground_tags(world);
    std::string error;
    scenes = tb::ContentScenes::open(TRAILBOUND_TEST_CONTENT_DIR, error);
    EXPECT_TRUE(scenes) << error;
    EXPECT_TRUE(tb::load_engine_content(world, TRAILBOUND_TEST_CONTENT_DIR, error)) << error;
    world.set_scene_source(scenes.get());
    game::LevelSlection::LevelNo = 0;
  }
  ~FrontEnd() {
    world.set_scene_source(nullptr);
    game::LevelSlection::LevelNo = 0;
  }

  /// Makes the named scene active now, as the game's first scene, and runs its
  /// first frame (creation, start, the first per-frame call).
  void start(std::string_view name) {
    auto build = scenes->begin(world, scenes->index_of(name));
    while (!build->step(100000)) {
    }
    auto s = build->take();
    ASSERT_TRUE(s) << build->error();
    world.activate(std::move(s));
    frames(1);
    mark();
  }
  game::MainMenu& menu() { return get<game::MainMenu>("MainMenu"); }
  game::LevelSlection& selection() { return get<game::LevelSlection>("LevelSlection"); }

  // Later events are read from here; frames count from the current one.
  void mark() {
    from = journal.lines.size();
    mark_frame = static_cast<std::int64_t>(world.time().frame);
  }
  /// "ev:obj", "ad:op" or "scene:name" of every event since the mark, with its
  /// frame counted from the mark.
  test::TimedEvents since() const { return test::events_since(journal, from, mark_frame, test::event_label); }
  /// Every event since the mark, without its frame; tweens left out (the menu
  /// starts one a frame).
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const auto& [frame, w] : since()) {
      if (w.rfind("tween:", 0) != 0) out.push_back(w);
    }
    return out;
  }
  /// Frame (after the mark) of the first such event; -1 if none.
  std::int64_t first(std::string_view what) const { return test::first_frame(since(), what); }
  /// Only the advertising requests since the mark, in order.
  std::vector<std::string> ads() const {
    std::vector<std::string> out;
    for (const auto& [frame, w] : since()) {
      if (w.rfind("ad:", 0) == 0) out.push_back(w);
    }
    return out;
  }

  std::unique_ptr<tb::ContentScenes> scenes;
  std::size_t from = 0;
  std::int64_t mark_frame = 0;
};

struct FrontEndTest : ::testing::Test, FrontEnd {};

}  // namespace frontend_test
