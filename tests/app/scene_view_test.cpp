// The page's view of a frame: live objects only, with their ids, panels and places on
// screen; following the scene as objects are kept and scenes change; every record as
// the key table lists it, over the real scenes; and no allocation while a level runs.
#include "app/web/scene_view.h"

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/content/scene_file.h"
#include "engine/render/trail.h"
#include "engine/ui/drive_input.h"
#include "engine/ui/rect.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "tests/support/allocations.h"
#include "tests/support/real_scenes.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::ordered_json;

// Two level groups, one hidden, and a menu on a canvas: a panel holding a button and a
// box that is a panel of its own.
constexpr const char* levels_and_menu = R"({"objects": [
  {"name": "Levels", "children": [
    {"name": "level1", "children": [{"name": "rock", "components": [{"type": "Renderer", "mesh": "rock"}]}]},
    {"name": "level2", "shown": false, "children": [
      {"name": "tree", "components": [{"type": "Renderer", "mesh": "tree"}]},
      {"name": "sign", "components": [{"type": "UiRect", "anchoredPosition": [0, 10]}, {"type": "Text", "text": "2"}]}]}]},
  {"name": "Canvas", "children": [
    {"name": "menu", "components": [], "children": [
      {"name": "play", "components": [{"type": "UiRect", "anchoredPosition": [5, 0]}, {"type": "Button"}]},
      {"name": "box", "children": [{"name": "title", "components": [{"type": "Text", "text": "Trailbound"}]}]}]}]}
]})";

struct AppSceneView : test::GameFixture {
  void load(const std::string& text) {
    std::string error;
    auto s = tb::load_scene_file(world, dir.write("scene.json", text), "Test", 0, error);
    ASSERT_TRUE(s) << error;
    world.activate(std::move(s));
  }
  ordered_json view() { return ordered_json::parse(writer.write(world, 1)); }
  // "id name" of each entry of a list of the view.
  std::vector<std::string> entries(const char* list) {
    std::vector<std::string> out;
    const ordered_json v = view();
    for (const auto& e : v[list]) {
      out.push_back(e["id"].get<std::string>() + " " + (e.contains("name") ? e["name"] : e["mesh"]).get<std::string>());
    }
    return out;
  }
  using Names = std::vector<std::string>;

  test::TempDir dir;
  web::SceneView writer;
};

TEST_F(AppSceneView, HiddenObjectsAndEverythingBelowThemAreLeftOut) {
  load(levels_and_menu);
  EXPECT_EQ(entries("objs"), Names({"s2 rock"}));
  EXPECT_EQ(entries("ui"), Names({"s8 play", "s10 title"}));
  EXPECT_EQ(entries("panels"), Names({"s7 menu", "s9 box"}));

  at("Levels/level2").show();
  EXPECT_EQ(entries("objs"), Names({"s2 rock", "s4 tree"}));
  EXPECT_EQ(entries("ui"), Names({"s5 sign", "s8 play", "s10 title"}));
  EXPECT_EQ(entries("panels"), Names({"s3 level2", "s7 menu", "s9 box"}));

  at("Levels").hide();
  EXPECT_EQ(entries("objs"), Names());
  EXPECT_EQ(entries("ui"), Names({"s8 play", "s10 title"}));
}

TEST_F(AppSceneView, AWidgetNamesItsNearestPanelAndAPanelOfButtonsUnderARootTakesTheScreen) {
  load(levels_and_menu);
  const ordered_json v = view();
  // play's panel is the menu; title's the box it sits in, not the menu above that.
  EXPECT_EQ(v["ui"][0]["panel"], "s7");
  EXPECT_EQ(v["ui"][1]["panel"], "s9");
  EXPECT_EQ(v["panels"][0]["top"], true);
  EXPECT_EQ(v["panels"][1]["top"], false) << "the box is not straight under a root, and holds no button";
  at("Levels/level2").show();
  EXPECT_EQ(view()["ui"][0]["panel"], "s3") << "a group of widgets is a panel wherever it hangs";
  at("Canvas/menu").hide();
  EXPECT_EQ(view()["panels"].size(), 1u);
}

