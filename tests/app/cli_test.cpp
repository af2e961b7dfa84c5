// The trailbound command as a player or developer uses it: exit codes, the one
// line a bad argument or file gives, and the stored preferences across processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "app/commands.h"
#include "tests/support/command_run.h"
#include "tests/support/env_override.h"
#include "tests/support/temp_dir.h"

namespace {

using Result = test::CommandResult;
using test::run_process;

Result run(const app::Args& args) { return test::run_command(args); }

// A scene list with the three scenes the game needs: the splash scene (the first)
// from splash_file, the other two small stand-ins unless given.
std::string game_scene_list(const test::TempDir& dir, const std::string& splash_file,
                            const std::string& menu_file = "stand-in.json") {
  // The smallest scene file these tests use: a name and nothing else. It fills the places in the
  // list that a test does not care about.
  dir.write("stand-in.json", R"({"name": "stand-in"})");
  // The order matters: Splash has to come first, and SampleScene ends up at index 2. The file
  // names are pasted into the JSON unescaped, so they must not contain quotes or backslashes.
  return dir.write("scenes.json", R"({"scenes": [{"name": "Splash", "file": ")" + splash_file +
                                      R"("}, {"name": "MainMenu", "file": ")" + menu_file +
                                      R"("}, {"name": "SampleScene", "file": "stand-in.json"}]})");
}

