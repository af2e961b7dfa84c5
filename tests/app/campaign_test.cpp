// The whole game played through the menus by `trailbound campaign`: every level
// finished and stored, the locks all open on the last visit of the menu, each
// level's finish and win panel in the journal where the report says, the story of
// every level in the order its sequences give, identical traces, and the lines for
// bad flags and for a campaign that cannot go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>

#include "app/commands.h"
#include "game/frontend/LevelSlection.h"
#include "game/levels.h"
#include "tests/support/temp_dir.h"

namespace {
namespace campaign_test {

using nlohmann::json;

constexpr double frame_slack = 1e-3;  // journal times are written to the millisecond

struct Result {
  int code = 0;
  std::string out, err;
};

Result command(const app::Args& args) {
  std::ostringstream out, err;
  Result r;
  r.code = app::main_command(args, out, err);
  r.out = out.str();
  r.err = err.str();
  game::LevelSlection::LevelNo = 0;
  return r;
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The report lines a campaign printed, parsed.
struct Reported {
  int level;
  std::string objective;
  double finish, win_panel;
  int checkpoints;
};

std::vector<Reported> reported(const std::string& out) {
  static const std::regex line(
      R"re(level (\d+) "([^"]*)": finish ([0-9.]+) s, (\d+) checkpoints?, win panel ([0-9.]+) s later, \d+ ad requests)re");
  std::vector<Reported> levels;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (std::regex_match(l, m, line))
      levels.push_back({std::stoi(m[1]), m[2], std::stod(m[3]), std::stod(m[5]), std::stoi(m[4])});
  }
  return levels;
}

// A journal cut where scenes load: one part per scene load, in order.
struct Visit {
  std::string scene;
  std::vector<json> lines;
  std::optional<double> first(std::string_view ev, std::string_view obj) const {
    for (const json& l : lines) {
      if (l["ev"] == ev && l.value("obj", "") == obj) return l["t"].get<double>();
    }
    return std::nullopt;
  }
  std::ptrdiff_t index_of(std::string_view ev, std::string_view obj) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i]["ev"] == ev && lines[i].value("obj", "") == obj) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  }
};

std::vector<Visit> visits(const std::string& trace) {
  std::vector<Visit> out;
  std::istringstream in(trace);
  for (std::string l; std::getline(in, l);) {
    json j = json::parse(l);
    if (j["ev"] == "scene") out.push_back({j["name"].get<std::string>(), {}});
    out.back().lines.push_back(std::move(j));
  }
  return out;
}

std::vector<const Visit*> of_scene(const std::vector<Visit>& all, std::string_view scene) {
  std::vector<const Visit*> out;
  for (const Visit& v : all) {
    if (v.scene == scene) out.push_back(&v);
  }
  return out;
}

// One campaign, played once for the tests of this file that read it.
struct AppCampaign : ::testing::Test {
  static void SetUpTestSuite() {
    dir = new test::TempDir;
    prefs = *dir / "prefs.sqlite";
    trace_path = *dir / "trace.jsonl";
    result = command({"campaign", "--prefs", prefs, "--trace", trace_path});
    trace = read_text(trace_path);
    parts = visits(trace);
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  static inline test::TempDir* dir = nullptr;
  static inline std::string prefs, trace_path, trace;
  static inline Result result;
  static inline std::vector<Visit> parts;
};

TEST_F(AppCampaign, FinishesAllTenLevelsThroughTheMenusAndStoresThem) {
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.err, "");

  // Splash, menu, five levels, menu, five levels, menu.
  std::vector<std::string> scenes;
  for (const Visit& v : parts) scenes.push_back(v.scene);
  std::vector<std::string> expected = {"Splash", "MainMenu"};
  for (int i = 0; i < 5; ++i) expected.push_back("SampleScene");
  expected.push_back("MainMenu");
  for (int i = 0; i < 5; ++i) expected.push_back("SampleScene");
  expected.push_back("MainMenu");
  EXPECT_EQ(scenes, expected);

  for (int i = game::first_level; i < game::level_count; ++i) {
    const Result got = command({"prefs", "get", "Level" + std::to_string(i), "--prefs", prefs});
    EXPECT_EQ(got.out, "1\n") << "Level" << i;
  }
  EXPECT_EQ(command({"prefs", "get", "Music", "--prefs", prefs}).out, "1\n");  // switched on in the settings

