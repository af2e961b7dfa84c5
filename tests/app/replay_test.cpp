// Replays on the command line: a run recorded by the headless game plays back to the
// same frames, a replay of other content or another build is refused, and a damaged,
// cut or foreign file gives one line and exit 2, never a crash nor a store touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/replay_file.h"
#include "tests/support/command_run.h"
#include "tests/support/env_override.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test::run_command;

// The game's journal lines: not the run's records (a replay keeps none), nor the
// handler calls, which are journaled as made and so only once the same.
std::vector<std::string> game_lines(const std::string& trace) {
  std::istringstream in(trace);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    // The first pattern has no closing quote, so it matches any string that starts with BestTime,
    // whatever follows; the second matches only an object named exactly winText. Both are plain
    // text searches, so winText is found only while the journal puts no space after the colon.
    const bool record =
        line.find("\"BestTime") != std::string::npos || line.find("\"obj\":\"winText\"") != std::string::npos;
    if (!record && line.find("\"ev\":\"call\"") == std::string::npos) out.push_back(line);
  }
  return out;
}

// The ASSERT stops at the first differing line and leaves only this helper, so the caller goes on
// with its next case.
void expect_same_lines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    ASSERT_EQ(got[i], want[i]) << "line " << i + 1 << " of the game's journal";
  }
  // The loop covers only the shared length, so this catches a journal that is a prefix of the
  // other: with 3 lines against 5, all three may match and the sizes still differ.
  EXPECT_EQ(got.size(), want.size());
}

TEST(Replay, ARunRecordedHeadlessPlaysBackToTheSameFrames) {
  const struct {
    const char* name;
    app::Args run;
  } cases[] = {
      {"the autopilot on the first level", {"run", "--level", "0", "--autopilot", "--skip-cutscenes"}},
      {"an input script from the splash screen, into the menu",
       {"run", "--until", "12", "--input", TRAILBOUND_TEST_CONTENT_DIR "/demo/menu_to_level.txt"}},
      {"an input script on the second level",
       {"run", "--level", "1", "--until", "20", "--input", TRAILBOUND_TEST_CONTENT_DIR "/demo/start_engine.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    app::Args run = c.run;
    for (const char* a : {"--prefs", ":memory:", "--record"}) run.emplace_back(a);
    run.push_back(dir / "run.replay");
    run.insert(run.end(), {"--trace", dir / "run.jsonl"});
    const test::CommandResult recorded = run_command(run);
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    const test::CommandResult replayed = run_command({"replay", dir / "run.replay", "--trace", dir / "replay.jsonl"});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.err, "");
    // Index 3 is where the first case has its flag: run, --level, 0, --autopilot. The other two
    // have --input and --until there, so their output is not compared. An argument put before the
    // flag would silently skip this check.
    if (c.run[3] == "--autopilot") {
      EXPECT_EQ(replayed.out, recorded.out);  // the autopilot's own line
    }
    expect_same_lines(game_lines(test::read_file(dir / "replay.jsonl")),
                      game_lines(test::read_file(dir / "run.jsonl")));
  }
}

TEST(Replay, OneOfOtherContentOrAnotherBuildIsRefusedWithOneLineSayingWhich) {
  test::TempDir dir;
  const std::string file = dir / "run.replay";
  ASSERT_EQ(run_command({"run", "--level", "1", "--until", "2", "--prefs", ":memory:", "--record", file}).code, 0);
  app::Replay good;
  std::string error;
  ASSERT_TRUE(app::read_replay_file(file, good, error)) << error;

  // The same content with one file changed: the replay's hash no longer matches.
  const std::string content = dir / "content";
  // A copy, so that the edit below stays out of the content folder the other tests read.
  fs::copy(TRAILBOUND_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
  // The unnamed stream closes at the end of this statement, so the line is written out before the
  // replay command reads the folder.
  std::ofstream(content + "/demo/start_engine.txt", std::ios::app) << "# one more line\n";

  app::Replay other_build = good;
  other_build.build = "native-Release-gnu12-000000000000";
  app::Replay other_content = good;
  // Flipping the lowest bit always gives a different value: 6 becomes 7 and 7 becomes 6. The file
  // is written anew from the changed struct, so the refusal expected is for its content, not for
  // damage.
  other_content.content ^= 1;
  const struct {
    const char* name;
    std::string text;
    std::string content_dir;
    std::string says;
  } cases[] = {
      {"another build", app::write_replay(other_build), "",
       "made by another build (native-Release-gnu12-000000000000; this is " + good.build + ")"},
      {"other content", app::write_replay(other_content), "", "made with other content ("},
      {"content changed since", app::write_replay(good), content, "made with other content ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("case.replay", c.text);
    app::Args args = {"replay", path};
    if (!c.content_dir.empty()) args.insert(args.end(), {"--content", c.content_dir});
    const test::CommandResult r = run_command(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    // rfind from position 0 can match only at the start, so this is a starts-with test; the rest
    // of the message is left open.
    EXPECT_EQ(r.err.rfind("trailbound replay: " + path + ": " + c.says, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  }
}

TEST(Replay, ADamagedCutOrForeignFileGivesItsOneLineAndTouchesNoStore) {
  test::TempDir dir;
  test::EnvOverride env;  // the player's own store would be made here
  // The data folder is not created here; the last check of the test relies on that.
  env.set("XDG_DATA_HOME", (dir / "data").c_str());
  const std::string file = dir / "run.replay";
  ASSERT_EQ(run_command({"run", "--level", "1", "--until", "2", "--prefs", ":memory:", "--record", file}).code, 0);
  const std::string text = test::read_file(file);
  std::string flipped = text;
  // Changes the middle byte but keeps the length: a 1 becomes 2 and anything else becomes 1, so
  // the text differs whatever the byte was.
  flipped[text.size() / 2] = flipped[text.size() / 2] == '1' ? '2' : '1';
  const struct {
    const char* name;
    std::string path;
    const char* says;
  } cases[] = {
      {"cut in half", dir.write("half.replay", text.substr(0, text.size() / 2)), "truncated (no end line"},
      {"cut in its first line", dir.write("start.replay", text.substr(0, 10)), "truncated (10 bytes)"},
      {"one byte changed", dir.write("flipped.replay", flipped), "damaged (its end line does not match"},
      {"an input script", TRAILBOUND_TEST_CONTENT_DIR "/demo/start_engine.txt", "not a replay"},
      {"empty", dir.write("empty.replay", ""), "truncated (0 bytes)"},
      {"a folder", dir.path(), "not a plain file"},
      {"missing", dir / "gone.replay", "cannot read it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const test::CommandResult r = run_command({"replay", c.path});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("trailbound replay: " + c.path + ": " + c.says, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  }
  // The untouched file must still play, which ties the refusals above to what was done to the
  // files. It runs before the store check, so that covers a successful replay as well.
  EXPECT_EQ(run_command({"replay", file}).code, 0);
  EXPECT_FALSE(fs::exists(dir / "data")) << "a replay made or opened a store";
}

}  // namespace