// Each row is a whole command line and the exact text it must print. The number rows try values
// just past a range (fps 0 and 1001), trailing characters (3x, 10Hz), values that are no finite
// number (nan, inf), and 1e400, which is too large for a double. For INT, 2147483648 is one more
// than the largest 32-bit signed integer.
TEST(AppCli, BadArgumentsGiveOneLineAndExitCode2) {
  // An empty argument list stands for calling trailbound with no command. In the row with a
  // newline and an escape character, the doubled backslashes in the expected text mean that the
  // message shows the characters \n and \x1b, not the control characters themselves.
  const std::pair<app::Args, const char*> cases[] = {
      {{"run", "--level", "12"}, "trailbound run: --level must be an integer from 0 to 9, not '12'\n"},
      {{"run", "--level", "-1"}, "trailbound run: --level must be an integer from 0 to 9, not '-1'\n"},
      {{"run", "--level"}, "trailbound run: --level needs a value\n"},
      {{"run", "--fps", "0"}, "trailbound run: --fps must be an integer from 1 to 1000, not '0'\n"},
      {{"run", "--until", "soon"}, "trailbound run: --until must be a number from 0 to 10000000, not 'soon'\n"},
      {{"run", "--until", "1", "--until", "2"}, "trailbound run: --until given twice\n"},
      {{"run", "--level", "1", "--scene", "MainMenu"}, "trailbound run: --scene and --level cannot be combined\n"},
      {{"run", "--fast"}, "trailbound run: unknown argument '--fast' (see trailbound run --help)\n"},
      {{"run", "--scene", "Nowhere", "--prefs", ":memory:"}, "trailbound run: no scene called 'Nowhere'\n"},
      {{"run", "--input", "/nonexistent/in.txt"}, "trailbound run: cannot read input file '/nonexistent/in.txt'\n"},
      {{"run", "--input", "/"}, "trailbound run: cannot read input file '/': not a plain file\n"},
      {{"prefs"}, "trailbound prefs: needs list, get, set or reset\n"},
      {{"prefs", "get"}, "trailbound prefs: get needs KEY\n"},
      {{"prefs", "set", "Level3", "yes"},
       "trailbound prefs: INT must be an integer from -2147483648 to 2147483647, not 'yes'\n"},
      {{"prefs", "set", "Level3", "2147483648"},
       "trailbound prefs: INT must be an integer from -2147483648 to 2147483647, not '2147483648'\n"},
      {{"prefs", "drop"}, "trailbound prefs: unknown action 'drop'\n"},
      {{"launch"}, "trailbound: unknown command 'launch' (see trailbound --help)\n"},
      {{}, "trailbound: needs a command (see trailbound --help)\n"},
      {{"run", "--scene"}, "trailbound run: --scene needs a value\n"},
      {{"run", "--level", "3x"}, "trailbound run: --level must be an integer from 0 to 9, not '3x'\n"},
      {{"run", "--fps", "1001"}, "trailbound run: --fps must be an integer from 1 to 1000, not '1001'\n"},
      {{"run", "--fps", "sixty"}, "trailbound run: --fps must be an integer from 1 to 1000, not 'sixty'\n"},
      {{"run", "--until", "-1"}, "trailbound run: --until must be a number from 0 to 10000000, not '-1'\n"},
      {{"run", "--until", "nan"}, "trailbound run: --until must be a number from 0 to 10000000, not 'nan'\n"},
      {{"run", "--until", "1e400"}, "trailbound run: --until must be a number from 0 to 10000000, not '1e400'\n"},
      {{"run", "--memory-mb", "-5"}, "trailbound run: --memory-mb must be an integer from 0 to 1073741824, not '-5'\n"},
      {{"run", "--input"}, "trailbound run: --input needs a value\n"},
      {{"run", "--trace"}, "trailbound run: --trace needs a value\n"},
      {{"run", "--prefs"}, "trailbound run: --prefs needs a value\n"},
      {{"run", "--content"}, "trailbound run: --content needs a value\n"},
      {{"run", "level3"}, "trailbound run: unknown argument 'level3' (see trailbound run --help)\n"},
      // What an argument quotes back stays one printable line.
      {{"run", "--fast\n\x1b[2J"},
       "trailbound run: unknown argument '--fast\\n\\x1b[2J' (see trailbound run --help)\n"},
      {{"run", "--trace", "/nonexistent/dir/t.jsonl", "--prefs", ":memory:"},
       "trailbound run: cannot write trace file '/nonexistent/dir/t.jsonl'\n"},
      {{"run", "--content", "/nonexistent"}, "/nonexistent/scenes.json: cannot read the scene list\n"},
      {{"run", "--record", "/nonexistent/dir/r.replay", "--prefs", ":memory:"},
       "trailbound run: cannot write replay file '/nonexistent/dir/r.replay'\n"},
      {{"run", "--record", ""}, "trailbound run: --record must not be empty\n"},
      {{"replay"}, "trailbound replay: needs a replay FILE\n"},
      {{"replay", "a.replay", "b.replay"}, "trailbound replay: takes one replay file\n"},
      {{"replay", "a.replay", "--fast"}, "trailbound replay: unknown flag '--fast' (see trailbound replay --help)\n"},
      {{"replay", "a.replay", "--trace"}, "trailbound replay: --trace needs a value\n"},
      {{"run", "--trace", "-", "--trace-poses", "0"},
       "trailbound run: --trace-poses must be a number from 0.01 to 1000, not '0'\n"},
      {{"run", "--trace", "-", "--trace-poses", "-5"},
       "trailbound run: --trace-poses must be a number from 0.01 to 1000, not '-5'\n"},
      {{"run", "--trace", "-", "--trace-poses", "nan"},
       "trailbound run: --trace-poses must be a number from 0.01 to 1000, not 'nan'\n"},
      {{"run", "--trace", "-", "--trace-poses", "10Hz"},
       "trailbound run: --trace-poses must be a number from 0.01 to 1000, not '10Hz'\n"},
      {{"run", "--trace-poses"}, "trailbound run: --trace-poses needs a value\n"},
      {{"run", "--trace-poses", "10"}, "trailbound run: --trace-poses needs --trace\n"},
      {{"campaign", "--trace", "-", "--trace-poses", "1e9"},
       "trailbound campaign: --trace-poses must be a number from 0.01 to 1000, not '1e9'\n"},
      {{"campaign", "--trace-poses", "10"}, "trailbound campaign: --trace-poses needs --trace\n"},
      {{"replay", "a.replay", "--trace", "-", "--trace-poses", "inf"},
       "trailbound replay: --trace-poses must be a number from 0.01 to 1000, not 'inf'\n"},
      {{"replay", "a.replay", "--trace-poses", "10"}, "trailbound replay: --trace-poses needs --trace\n"},
      {{"prefs", "--force"}, "trailbound prefs: unknown flag '--force' (see trailbound prefs --help)\n"},
      {{"prefs", "set", "Level3"}, "trailbound prefs: set needs KEY INT\n"},
      {{"prefs", "set", "Level3", "1.5"},
       "trailbound prefs: INT must be an integer from -2147483648 to 2147483647, not '1.5'\n"},
      {{"prefs", "get", "Level3", "Music"}, "trailbound prefs: get needs KEY\n"},
      {{"prefs", "get", ""}, "trailbound prefs: KEY must not be empty\n"},
      {{"prefs", "list", "all"}, "trailbound prefs: list takes no more arguments\n"},
      {{"prefs", "reset", "Level3"}, "trailbound prefs: reset takes no more arguments\n"},
      {{"prefs", "list", "--prefs"}, "trailbound prefs: --prefs needs a value\n"},
      {{"prefs", "list", "--prefs", "a", "--prefs", "b"}, "trailbound prefs: --prefs given twice\n"},
      // An empty value (an unset variable in a script) never stands for a default.
      {{"run", "--prefs", ""}, "trailbound run: --prefs must not be empty\n"},
      {{"run", "--trace", ""}, "trailbound run: --trace must not be empty\n"},
      {{"run", "--input", ""}, "trailbound run: --input must not be empty\n"},
      {{"run", "--content", ""}, "trailbound run: --content must not be empty\n"},
      {{"run", "--scene", ""}, "trailbound run: --scene must not be empty\n"},
      {{"run", "--prefs="}, "trailbound run: --prefs must not be empty\n"},
      {{"prefs", "reset", "--prefs", ""}, "trailbound prefs: --prefs must not be empty\n"},
      {{"bench", "--content", ""}, "trailbound bench: --content must not be empty\n"},
      // Joined with '=', a value is checked as it is after a space.
      {{"run", "--level=12"}, "trailbound run: --level must be an integer from 0 to 9, not '12'\n"},
      {{"run", "--until=1", "--until", "2"}, "trailbound run: --until given twice\n"},
      {{"run", "--level", "1", "--autopilot=yes"}, "trailbound run: --autopilot takes no value\n"},
      {{"run", "--fast=1"}, "trailbound run: unknown argument '--fast' (see trailbound run --help)\n"},
      {{"prefs", "list", "--prefs=a", "--prefs=b"}, "trailbound prefs: --prefs given twice\n"},
      {{"run", "--input", "/dev/zero"}, "trailbound run: cannot read input file '/dev/zero': not a plain file\n"},
  };
  for (const auto& [args, expected] : cases) {
    // Joins the arguments so that a failure names the command line it came from, since the rows
    // have no names.
    std::string line;
    for (const std::string& a : args) line += a + " ";
    SCOPED_TRACE(line);
    const Result r = run(args);
    EXPECT_EQ(r.code, 2);
    // Compares the whole text, so a second line, a missing newline or a usage dump would fail the
    // row.
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(r.out, "");
  }
}

