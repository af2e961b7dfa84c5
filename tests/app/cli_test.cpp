// The trailbound command as a player or developer uses it: exit codes, the one
// line a bad argument or file gives, and the stored preferences across processes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "tests/support/temp_dir.h"

namespace {

struct Result {
  int code;
  std::string out;
  std::string err;
};

Result run(const app::Args& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = app::main_command(args, out, err);
  return {code, out.str(), err.str()};
}

// The real executable, for what must hold across processes.
Result run_process(const std::string& args, const test::TempDir& dir) {
  const char* exe = std::getenv("TRAILBOUND_EXE");
  if (exe == nullptr) exe = TRAILBOUND_TEST_EXE;
  const std::string cmd = std::string(exe) + " " + args + " >" + (dir / "out") + " 2>" + (dir / "err");
  const int status = std::system(cmd.c_str());
  auto slurp = [](const std::string& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "out"), slurp(dir / "err")};
}

TEST(CommandLine, BadArgumentsGiveOneLineAndExitCode2) {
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
      {{"prefs"}, "trailbound prefs: needs list, get, set or reset\n"},
      {{"prefs", "get"}, "trailbound prefs: get needs KEY\n"},
      {{"prefs", "set", "Level3", "yes"}, "trailbound prefs: INT must be an integer from -2147483648 to 2147483647, not 'yes'\n"},
      {{"prefs", "set", "Level3", "2147483648"}, "trailbound prefs: INT must be an integer from -2147483648 to 2147483647, not '2147483648'\n"},
      {{"prefs", "drop"}, "trailbound prefs: unknown action 'drop'\n"},
      {{"launch"}, "trailbound: unknown command 'launch' (see trailbound --help)\n"},
  };
  for (const auto& [args, expected] : cases) {
    SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : ""));
    const Result r = run(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(r.out, "");
  }
}

TEST(CommandLine, HelpOnEveryCommand) {
  for (const app::Args& args : {app::Args{"--help"}, app::Args{"run", "--help"}, app::Args{"prefs", "--help"}}) {
    const Result r = run(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("usage: trailbound"), std::string::npos);
  }
}

TEST(CommandLine, ASceneWithAReferenceToNoObjectStopsBeforeAnythingRuns) {
  test::TempDir dir;
  dir.write("scenes.json", R"({"scenes": [{"name": "Splash", "file": "s.json"}]})");
  dir.write("audio/clips.json", R"({"clips": []})");
  const std::string file = dir.write("s.json", R"({"name": "menu", "components": [{"type": "Button",
      "onTap": [{"target": "menu/gone", "handler": "LevelSlection.Level", "arg": 1}]}]})");
  const Result r = run({"run", "--content", dir.path(), "--prefs", ":memory:", "--trace", "-"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, file + ": object 'menu' component Button field 'onTap[0].target': no object at path 'menu/gone'\n");
  EXPECT_EQ(r.out, "");  // not even the first scene event
}

TEST(CommandLine, ALevelButtonBoundOutsideTheTenLevelsStopsBeforeAnythingRuns) {
  test::TempDir dir;
  dir.write("scenes.json", R"({"scenes": [{"name": "MainMenu", "file": "m.json"}]})");
  dir.write("audio/clips.json", R"({"clips": []})");
  const std::string file = dir.write("m.json", R"({"objects": [
      {"name": "LevelSlection", "components": [{"type": "LevelSlection"}]},
      {"name": "Level11", "components": [{"type": "Button",
          "onTap": [{"target": "LevelSlection", "handler": "LevelSlection.Level", "arg": 10}]}]}]})");
  const Result r = run({"run", "--content", dir.path(), "--prefs", ":memory:", "--trace", "-"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, file + ": object 'Level11' component Button field 'onTap[0]': 'LevelSlection.Level' takes an "
                          "\"arg\" from 0 to 9, not 10\n");
  EXPECT_EQ(r.out, "");
}

TEST(CommandLine, RunsTheGameHeadlessAndTracesIt) {
  const Result r = run({"run", "--level", "3", "--until", "0.5", "--prefs", ":memory:", "--trace", "-"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind(R"({"frame":0,"t":0.000,"scene":"SampleScene","ev":"scene","name":"SampleScene","index":2})", 0),
            0u)
      << r.out;
}

TEST(CommandLine, AStoredValueIsSeenByTheNextProcess) {
  test::TempDir dir;
  const std::string prefs = "--prefs " + (dir / "p.sqlite");
  Result set = run_process("prefs set Level3 1 " + prefs, dir);
  ASSERT_EQ(set.code, 0) << set.err;
  Result get = run_process("prefs get Level3 " + prefs, dir);
  EXPECT_EQ(get.code, 0) << get.err;
  EXPECT_EQ(get.out, "1\n");
  Result absent = run_process("prefs get Music " + prefs, dir);
  EXPECT_EQ(absent.out, "0\n");
  Result list = run_process("prefs list " + prefs, dir);
  EXPECT_EQ(list.out, "Level3 1\n");
}

}  // namespace