TEST_F(AppSceneView, ACardOfButtonsPlacedByARectangleOfItsOwnIsAPanelNotAWidget) {
  load(R"({"objects": [{"name": "Canvas", "children": [
    {"name": "card", "components": [{"type": "UiRect", "anchoredPosition": [0, 300]}], "children": [
      {"name": "ok", "components": [{"type": "UiRect", "anchoredPosition": [0, -20]}, {"type": "Button"}]}]}]}]})");
  const ordered_json v = view();
  EXPECT_EQ(entries("ui"), Names({"s2 ok"}));
  EXPECT_EQ(v["ui"][0]["xy"], ordered_json::parse("[0, 280]"));
  ASSERT_EQ(v["panels"].size(), 1u);
  EXPECT_EQ(v["panels"][0]["name"], "card");
  EXPECT_EQ(v["panels"][0]["top"], true);
  EXPECT_EQ(v["ui"][0]["panel"], v["panels"][0]["id"]);
}

TEST_F(AppSceneView, WidgetsComeInTheScenesOrderWithTheirPlacesSummedUpTheirParents) {
  // Made in code, so that the scene's order (A, B, c) is not the tree's (A, c, B):
  // the page stacks widgets in the scene's order, later ones on top.
  scene([](tb::Scene& s) {
    tb::SceneObject& a = s.add_object("A");
    a.add<tb::UiRect>().set_anchored_position({100.0f, 0.0f});
    s.add_object("B").add<tb::UiRect>().set_anchored_position({0.0f, -50.0f});
    s.add_object("c", &a).add<tb::UiRect>().set_anchored_position({1.0f, 2.0f});
  });
  const ordered_json v = view();
  EXPECT_EQ(entries("ui"), Names({"s0 A", "s1 B", "s2 c"}));
  EXPECT_EQ(v["ui"][2]["xy"], ordered_json::parse("[101, 2]"));
  EXPECT_EQ(v["ui"][2]["path"], "A/c");
}

TEST_F(AppSceneView, TheViewFollowsObjectsKeptAcrossLoadsAndTheNextScene) {
  load(R"({"objects": [
    {"name": "rock", "components": [{"type": "Renderer", "mesh": "rock"}]},
    {"name": "Ads", "children": [{"name": "banner", "components": [{"type": "Text", "text": "ad"}]}]},
    {"name": "hut", "components": [{"type": "Renderer", "mesh": "hut"}]}]})");
  EXPECT_EQ(entries("objs"), Names({"s0 rock", "s3 hut"}));
  EXPECT_EQ(entries("ui"), Names({"s2 banner"}));

  // Kept objects leave the scene's list: what comes after them moves up.
  at("Ads").keep_across_loads();
  EXPECT_EQ(entries("objs"), Names({"s0 rock", "s1 hut"}));
  EXPECT_EQ(entries("ui"), Names({"k1 banner"}));

  load(R"({"objects": [{"name": "fence", "components": [{"type": "Renderer", "mesh": "fence"}]}]})");
  EXPECT_EQ(entries("objs"), Names({"s0 fence"}));
  EXPECT_EQ(entries("ui"), Names({"k1 banner"}));
}

TEST_F(AppSceneView, TheCameraSaysWhetherItFollowsAVehicle) {
  load(R"({"objects": [
    {"name": "jeep"},
    {"name": "chase", "components": [{"type": "VehicleCamera", "target": "jeep"}, {"type": "Camera", "depth": 0}]},
    {"name": "shot", "shown": false, "components": [{"type": "Camera", "depth": 5}]}]})");
  EXPECT_EQ(view()["camera"]["name"], "chase");
  EXPECT_EQ(view()["camera"]["follow"], true);
  // A scene's own shot cuts in: the page must not frame it as the chase camera.
  at("shot").show();
  EXPECT_EQ(view()["camera"]["name"], "shot");
  EXPECT_EQ(view()["camera"]["follow"], false);
}

// --- The real scenes ---------------------------------------------------------------