// Help that was asked for is a success and goes to standard output, unlike the hints to --help in
// the error lines, which go to standard error with code 2.
TEST(AppCli, HelpOnEveryCommand) {
  for (const app::Args& args :
       {app::Args{"--help"}, app::Args{"run", "--help"}, app::Args{"prefs", "--help"}, app::Args{"replay", "--help"}}) {
    const Result r = run(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("usage: trailbound"), std::string::npos);
  }
}

// The button aims at menu/gone, but the menu object has no children. That could pass unseen until
// someone taps the button, so the test demands that it is found while loading, with the file,
// object, component and field named.
TEST(AppCli, ASceneWithAReferenceToNoObjectStopsBeforeAnythingRuns) {
  test::TempDir dir;
  game_scene_list(dir, "s.json");
  // A content folder needs a clips file, and its absence is an error of its own. An empty list
  // gets past that check so that the scene's fault is the one reported.
  dir.write("audio/clips.json", R"({"clips": []})");
  const std::string file = dir.write("s.json", R"({"name": "menu", "components": [{"type": "Button",
      "onTap": [{"target": "menu/gone", "handler": "LevelSlection.Level", "arg": 1}]}]})");
  const Result r = run({"run", "--content", dir.path(), "--prefs", ":memory:", "--trace", "-"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, file + ": object 'menu' component Button field 'onTap[0].target': no object at path 'menu/gone'\n");
  EXPECT_EQ(r.out, "");  // not even the first scene event
}

