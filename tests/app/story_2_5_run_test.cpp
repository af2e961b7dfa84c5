// The second to fifth levels' story as the trailbound command plays it headless on
// the real content: each level's scene at its times in the journal, the fourth
// level's towing started by an input line. Frames at 60 fps, counted from the
// level start (the run's first frame).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/commands.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

// Plays four levels of the real content through app::main_command and checks what the journal
// records for chosen objects. Each case gives the command's arguments, the objects to watch and
// the exact course expected of them. The test runs the command in-process, reads the journal it
// wrote to the output stream line by line, turns the matching records into short strings and
// compares the two lists. Order counts, also among events of one frame.
struct RunCase {
  std::string name;
  // Counted from zero: 1 is the second level.
  int level;
  // Seconds, and they must outlast the last expected event. For the second level 24 s is 1440
  // frames, past the last event at 1398.
  std::string until;
  std::string input;  // an input script, or empty
  std::vector<std::string> objects;
  std::vector<std::string> course;  // "frame:ev:obj[=value]"
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes when a test fails.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

std::vector<RunCase> run_cases() {
  return {
      {"SecondLevelLoadsTheBox",
       1,
       "24",
       "",
       {"men3", "menbox", "jeepBox"},
       {"438:path:men3=on", "1038:hide:menbox", "1038:anim:men3:Box=1", "1038:show:jeepBox", "1398:show:menbox",
        "1398:anim:men3:Box=2"}},
      {"ThirdLevelTreesAndWoodcutter",
       2,
       "20",
       "",
       {"woodman", "tree1", "tree2", "tree3"},
       {"540:kinematic:tree1=false", "600:anim:woodman:tree=1", "750:kinematic:tree2=false", "810:anim:woodman:tree=1",
        "960:kinematic:tree3=false", "1020:anim:woodman:tree=1", "1158:anim:woodman:walk=1"}},
      {"FourthLevelTowing",
       3,
       "23",
       "12 call GamePlay.AttachJeep\n",
       {"stuckJeepTyre1", "mudEffect", "DriveControls", "fadder", "objects", "checkpoint", "chain", "cam4", "DriveCam",
        "AttachInst"},
       {"480:script:stuckJeepTyre1=off", "480:hide:mudEffect",
        // The call applies at the start of the frame at 12 s of scene time.
        "719:hide:DriveControls", "719:show:fadder", "779:show:objects", "779:hide:checkpoint", "779:show:chain",
        "779:show:cam4", "779:hide:DriveCam", "899:hide:fadder", "1019:show:fadder", "1079:follow_camera:DriveCam=14,3",
        "1079:hide:cam4", "1079:show:DriveCam", "1139:hide:fadder", "1139:show:AttachInst", "1139:show:DriveControls",
        "1319:hide:AttachInst"}},
      {"FifthLevelDriver",
       4,
       "25",
       "",
       {"Level5_driver", "man1st", "man2nd"},
       {"1080:anim:Level5_driver:walk=1", "1080:path:Level5_driver=on", "1380:path:Level5_driver=off",
        "1380:anim:Level5_driver:walk=0", "1440:path:Level5_driver=on", "1440:path_speed:Level5_driver=1",
        "1440:anim:Level5_driver:walk=2", "1440:hide:man1st", "1440:show:man2nd"}},
  };
}

struct AppStory25Run : ::testing::TestWithParam<RunCase> {};

TEST_P(AppStory25Run, TheJournalShowsTheSceneAtItsTimes) {
  const RunCase& c = GetParam();
  test::TempDir dir;
  // The trace goes to "-", the output stream, so out holds the journal and each of its lines must
  // parse as JSON.
  app::Args args = {
      "run", "--level", std::to_string(c.level), "--until", c.until, "--prefs", ":memory:", "--trace", "-"};
  if (!c.input.empty()) {
    args.push_back("--input");
    args.push_back(dir.write("story.txt", c.input));
  }
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(app::main_command(args, out, err), 0) << err.str();

  std::vector<std::string> course;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    const json l = json::parse(line);
    // Records without an object, or about objects the case doesn't list, are skipped. An object
    // missing from the list therefore goes unchecked without a failure.
    if (!l.contains("obj") || std::find(c.objects.begin(), c.objects.end(), l["obj"]) == c.objects.end()) continue;
    const std::string ev = l["ev"];
    // The journal's first frame is 1 and the course counts from 0, so a record of frame 439
    // becomes "438:path:men3=on".
    std::string what = std::to_string(l["frame"].get<int>() - 1) + ":" + ev + ":" + l["obj"].get<std::string>();
    if (ev == "anim") what += ":" + l["param"].get<std::string>() + "=" + std::to_string(l["value"].get<int>());
    if (ev == "path" || ev == "script") what += l["enabled"].get<bool>() ? "=on" : "=off";
    // dump() gives the JSON text, so a boolean reads "false" and a whole number "1".
    if (ev == "kinematic" || ev == "path_speed") what += "=" + l["value"].dump();
    if (ev == "follow_camera") what += "=" + l["distance"].dump() + "," + l["height"].dump();
    // Other kinds of event on a watched object are dropped here. A new kind in a course needs a
    // place in this list, and a suffix above if it carries a value.
    if (ev == "show" || ev == "hide" || ev == "anim" || ev == "path" || ev == "path_speed" || ev == "script" ||
        ev == "kinematic" || ev == "follow_camera") {
      course.push_back(what);
    }
  }
  // The whole lists must match, so an extra event fails the test just as a missing or late one
  // does.
  EXPECT_EQ(course, c.course);
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(SecondToFifthLevel, AppStory25Run, ::testing::ValuesIn(run_cases()),
                         [](const ::testing::TestParamInfo<RunCase>& p) { return p.param.name; });

}  // namespace
