// Replays on the command line: a run recorded by the headless game plays back to the
// same frames, a replay of other content or another build is refused, and a damaged,
// cut or foreign file gives one line and exit 2, never a crash nor a store touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/replay_file.h"
#include "engine/core/fnv.h"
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
    // The first pattern has no closing quote, so it matches any quoted text that begins with
    // BestTime, whatever follows. The second is closed on both sides and matches that one object
    // only.
    const bool record =
        line.find("\"BestTime") != std::string::npos || line.find("\"obj\":\"winText\"") != std::string::npos;
    // Kept lines stay in journal order, so the same index in two filtered journals can be compared
    // line by line.
    if (!record && line.find("\"ev\":\"call\"") == std::string::npos) out.push_back(line);
  }
  return out;
}

// The ASSERT leaves only this helper, at the first line that differs, so one early difference does
// not print every later line as well. The calling test goes on with its next check.
void expect_same_lines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    ASSERT_EQ(got[i], want[i]) << "line " << i + 1 << " of the game's journal";
  }
  // The loop stops at the shorter list. If one journal has 3 lines and the other the same 3 and 2
  // more, only this count shows it.
  EXPECT_EQ(got.size(), want.size());
}

// Each case runs the game twice, once recording and once from the recorded file, and compares the
// two traces after game_lines has filtered both.
TEST(AppReplay, ARunRecordedHeadlessPlaysBackToTheSameFrames) {
  const struct {
    const char* name;
    app::Args run;
  } cases[] = {
      {"the autopilot on the first level", {"run", "--level", "0", "--autopilot", "--skip-cutscenes"}},
      // The mud it digs, traced: the replay drives through the same ruts.
      {"the autopilot on the third level, poses and ruts traced",
       {"run", "--level", "2", "--autopilot", "--skip-cutscenes", "--trace-poses", "1"}},
      {"an input script from the splash screen, into the menu",
       {"run", "--until", "12", "--input", TRAILBOUND_TEST_CONTENT_DIR "/demo/menu_to_level.txt"}},
      {"an input script on the second level",
       {"run", "--level", "1", "--until", "20", "--input", TRAILBOUND_TEST_CONTENT_DIR "/demo/start_engine.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    app::Args run = c.run;
    // The value of --record is the path pushed on the next line, so --record has to stay last in
    // this list.
    for (const char* a : {"--prefs", ":memory:", "--record"}) run.emplace_back(a);
    run.push_back(dir / "run.replay");
    run.insert(run.end(), {"--trace", dir / "run.jsonl"});
    const test::CommandResult recorded = run_command(run);
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    app::Args replay = {"replay", dir / "run.replay", "--trace", dir / "replay.jsonl"};
    const bool poses = std::find(c.run.begin(), c.run.end(), "--trace-poses") != c.run.end();
    // Both runs must be traced with the same options, or one journal would hold lines that the
    // other was never asked for.
    if (poses) replay.insert(replay.end(), {"--trace-poses", "1"});
    const test::CommandResult replayed = run_command(replay);
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.err, "");
    // This goes by position: every case needs at least four arguments, and an autopilot case must
    // have --autopilot as its fourth.
    if (c.run[3] == "--autopilot") {
      EXPECT_EQ(replayed.out, recorded.out);  // the autopilot's own line
    }
    expect_same_lines(game_lines(test::read_file(dir / "replay.jsonl")),
                      game_lines(test::read_file(dir / "run.jsonl")));
    // Two journals without a single rut would also compare equal, so the recorded one must be
    // shown to hold some.
    if (poses) {
      EXPECT_NE(test::read_file(dir / "run.jsonl").find("\"ev\":\"rut\""), std::string::npos);
    }
  }
}

// The changed replays go through write_replay again, so each is well formed and is refused for its
// build or content, not as a damaged file.
TEST(AppReplay, OneOfOtherContentOrAnotherBuildIsRefusedWithOneLineSayingWhich) {
  test::TempDir dir;
  const std::string file = dir / "run.replay";
  ASSERT_EQ(run_command({"run", "--level", "1", "--until", "2", "--prefs", ":memory:", "--record", file}).code, 0);
  app::Replay good;
  std::string error;
  ASSERT_TRUE(app::read_replay_file(file, good, error)) << error;

  // The same content with one file changed: the replay's hash no longer matches.
  const std::string content = dir / "content";
  fs::copy(TRAILBOUND_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
  // The line goes into the copy, leaving the content folder shared by other tests alone. The
  // stream is a temporary, closed at the end of this statement, so the line is on disk before any
  // command reads it.
  std::ofstream(content + "/demo/start_engine.txt", std::ios::app) << "# one more line\n";

  app::Replay other_build = good;
  other_build.build = "native-Release-gnu12-000000000000";
  app::Replay other_content = good;
  // Flipping the lowest bit gives a different hash whatever the recorded one was.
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
    // An empty content_dir leaves the option out, so those cases run against the default content.
    if (!c.content_dir.empty()) args.insert(args.end(), {"--content", c.content_dir});
    const test::CommandResult r = run_command(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    // Searching backwards from position 0 can match only at position 0, so this tests that the
    // error starts with the whole prefix.
    EXPECT_EQ(r.err.rfind("trailbound replay: " + path + ": " + c.says, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  }
}

TEST(AppReplay, ADamagedCutOrForeignFileGivesItsOneLineAndTouchesNoStore) {
  test::TempDir dir;
  test::EnvOverride env;  // the player's own store would be made here
  env.set("XDG_DATA_HOME", (dir / "data").c_str());
  const std::string file = dir / "run.replay";
  ASSERT_EQ(run_command({"run", "--level", "1", "--until", "2", "--prefs", ":memory:", "--record", file}).code, 0);
  const std::string text = test::read_file(file);
  std::string flipped = text;
  // The byte changes whatever it was: a '1' becomes '2', and anything else, such as '7', becomes
  // '1'. The length stays the same, so the file is not seen as cut.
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
    // No --prefs is given, unlike in the recording above, so a replay that opened the default
    // store would leave the data folder looked for at the end.
    const test::CommandResult r = run_command({"replay", c.path});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("trailbound replay: " + c.path + ": " + c.says, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  }
  // The untouched file still plays, so the refusals come from what was done to the copies. This
  // run also comes before the store check, which therefore covers a successful replay too.
  EXPECT_EQ(run_command({"replay", file}).code, 0);
  EXPECT_FALSE(fs::exists(dir / "data")) << "a replay made or opened a store";
}

// text with every line of its own but the end line, which is made again to match.
std::string with_new_end(const std::string& text) {
  // The last "end " is taken, so an earlier one in the text stays part of the body. The hash
  // covers everything before the end line.
  const std::string body = text.substr(0, text.rfind("end "));
  char end[32];
  std::snprintf(end, sizeof end, "end %08" PRIx32 "\n", tb::fnv1a32(body));
  return body + end;
}

// The search resumes after the inserted text, so a replacement that contains from is not replaced
// again. An empty from would match at every position and never finish.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

TEST(AppReplay, AnOddReplayIsRefusedBeforeItRunsOrEndsWithItsExitCode) {
  test::TempDir dir;
  const std::string file = dir / "run.replay";
  const test::CommandResult recorded =
      run_command({"run", "--level", "0", "--autopilot", "--skip-cutscenes", "--prefs", ":memory:", "--record", file});
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  const std::string text = test::read_file(file);
  app::Replay good;
  std::string error;
  ASSERT_TRUE(app::read_replay(text, good, error)) << error;
  // Without a tap in the recording, the case with tabs would replace nothing and prove nothing.
  ASSERT_NE(text.find(" tap "), std::string::npos);

  app::Replay scaled = good;
  scaled.clock.time_scale = 1e300;
  app::Replay long_ago = good;
  long_ago.clock.total = 1e300;
  app::Replay endless = good;
  endless.times = {{UINT64_MAX, 0.016}};
  app::Replay overflowing = good;
  // The first count is exactly at the limit and passes alone. A plain 64-bit sum with the second
  // would wrap to the limit less 2, here 5183998, and look allowed.
  overflowing.times = {{app::replay_frames_limit, 0.016}, {UINT64_MAX - 1, 0.016}};
  app::Replay many_prefs = good;
  // The <= adds one pref more than the limit, each under its own key: K0, K1 and so on.
  for (std::size_t i = 0; i <= app::replay_pref_limit; ++i) many_prefs.prefs.emplace_back("K" + std::to_string(i), 1);
  app::Replay long_key = good;
  long_key.prefs.emplace_back(std::string(app::replay_key_limit + 1, 'k'), 1);
  app::Replay elsewhere = good;  // the first level's taps, played on the fourth
  elsewhere.level = 3;
  elsewhere.hashes.clear();  // without state checks its taps are what finds the other way
  const struct {
    const char* name;
    std::string text;
    int code;
    const char* says;  // the start of the line on standard error; "" for none
  } cases[] = {
      {"a clock scale of 1e300", app::write_replay(scaled), 2, "line 5: expected a clock of total 0 to 1e8 s"},
      {"a clock total of 1e300", app::write_replay(long_ago), 2, "line 5: expected a clock of total 0 to 1e8 s"},
      {"every frame counted past 64 bits", app::write_replay(endless), 2, "more than 5184000 frames in all"},
      {"two runs of frames that overflow together", app::write_replay(overflowing), 2,
       "more than 5184000 frames in all"},
      {"one pref line too many", app::write_replay(many_prefs), 2, "more than 4096 pref lines"},
      {"a pref key too long", app::write_replay(long_key), 2, "pref key longer than 256 bytes"},
      {"tabs between a tap and its button", with_new_end(replaced(text, " tap ", "\ttap\t")), 0, ""},
      {"started on another level", app::write_replay(elsewhere), 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("case.replay", c.text);
    const test::CommandResult r = run_command({"replay", path});
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.code == 2) {
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.rfind("trailbound replay: " + path + ": ", 0), 0u) << r.err;
      // The text may stand anywhere in the line, whereas the tests above expect it straight after
      // the path.
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    } else if (c.code == 1) {
      EXPECT_NE(r.err.find(": the game went another way than the recorded run"), std::string::npos) << r.err;
    } else {
      // Tabs must read as spaces do, giving the recorded run's output. The end line was made again
      // for this case, since the old one would no longer match the edited text.
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.out, recorded.out);
    }
  }
}

}  // namespace