// The fault sits in the main menu's file while the splash scene is sound. Scenes further down the
// list must therefore be checked before the first one starts, not when the player gets to them.
TEST(AppCli, ALevelButtonBoundOutsideTheTenLevelsStopsBeforeAnythingRuns) {
  test::TempDir dir;
  game_scene_list(dir, "stand-in.json", "m.json");
  dir.write("audio/clips.json", R"({"clips": []})");
  // The target and the handler both resolve, so the number is all that is wrong: arg counts from
  // 0, which makes 10 the first value past the ten levels.
  const std::string file = dir.write("m.json", R"({"objects": [
      {"name": "LevelSlection", "components": [{"type": "LevelSlection"}]},
      {"name": "Level11", "components": [{"type": "Button",
          "onTap": [{"target": "LevelSlection", "handler": "LevelSlection.Level", "arg": 10}]}]}]})");
  const Result r = run({"run", "--content", dir.path(), "--prefs", ":memory:", "--trace", "-"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, file +
                       ": object 'Level11' component Button field 'onTap[0]': 'LevelSlection.Level' takes an "
                       "\"arg\" from 0 to 9, not 10\n");
  EXPECT_EQ(r.out, "");
}

// A content folder whose splash scene has the given scene file text.
struct Content {
  // The folder is a member, so it is ready before this body runs although it is declared below.
  // The finished folder is sound content that a test can then spoil in one place.
  explicit Content(const std::string& scene) {
    game_scene_list(dir, "s.json");
    dir.write("audio/clips.json", R"({"clips": []})");
    if (!scene.empty()) dir.write("s.json", scene);
  }
  test::TempDir dir;
};

