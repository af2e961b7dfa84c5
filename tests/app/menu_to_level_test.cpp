// From the splash screen through the main menu to a level, as a player's taps take
// the game there: the scenes in order, the loading bar filling before the level
// appears, every advertising request of the way in order, and the locks of the
// levels finished in an earlier run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/commands.h"
#include "game/frontend/LevelSlection.h"
#include "tests/support/temp_dir.h"

namespace {
namespace menu_to_level_test {

using nlohmann::json;

struct Trace {
  int code = 0;
  std::string err;
  std::vector<json> lines;
  std::vector<std::string> of(std::string_view ev, std::string_view key) const {
    std::vector<std::string> out;
    for (const json& l : lines) {
      if (l["ev"] == ev) out.push_back(l[std::string(key)].get<std::string>());
    }
    return out;
  }
};

Trace run(const app::Args& args) {
  std::ostringstream out;
  std::ostringstream err;
  Trace t;
  t.code = app::main_command(args, out, err);
  t.err = err.str();
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) t.lines.push_back(json::parse(line));
  }
  game::LevelSlection::LevelNo = 0;
  return t;
}

struct Visit {
  const char* name;
  std::vector<int> finished;  // levels stored as finished before the run
  std::string input;          // the input file
  std::string level_group;    // the level that must appear
  std::vector<std::string> locks_opened;
};

TEST(AppMenuToLevel, TheTapsOfTheMenuReachTheChosenLevelBehindTheLoadingBar) {
  test::TempDir dir;
  const std::string prefs = dir / "prefs.sqlite";
  const std::string first_level = dir.write("first.txt",
                                            "4.0 tap PlayButton\n5.0 tap mode_1\n5.5 tap slect\n6.5 tap Level1\n"
                                            "7.5 tap select\n");
  const Visit visits[] = {
      {"a fresh installation plays the first level", {}, first_level, "Levels/Level1", {}},
      {"four levels later the fifth is open",
       {0, 1, 2, 3},
       std::string(TRAILBOUND_TEST_CONTENT_DIR) + "/demo/menu_to_level.txt",
       "Levels/Level5",
       {"lock1", "lock2", "lock3", "lock4"}},
  };
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.name);
    for (const int i : v.finished) {
      ASSERT_EQ(run({"prefs", "set", "Level" + std::to_string(i), "1", "--prefs", prefs}).code, 0);
    }
    const Trace t = run({"run", "--until", "40", "--input", v.input, "--prefs", prefs, "--trace", "-"});
    ASSERT_EQ(t.code, 0) << t.err;

    EXPECT_EQ(t.of("scene", "name"), (std::vector<std::string>{"Splash", "MainMenu", "SampleScene"}));
    EXPECT_EQ(t.of("ad", "op"), (std::vector<std::string>{"banner_top_right", "banner_top_left", "interstitial",
                                                          "interstitial", "rect_show", "rect_hide"}));
    std::vector<std::string> hidden_locks;
    for (const json& l : t.lines) {
      if (l["scene"] == "MainMenu" && l["ev"] == "hide" && l["obj"].get<std::string>().rfind("lock", 0) == 0)
        hidden_locks.push_back(l["obj"]);
    }
    EXPECT_EQ(hidden_locks, v.locks_opened);

    // The bar fills, never going back, and is full before the level's scene is active.
    float bar = 0.0f;
    bool level_scene = false;
    bool group_shown = false;
    for (const json& l : t.lines) {
      if (l["ev"] == "slider") {
        EXPECT_FALSE(level_scene);
        EXPECT_GE(l["value"].get<float>(), bar);
        bar = l["value"].get<float>();
      }
      if (l["ev"] == "scene" && l["name"] == "SampleScene") {
        EXPECT_FLOAT_EQ(bar, 1.0f);
        level_scene = true;
      }
      if (level_scene && l["ev"] == "show" && l["path"] == v.level_group) group_shown = true;
    }
    EXPECT_TRUE(group_shown);
  }
}

}  // namespace menu_to_level_test
}  // namespace