struct AppSceneViewReal : test::RealScenes {
  ~AppSceneViewReal() override { game::LevelSlection::LevelNo = 0; }

  // Checks value, a record of the view, against the table: only keys it lists, in its
  // order, none missing that must be there; and notes every "record.key" seen.
  void check(const ordered_json& value, std::string_view record, const std::string& where) {
    if (value.is_null()) return;
    if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i) check(value[i], record, where + "[" + std::to_string(i) + "]");
      return;
    }
    const web::view_keys::Record* table = nullptr;
    for (const auto& r : web::view_keys::records) table = r.name == record ? &r : table;
    ASSERT_NE(table, nullptr) << record;
    std::size_t next = 0;  // the table's keys before this one were passed
    for (const auto& [key, v] : value.items()) {
      while (next < table->keys.size() && web::view_keys::bare(table->keys[next]) != key) {
        EXPECT_TRUE(table->keys[next].ends_with('?')) << where << ": no " << table->keys[next];
        ++next;
      }
      ASSERT_LT(next, table->keys.size()) << where << ": '" << key << "' is not in the table, or out of its order";
      seen.insert(std::string(record) + "." + key);
      for (const auto& r : web::view_keys::records) {
        if (r.name == key) check(v, r.name, where + "." + key);
      }
      ++next;
    }
    for (; next < table->keys.size(); ++next) {
      EXPECT_TRUE(table->keys[next].ends_with('?')) << where << ": no " << table->keys[next];
    }
  }
  void check_view() { check(ordered_json::parse(writer.write(world, 1)), "view", "view"); }

  web::SceneView writer;
  std::set<std::string> seen;
};

TEST_F(AppSceneViewReal, EveryRecordKeepsToTheTableAndTheTableListsNothingUnwritten) {
  // The splash with its loading bar, then the main menu it loads.
  start("Splash");
  for (int i = 0; i < 40; ++i) {
    frames(10);
    check_view();
  }
  EXPECT_EQ(world.scene()->name(), "MainMenu");
  game::LevelSlection::LevelNo = 3;
  start("SampleScene");
  frames(2);
  game::GamePlay::instance->EngineSatrtButton();
  tb::drive_input_of(world).set(world, 1.0f, 0.6f, 0.0f);
  for (const auto& o : world.scene()->objects()) {
    if (auto* trail = o->find<tb::TrailRenderer>()) trail->set_emitting(true);  // skid marks, as after mud
  }
  for (int i = 0; i < 60; ++i) {
    frames(10);
    check_view();
  }
  game::GamePlay::instance->Pause();
  frames(1);
  check_view();
  // The page recording its input and playing a replay.
  web::PageState page;
  page.recording = true;
  page.replay_frame = 12;
  page.replay_frames = 3600;
  check(ordered_json::parse(writer.write(world, 1, page)), "view", "view");

  for (const auto& r : web::view_keys::records) {
    // Only a stored best run drives a ghost; the ghost's own tests drive one.
    if (r.name == "ghost") continue;
    for (const std::string_view k : r.keys) {
      EXPECT_TRUE(seen.count(std::string(r.name) + "." + std::string(web::view_keys::bare(k))))
          << r.name << "." << k << " was never written";
    }
  }
}

TEST_F(AppSceneViewReal, ARunningLevelWritesItsViewWithoutAllocating) {
  for (const int level : {3, 7}) {
    SCOPED_TRACE(level);
    game::LevelSlection::LevelNo = level;
    start("SampleScene");
    frames(2);
    game::GamePlay::instance->EngineSatrtButton();
    tb::drive_input_of(world).set(world, 1.0f, 0.2f, 0.0f);
    // The first view reads the level and sizes the text; the writing of every later
    // one is counted.
    long allocated = 0;
    for (int i = 0; i < 720; ++i) {
      frames(1);
      test::CountAllocations counter;
      (void)writer.write(world, 1);
      if (i > 0) allocated += counter.count();
    }
    EXPECT_EQ(allocated, 0);
  }
}

}  // namespace