  // The menu taps of each visit, in order; the last visit taps nothing.
  const std::vector<const Visit*> menus = of_scene(parts, "MainMenu");
  ASSERT_EQ(menus.size(), 3u);
  const std::vector<std::vector<std::string>> menu_taps = {
      {"SettingButton", "MusicOn", "SettingBackButton", "PlayButton", "mode_1", "slect", "Level1", "select"},
      {"PlayButton", "mode_2", "slect", "Level6", "select2"},
      {}};
  for (std::size_t v = 0; v < menus.size(); ++v) {
    std::vector<std::string> taps;
    for (const json& l : menus[v]->lines) {
      if (l["ev"] != "tap") continue;
      EXPECT_EQ(l["result"], "ok") << l.dump();
      taps.push_back(l["obj"]);
    }
    EXPECT_EQ(taps, menu_taps[v]) << "menu visit " << v + 1;
  }
  // Every lock is lifted as the last visit starts.
  for (int i = 1; i < game::level_count; ++i) {
    EXPECT_TRUE(menus.back()->first("hide", "lock" + std::to_string(i))) << "lock" << i;
  }
}

TEST_F(AppCampaign, EachLevelsFinishAndWinPanelAreInTheJournalWhereItsLineSays) {
  ASSERT_EQ(result.code, 0) << result.err;
  const std::vector<Reported> lines = reported(result.out);
  const std::vector<const Visit*> levels = of_scene(parts, "SampleScene");
  ASSERT_EQ(lines.size(), std::size_t{game::level_count}) << result.out;
  ASSERT_EQ(levels.size(), std::size_t{game::level_count});
  for (int i = game::first_level; i < game::level_count; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const Reported& r = lines[static_cast<std::size_t>(i)];
    const Visit& v = *levels[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.level, i);
    std::string objective;
    for (const json& l : v.lines) {
      if (l["ev"] == "text" && l["obj"] == "changeTxt") objective = l["text"];
    }
    EXPECT_EQ(r.objective, objective);

    const auto finish = v.first("hide", "Finish1");
    const auto panel = v.first("show", "winPanel");
    ASSERT_TRUE(finish && panel);
    EXPECT_NEAR(r.finish, *finish, frame_slack);
    EXPECT_NEAR(r.finish + r.win_panel, *panel, frame_slack);
    EXPECT_LT(v.index_of("hide", "Finish1"), v.index_of("show", "winPanel"));
    // The flag is stored in the frame of the finish.
    bool stored = false;
    for (const json& l : v.lines) {
      if (l["ev"] == "pref" && l["key"] == "Level" + std::to_string(i)) {
        EXPECT_NEAR(l["t"].get<double>(), *finish, frame_slack);
        stored = true;
      }
    }
    EXPECT_TRUE(stored);
    // Left by next, or home where the mode ends.
    const char* leave = i == 4 || i == 9 ? "home" : "nextButton";
    EXPECT_TRUE(v.first("tap", leave));
  }
}

struct StoryEvent {
  const char* ev;
  const char* obj;
};

TEST_F(AppCampaign, EachLevelsStoryHappensInTheOrderOfItsSequences) {
  ASSERT_EQ(result.code, 0) << result.err;
  const std::vector<std::vector<StoryEvent>> stories = {
      // The passengers walk off in the opening, whose script sees the girl off after its
      // camera has given way; the closing shows them at home.
      {{"path", "Girl1"},
       {"hide", "openingCam1"},
       {"hide", "girl"},
       {"hide", "Finish1"},
       {"show", "animatedMen1"},
       {"show", "winPanel"}},
      // The boxes are loaded on the jeep before the drive.
      {{"hide", "menbox"}, {"show", "jeepBox"}, {"hide", "Cutscen2st"}, {"hide", "Finish1"}, {"show", "winPanel"}},
      // The woodcutter's trees fall one after another.
      {{"hide", "Cutscen3rd"},
       {"kinematic", "tree1"},
       {"kinematic", "tree2"},
       {"kinematic", "tree3"},
       {"hide", "Finish1"},
       {"show", "winPanel"}},
      // The 4x4 lesson, then the stuck jeep chained on behind the fade.
      {{"hide", "Cutscen4th"},
       {"hide", "TutorialStart1"},
       {"show", "mudpanel"},
       {"hide", "TutorialEnd1"},
       {"hide", "JeepAttach1"},
       {"show", "chain"},
       {"show", "AttachInst"},
       {"hide", "Finish1"},
       {"show", "winPanel"}},
      // The driver walks to the jeep and gets in.
      {{"hide", "Cutscen5th"},
       {"path", "Level5_driver"},
       {"show", "man2nd"},
       {"hide", "Finish1"},
       {"show", "winPanel"}},
      // The bus stuck in the mud, its passengers moved over to the jeep, and off at the end.
      {{"hide", "Cutscen6th"},
       {"engine", "bus"},
       {"hide", "pick1"},
       {"directed", "timeline6_2"},
       {"animator", "busdoor"},
       {"show", "backSit_6_jeep"},
       {"hide", "cam6_2"},
       {"show", "chekpoint6_2"},
       {"hide", "Finish1"},
       {"path", "dumper_last_1"},
       {"show", "winPanel"}},
      // The passengers walk to the station.
      {{"hide", "Cutscen7th"}, {"hide", "Finish1"}, {"path", "last7_1"}, {"show", "winPanel"}},
      // The plane falls; the doctors get in, the ambulances follow and stop, the doctors walk to the fire.
      {{"kinematic", "PlanChild4"},  // the plane breaks up in the opening
       {"hide", "Cutscen8th"},
       {"hide", "doctorPick1"},
       {"path", "doctor2"},
       {"waypoint", "ambulence1"},
       {"show", "Jeep_doctor"},
       {"show", "firedTree"},
       {"kinematic", "ambulence2"},
       {"path", "ambulanceDoctor2"},
       {"hide", "Finish1"},
       {"path", "doctor_last_1"},
       {"show", "winPanel"}},
      // The workers' closing scene plays after the finish.
      {{"hide", "Cutscen9th"}, {"hide", "Finish1"}, {"directed", "cutscene9_2"}, {"show", "winPanel"}},
      // The broken-down jeep, the mechanic fetched in a scene of its own, his walk at the end.
      {{"hide", "Cutscen10th"},
       {"ai", "jeep10"},
       {"hide", "mechanicPick1"},
       {"directed", "CutScene10_2"},
       {"show", "mechanicHolder"},
       {"hide", "Finish1"},
       {"path", "mechanic"},
       {"show", "winPanel"}},
  };
  const std::vector<const Visit*> levels = of_scene(parts, "SampleScene");
  ASSERT_EQ(levels.size(), stories.size());
  for (std::size_t i = 0; i < stories.size(); ++i) {
    std::ptrdiff_t last = -1;
    for (const StoryEvent& e : stories[i]) {
      const std::ptrdiff_t at = levels[i]->index_of(e.ev, e.obj);
      EXPECT_GT(at, last) << "level " << i << ": " << e.ev << " " << e.obj;
      if (at >= 0) last = at;
    }
  }
}

// --- Determinism and the temporary store ------------------------------------------

// Points the temporary folder at a test's own, for the length of a test.
struct TempFolderOf {
  explicit TempFolderOf(const std::string& path) {
    if (const char* old = std::getenv("TMPDIR")) before = old;
    std::filesystem::create_directories(path);
    setenv("TMPDIR", path.c_str(), 1);
  }
  ~TempFolderOf() {
    if (before) {
      setenv("TMPDIR", before->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }
  std::optional<std::string> before;
};

TEST_F(AppCampaign, TheSameCommandGivesTheSameTraceAndAFreshStoreLeavesNothingBehind) {
  ASSERT_EQ(result.code, 0) << result.err;
  const std::string temp = *dir / "tmp";
  const std::string again = *dir / "again.jsonl";
  Result second;
  {
    TempFolderOf t(temp);
    second = command({"campaign", "--trace", again});
  }
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_TRUE(read_text(again) == trace) << "the two traces differ";
  EXPECT_NE(second.out.find("fresh temporary store"), std::string::npos) << second.out;
  EXPECT_TRUE(std::filesystem::is_empty(temp));
  // The store given by --prefs was not touched by the second run.
  EXPECT_EQ(command({"prefs", "get", "Level9", "--prefs", prefs}).out, "1\n");
}

// --- Bad flags and a campaign that cannot go on --------------------------------------

TEST(AppCampaignCommand, ABadFlagGivesOneLineAndExitCode2) {
  test::TempDir dir;
  const struct {
    app::Args args;
    const char* says;
  } cases[] = {
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"--level", "3"}, "unknown argument '--level'"},
      {{"--prefs"}, "--prefs needs a value"},
      {{"--prefs", ""}, "--prefs must not be empty"},
      {{"--trace"}, "--trace needs a value"},
      {{"--trace", ""}, "--trace must not be empty"},
      {{"--trace="}, "--trace must not be empty"},
      {{"--realtime=no"}, "--realtime takes no value"},
      {{"--realtime", "--realtime"}, "--realtime given twice"},
      {{"--skip-cutscenes", "--skip-cutscenes"}, "--skip-cutscenes given twice"},
      {{"--trace", dir / "no/such/folder/trace.jsonl", "--prefs", ":memory:"}, "cannot write trace file"},
  };
  for (const auto& c : cases) {
    app::Args args = {"campaign"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = command(args);
    SCOPED_TRACE(r.err);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("trailbound campaign: ", 0), 0u);
    EXPECT_NE(r.err.find(c.says), std::string::npos);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  }
  const Result help = command({"campaign", "--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind("usage: trailbound campaign", 0), 0u);
  EXPECT_NE(command({"--help"}).out.find("campaign"), std::string::npos);
}

// The game's content copied where a test may break one button of it.
struct BrokenContent {
  BrokenContent() {
    std::filesystem::copy(TRAILBOUND_TEST_CONTENT_DIR, dir.path() + "/content",
                          std::filesystem::copy_options::recursive);
    if (const char* old = std::getenv("TRAILBOUND_CONTENT")) before = old;
    setenv("TRAILBOUND_CONTENT", (dir.path() + "/content").c_str(), 1);
  }
  ~BrokenContent() {
    if (before) {
      setenv("TRAILBOUND_CONTENT", before->c_str(), 1);
    } else {
      unsetenv("TRAILBOUND_CONTENT");
    }
  }
  // Authors the button on the object of that name disabled, in whichever scene
  // file (or file a scene includes) holds it.
  void disable(const std::string& object) {
    bool found = false;
    bool changed = false;  // in the file being read
    std::function<void(json&)> walk = [&](json& o) {
      if (!o.is_object()) return;
      if (o.value("name", "") == object && o.contains("components")) {
        for (json& c : o["components"]) {
          if (c.value("type", "") == "Button") {
            c["enabled"] = false;
            found = changed = true;
          }
        }
      }
      if (o.contains("children")) {
        for (json& k : o["children"]) walk(k);
      }
    };
    for (const auto& f : std::filesystem::recursive_directory_iterator(dir.path() + "/content/scenes")) {
      if (f.path().extension() != ".json") continue;
      json s = json::parse(read_text(f.path().string()));
      changed = false;
      if (s.contains("objects")) {
        for (json& o : s["objects"]) walk(o);
      }
      if (changed) std::ofstream(f.path(), std::ios::binary | std::ios::trunc) << s.dump();
    }
    ASSERT_TRUE(found) << object;
  }
  test::TempDir dir;
  std::optional<std::string> before;
};

TEST(AppCampaignCommand, AStuckCampaignNamesTheLevelAndWhatItWaitedForWithExitCode1) {
  const struct {
    const char* button;
    const char* says;
  } cases[] = {
      {"PlayButton",
       "trailbound campaign: level 0 not reached after 600.000 s of game time: the autopilot was waiting for the "
       "play button\n"},
      {"Level6",
       "trailbound campaign: level 5 not reached after 600.000 s of game time: the autopilot was waiting for the "
       "sixth level's button\n"},
      {"EngineButton",
       "trailbound campaign: level 0 not left after 600.000 s of game time: the autopilot was waiting for the "
       "engine to start\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    BrokenContent content;
    content.disable(c.button);
    const Result r = command({"campaign", "--prefs", ":memory:", "--skip-cutscenes"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, c.says);
  }
}

}  // namespace campaign_test
}  // namespace