// Each case starts from a sound content folder, breaks one thing in it and runs the game on it.
// The run must stop with one line that begins with the path of the file at fault.
TEST(AppCli, BadContentStopsTheRunWithOneLineNamingFileAndPlace) {
  struct Case {
    const char* name;
    std::function<void(const test::TempDir&)> spoil;
    std::string expected;  // after the content folder's path
  };
  // Left open right after the field's colon. A case adds the number and the closing brackets:
  // "10}]}" ends the component, the list and the object.
  const std::string scene_with_level =
      R"({"name": "GameManager", "components": [{"type": "GamePlay", "isTesting": true, "levelNumber": )";
  // Positions in the JSON messages count lines and columns from 1. In the scene list, the second
  // line has its first comma at column 20 and the stray one at 21, hence 2:21. In the scene file,
  // the blank line counts too, so the stray brace stands at 3:14.
  const Case cases[] = {
      {"no scene list", [](const test::TempDir& d) { std::filesystem::remove(d / "scenes.json"); },
       "/scenes.json: cannot read the scene list"},
      {"malformed scene list",
       [](const test::TempDir& d) { d.write("scenes.json", "{\"scenes\": [\n  {\"name\": \"Splash\",, }]}"); },
       "/scenes.json:2:21: malformed JSON: syntax error while parsing object key - unexpected ','; expected string "
       "literal"},
      {"missing scene file", [](const test::TempDir& d) { std::filesystem::remove(d / "s.json"); },
       "/s.json: cannot read scene file '"},
      {"scene file that is a folder",
       [](const test::TempDir& d) {
         // The file has to go first, because a folder cannot be made where a file of that name
         // exists. Trying to read the folder must then give the same message as a missing file.
         std::filesystem::remove(d / "s.json");
         std::filesystem::create_directory(d / "s.json");
       },
       "/s.json: cannot read scene file '"},
      {"malformed scene file",
       [](const test::TempDir& d) { d.write("s.json", "{\"name\": \"a\",\n\n   \"shown\": [}"); },
       "/s.json:3:14: malformed JSON: syntax error while parsing value - unexpected '}'; expected '[', '{', or a "
       "literal"},
      {"no clips file", [](const test::TempDir& d) { std::filesystem::remove(d / "audio/clips.json"); },
       "/audio/clips.json: cannot read the clips file"},
      {"level number above 9", [&](const test::TempDir& d) { d.write("s.json", scene_with_level + "10}]}"); },
       "/s.json: object 'GameManager' component GamePlay field 'levelNumber': must be from 0 to 9, not 10"},
      {"level number below 0", [&](const test::TempDir& d) { d.write("s.json", scene_with_level + "-1}]}"); },
       "/s.json: object 'GameManager' component GamePlay field 'levelNumber': must be from 0 to 9, not -1"},
      {"terrain cell size of 0",
       [](const test::TempDir& d) {
         // The route names a child that really exists and has a Route component, so the cell size
         // of 0 is the one thing left to complain about.
         d.write("s.json",
                 R"({"name": "Level1", "components": [{"type": "Terrain", "cellSize": 0, "route": "Level1/Route"}],
             "children": [{"name": "Route", "components": [{"type": "Route"}]}]})");
       },
       "/s.json: object 'Level1' component Terrain field 'cellSize': must be more than 0 and at most 64, not 0"},
      {"fence breaking at an impulse of 0",
       [](const test::TempDir& d) {
         // Zero is the excluded end of the range: the limit is more than 0, not 0 or more.
         d.write("s.json", R"({"name": "fence1", "components": [{"type": "PhysicsBody", "breakImpulse": 0}]})");
       },
       "/s.json: object 'fence1' component PhysicsBody field 'breakImpulse': must be more than 0 and at most "
       "100000, not 0"},
      {"fence breaking at a negative impulse",
       [](const test::TempDir& d) {
         d.write("s.json", R"({"name": "fence1", "components": [{"type": "PhysicsBody", "breakImpulse": -5}]})");
       },
       "/s.json: object 'fence1' component PhysicsBody field 'breakImpulse': must be more than 0 and at most "
       "100000, not -5"},
      {"hits felt by a number",
       [](const test::TempDir& d) {
         // The number 1 must not be taken for true; the field accepts a JSON boolean alone.
         d.write("s.json", R"({"name": "jeep", "components": [{"type": "PhysicsBody", "feelsHits": 1}]})");
       },
       "/s.json: object 'jeep' component PhysicsBody field 'feelsHits': expected true or false"},
      {"towing chain of no length",
       [](const test::TempDir& d) {
         d.write("s.json", R"({"name": "chain", "components": [{"type": "Joint", "length": 0}]})");
       },
       "/s.json: object 'chain' component Joint field 'length': must be more than 0 and at most 1000, not 0"},
      {"towing chain of a negative length",
       [](const test::TempDir& d) {
         // The message must repeat the number with its fraction, -7.5, and not a rounded one.
         d.write("s.json", R"({"name": "chain", "components": [{"type": "Joint", "length": -7.5}]})");
       },
       "/s.json: object 'chain' component Joint field 'length': must be more than 0 and at most 1000, not -7.5"},
      {"fence breaking at an impulse past any float",
       [](const test::TempDir& d) {
         // A double can hold 1e39, but the largest float is about 3.4e38, so a plain conversion
         // would not keep the value. The expected text ends after the field's name and leaves the
         // wording of the reason open.
         d.write("s.json", R"({"name": "fence1", "components": [{"type": "PhysicsBody", "breakImpulse": 1e39}]})");
       },
       "/s.json: object 'fence1' component PhysicsBody field 'breakImpulse': "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that one case's damage cannot cause the next one's message.
    Content content(R"({"name": "menu"})");
    c.spoil(content.dir);
    const Result r = run({"run", "--content", content.dir.path(), "--prefs", ":memory:", "--trace", "-"});
    EXPECT_EQ(r.code, 2);
    // A prefix test, as the search may match at position 0 alone. Some expected texts are
    // therefore just the start of the line, such as the one that ends at an opening quote.
    EXPECT_EQ(r.err.rfind(content.dir.path() + c.expected, 0), 0u) << r.err;
    // With the prefix checked above, a single newline shows that the fault is reported once and
    // that no second message follows from it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// Here the scene files are sound and the list itself is at fault: scenes missing, in the wrong
// order or named twice, names that are not names, and files that lead out of the content folder.
TEST(AppCli, ASceneListWithoutTheGamesScenesOrLeadingOutsideStopsTheRun) {
  struct Case {
    const char* name;
    std::string list;
    std::string expected;  // after the content folder's path
  };
  // All three entries share one scene file, so cases can combine them freely without a missing
  // file getting in the way.
  const std::string menu = R"({"name": "MainMenu", "file": "s.json"})";
  const std::string level = R"({"name": "SampleScene", "file": "s.json"})";
  const std::string splash = R"({"name": "Splash", "file": "s.json"})";
  // Wraps the entries into a complete list. The caller puts the commas between them, and an empty
  // string gives a valid list with no scenes.
  auto list = [](const std::string& entries) { return R"({"scenes": [)" + entries + "]}"; };
  const Case cases[] = {
      {"no scenes", list(""), "/scenes.json: lists no scenes"},
      {"the splash scene only", list(splash), "/scenes.json: the scene list has no scene \"MainMenu\""},
      {"no gameplay scene", list(splash + "," + menu), "/scenes.json: the scene list has no scene \"SampleScene\""},
      {"no splash scene", list(menu + "," + level),
       "/scenes.json: the first scene is the splash scene, not \"MainMenu\""},
      {"a file above the folder", list(R"({"name": "Splash", "file": "../outside.json"},)" + menu + "," + level),
       "/scenes.json: scene 0 'Splash': the file '../outside.json' lies outside the content folder"},
      {"a file far above", list(R"({"name": "Splash", "file": "../../x"},)" + menu + "," + level),
       "/scenes.json: scene 0 'Splash': the file '../../x' lies outside the content folder"},
      {"a link out of the folder", list(R"({"name": "Splash", "file": "link.json"},)" + menu + "," + level),
       "/scenes.json: scene 0 'Splash': the file 'link.json' lies outside the content folder"},
      {"an absolute file", list(R"({"name": "Splash", "file": "/etc/passwd"},)" + menu + "," + level),
       "/scenes.json: scene 0 'Splash': the file '/etc/passwd' is not a relative path"},
      {"a NUL in a name", list(R"({"name": "Main\u0000Menu", "file": "s.json"},)" + splash + "," + menu + "," + level),
       "/scenes.json: scene 0: the name 'Main\\x00Menu' is not a name"},
      {"a NUL in a file", list(R"({"name": "Splash", "file": "s.json\u0000.txt"},)" + menu + "," + level),
       "/scenes.json: scene 0 'Splash': the file 's.json\\x00.txt' is not a relative path"},
      {"a name twice", list(splash + "," + menu + "," + menu + "," + level),
       "/scenes.json: scene 2: the name 'MainMenu' is listed twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The content folder inside another, with a scene file beside it.
    test::TempDir outer;
    // The file above the content folder really exists and is a valid scene. The refusal must come
    // from where it lies, not from a failure to read it.
    const std::string outside = outer.write("outside.json", R"({"name": "outside"})");
    outer.write("content/s.json", R"({"name": "menu"})");
    outer.write("content/audio/clips.json", R"({"clips": []})");
    outer.write("content/scenes.json", c.list);
    const std::string folder = outer / "content";
    // The link's name looks harmless and has no .. in it. Comparing path text would let it
    // through, so the check has to follow the link to where it leads. The link is there in all
    // cases, but one list alone names it.
    std::filesystem::create_symlink(outside, folder + "/link.json");
    const Result r = run({"run", "--content", folder, "--prefs", ":memory:", "--trace", "-"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, folder + c.expected + "\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST(AppCli, ABadInputLineStopsTheRunNamingFileAndLine) {
  test::TempDir dir;
  const std::string input = dir.write("in.txt", "0.5 call GamePlay.EngineSatrtButton\n1 drive 2 0 0\n");
  const Result r = run({"run", "--level", "0", "--prefs", ":memory:", "--input", input, "--trace", "-"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, input + ":2: throttle must be a number from -1 to 1\n");
  EXPECT_EQ(r.out, "");
}

// The folder of the store is a plain file: nothing can be kept, but the game runs on.
TEST(AppCli, AnUnwritablePrefsFolderWarnsOnceAndTheRunKeepsItsValuesInMemory) {
  test::TempDir dir;
  dir.write("plain", "a file, not a folder");
  // A path below a plain file cannot be created by any user. A folder with its write permission
  // taken away would not do, since root may write there all the same.
  const std::string prefs = dir / "plain/prefs.sqlite";
  // Three presses of the same toggle, all well before the run ends at 0.5 s, so each one has to
  // read what the last one stored.
  const std::string input =
      dir.write("in.txt", "0.1 call GamePlay.DriveCTRL\n0.2 call GamePlay.DriveCTRL\n0.3 call GamePlay.DriveCTRL\n");
  const Result r = run({"run", "--level", "1", "--until", "0.5", "--prefs", prefs, "--input", input, "--trace", "-"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The reason in brackets comes after this prefix and is left open. The count on the next line
  // makes sure that the later writes do not repeat the warning.
  EXPECT_EQ(r.err.rfind("warning: prefs: cannot keep preferences in " + prefs + " (", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // Each toggle read the one before it back from memory.
  std::vector<std::string> writes;
  // Picks the preference events out of the trace and cuts each line from its key onwards. Frame
  // and time are dropped, so the comparison holds just what was written and in which order.
  std::istringstream trace(r.out);
  for (std::string line; std::getline(trace, line);) {
    if (line.find(R"("ev":"pref")") != std::string::npos) writes.push_back(line.substr(line.find(R"("key")")));
  }
  // An absent value reads as 0, so the toggles write 1, 0 and 1. If the values were lost between
  // presses, each toggle would start from 0 and write 1 three times.
  EXPECT_EQ(writes, (std::vector<std::string>{R"("key":"Controls","value":1})", R"("key":"Controls","value":0})",
                                              R"("key":"Controls","value":1})"}));
  // The file that stands in the folder's place must not be replaced or emptied by the attempt to
  // make a store there.
  std::ifstream plain(dir / "plain");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(plain), {}), "a file, not a folder");

  // The prefs command cannot keep a value there either, and says so by its exit code.
  const Result set = run({"prefs", "set", "Level3", "1", "--prefs", prefs});
  // The same warning leads to different exit codes: a run can go on with its values in memory and
  // gives 0, but a set whose value is gone when the process ends has not done its work and gives
  // 1.
  EXPECT_EQ(set.code, 1);
  EXPECT_EQ(set.err.rfind("warning: prefs: cannot keep preferences in " + prefs, 0), 0u) << set.err;
  EXPECT_EQ(run({"prefs", "reset", "--prefs", prefs}).code, 1);
}

TEST(AppCli, WithoutAFolderForThePrefsTheWarningSaysSoAndSetFails) {
  // The warning names both variables as possible places for the store, so both must be taken away
  // to get here. The override is local to this test.
  test::EnvOverride env;
  env.set("XDG_DATA_HOME", nullptr);
  env.set("HOME", nullptr);
  const std::string warning =
      "warning: prefs: neither $XDG_DATA_HOME nor $HOME names a folder for the preferences; this run keeps them in "
      "memory only\n";
  const Result set = run({"prefs", "set", "Level3", "1"});
  EXPECT_EQ(set.code, 1);
  EXPECT_EQ(set.err, warning);
  // A run needs no lasting store, so it succeeds. The whole of standard error is compared, which
  // also shows that the warning comes once.
  const Result played = run({"run", "--level", "0", "--until", "0.1"});
  EXPECT_EQ(played.code, 0);
  EXPECT_EQ(played.err, warning);
}

TEST(AppCli, ACorruptPrefsFileIsMovedAsideNamedAndTheGameStartsAfresh) {
  test::TempDir dir;
  const std::string prefs = dir.write("p.sqlite", "progress of a crashed phone");
  // Playing is allowed to replace a damaged store, while prefs list refuses one and leaves it in
  // place. Here the run must succeed, and the old bytes must survive under another name.
  const Result r = run({"run", "--level", "2", "--until", "0.2", "--prefs", prefs});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.rfind("warning: prefs: " + prefs + " was not a readable store (", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // The copy's name is known from the warning alone, so it is cut out of the text. "moved it to "
  // is 12 characters long: the name starts at + 12 and ends where " and started" begins.
  const std::size_t at = r.err.find("moved it to ");
  // Must stop the test here: without the phrase the position would be npos, and the cut below
  // would work on nonsense.
  ASSERT_NE(at, std::string::npos) << r.err;
  const std::string copy = r.err.substr(at + 12, r.err.find(" and started") - at - 12);
  std::ifstream kept(copy);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "progress of a crashed phone");
  // The new store has to open without another warning and must be empty, so nothing of the damaged
  // file was carried over.
  const Result list = run({"prefs", "list", "--prefs", prefs});
  EXPECT_EQ(list.code, 0);
  EXPECT_EQ(list.err, "");
  EXPECT_EQ(list.out, "");
}

// The first line of the trace has to be the gameplay scene at frame 0. With --level the run goes
// straight there, without passing the splash scene or the menu; index 2 is its place in the scene
// list, counted from 0.
TEST(AppCli, RunsTheGameHeadlessAndTracesIt) {
  const Result r = run({"run", "--level", "3", "--until", "0.5", "--prefs", ":memory:", "--trace", "-"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(
      r.out.rfind(R"({"frame":0,"t":0.000,"scene":"SampleScene","ev":"scene","name":"SampleScene","index":2})", 0), 0u)
      << r.out;
}

TEST(AppCli, AStoredValueIsSeenByTheNextProcess) {
  test::TempDir dir;
  // These commands are passed as one string and not as a list of arguments, so the flag and the
  // path are joined with a space here and added to the end of each line.
  const std::string prefs = "--prefs " + (dir / "p.sqlite");
  // Each call starts a process of its own, so the value can reach the next one through the file
  // alone, not through anything kept in memory.
  Result set = run_process("prefs set Level3 1 " + prefs, dir);
  ASSERT_EQ(set.code, 0) << set.err;
  Result get = run_process("prefs get Level3 " + prefs, dir);
  EXPECT_EQ(get.code, 0) << get.err;
  EXPECT_EQ(get.out, "1\n");
  // A key that was never set reads as 0 and is no error to ask for.
  Result absent = run_process("prefs get Music " + prefs, dir);
  EXPECT_EQ(absent.out, "0\n");
  // Listed last on purpose of the get before it: Music must not appear, which shows that asking
  // for a key does not store it.
  Result list = run_process("prefs list " + prefs, dir);
  EXPECT_EQ(list.out, "Level3 1\n");
}

}  // namespace
