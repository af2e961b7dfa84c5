// The native game and the browser build's command under node are one simulation: the
// autopilot's journal of every level and the whole campaign's trace are the same bytes in
// both, and a replay recorded by either plays in the other to the same finish.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "game/levels.h"
#include "tests/support/command_run.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test runs the same command line once per build through the shell and compares what the two
// runs leave behind. command_of picks the program, run_in returns its exit code, output and error
// text, and parting turns two journals into an empty string or their first difference. Exit codes
// are asserted before journals are compared, so a failed run shows its own error text. Without the
// browser build's files on disk the tests skip.
enum class Build { native, browser };

const char* name_of(Build b) { return b == Build::native ? "native" : "browser"; }

// Inside single quotes the shell takes each character literally except the quote itself, so that
// one closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string command_of(Build b) {
  return b == Build::native ? quoted(TRAILBOUND_TEST_EXE)
                            : quoted(TRAILBOUND_TEST_NODE) + " " + quoted(TRAILBOUND_TEST_WEB_COMMAND);
}

bool browser_command_built() {
  // Both halves are needed, the command file and the .wasm of the same stem beside it, so a
  // half-finished build skips too.
  return std::filesystem::exists(TRAILBOUND_TEST_WEB_COMMAND) &&
         std::filesystem::exists(std::filesystem::path(TRAILBOUND_TEST_WEB_COMMAND).replace_extension(".wasm"));
}

// A macro because GTEST_SKIP returns from the function it stands in: in a helper it would leave
// only the helper, and the test would run on.
#define SKIP_WITHOUT_BROWSER_BUILD()                                                \
  if (!browser_command_built())                                                     \
  GTEST_SKIP() << "no browser build of the command at " TRAILBOUND_TEST_WEB_COMMAND \
                  " (make web-command; "                                            \
                  "make test builds it)"

// "trailbound ARGS" of that build, its standard output and error kept in dir under tag.
test::CommandResult run_in(Build b, const std::string& args, const test::TempDir& dir, const std::string& tag) {
  const std::string out = dir / (tag + ".out");
  const std::string err = dir / (tag + ".err");
  // args reaches the shell as it is, so callers quote the paths they put in it.
  const std::string cmd = command_of(b) + " " + args + " >" + quoted(out) + " 2>" + quoted(err);
  const int status = std::system(cmd.c_str());
  // std::system waits for the command to end, so both files are complete when read. A shell that
  // did not exit normally gives -1, which fails the tests' check for 0.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::read_file(out), test::read_file(err)};
}

// Where two journals part: "" when they are the same bytes, else the first line that
// differs in each.
std::string parting(const std::string& a, const std::string& b) {
  if (a == b) return "";
  std::istringstream ia(a);
  std::istringstream ib(b);
  std::string la;
  std::string lb;
  for (long line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(ia, la));
    const bool more_b = static_cast<bool>(std::getline(ib, lb));
    // getline drops the newline, so "a\n" and "a" give equal lines although their bytes differ.
    if (!more_a && !more_b) return "they differ only in their last line's end";
    if (more_a != more_b || la != lb) {
      return "they part at line " + std::to_string(line) + "\n  native:  " + (more_a ? la : "(ended)") +
             "\n  browser: " + (more_b ? lb : "(ended)");
    }
  }
}

class AppEveryBuildLevel : public ::testing::TestWithParam<int> {};

TEST_P(AppEveryBuildLevel, TheAutopilotsJournalIsTheSameBytesNativelyAndUnderNode) {
  SKIP_WITHOUT_BROWSER_BUILD();
  test::TempDir dir;
  const std::string args = "run --level " + std::to_string(GetParam()) + " --autopilot --prefs :memory: --trace ";
  const test::CommandResult native = run_in(Build::native, args + quoted(dir / "native.jsonl"), dir, "native");
  const test::CommandResult browser = run_in(Build::browser, args + quoted(dir / "browser.jsonl"), dir, "browser");
  ASSERT_EQ(native.code, 0) << native.err;
  ASSERT_EQ(browser.code, 0) << browser.err;
  EXPECT_EQ(browser.out, native.out);  // the autopilot's line: the same finish
  const std::string journal = test::read_file(dir / "native.jsonl");
  // Two empty journals would compare equal, so this floor shows that the run really was journaled.
  EXPECT_GT(journal.size(), 1000u);
  EXPECT_EQ(parting(journal, test::read_file(dir / "browser.jsonl")), "");
}

// Range leaves out its end, so the last level run is level_count - 1.
INSTANTIATE_TEST_SUITE_P(Table, AppEveryBuildLevel, ::testing::Range(game::first_level, game::level_count));

TEST(AppEveryBuild, TheCampaignsTraceIsTheSameBytesNativelyAndUnderNode) {
  SKIP_WITHOUT_BROWSER_BUILD();
  test::TempDir dir;
  const test::CommandResult native =
      run_in(Build::native, "campaign --prefs :memory: --trace " + quoted(dir / "native.jsonl"), dir, "native");
  const test::CommandResult browser =
      run_in(Build::browser, "campaign --prefs :memory: --trace " + quoted(dir / "browser.jsonl"), dir, "browser");
  ASSERT_EQ(native.code, 0) << native.err;
  ASSERT_EQ(browser.code, 0) << browser.err;
  EXPECT_EQ(browser.out, native.out);
  EXPECT_EQ(parting(test::read_file(dir / "native.jsonl"), test::read_file(dir / "browser.jsonl")), "");
}

TEST(AppEveryBuild, AReplayRecordedByOneBuildPlaysInTheOtherToTheSameFinish) {
  SKIP_WITHOUT_BROWSER_BUILD();
  const struct {
    Build records;
    Build plays;
    int level;
  } cases[] = {{Build::native, Build::browser, 2}, {Build::browser, Build::native, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("recorded ") + name_of(c.records) + ", played " + name_of(c.plays));
    test::TempDir dir;
    const std::string file = quoted(dir / "run.replay");
    const test::CommandResult recorded = run_in(
        c.records,
        "run --level " + std::to_string(c.level) + " --autopilot --skip-cutscenes --prefs :memory: --record " + file,
        dir, "recorded");
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    // Without this, two builds that both stopped short of the finish could still agree.
    ASSERT_NE(recorded.out.find("finish"), std::string::npos) << recorded.out;
    // Played by both builds: the same line, the same journal.
    const test::CommandResult there =
        run_in(c.plays, "replay " + file + " --trace " + quoted(dir / "there.jsonl"), dir, "there");
    // The recording run writes no trace, so the recording build plays the file as well, to give a
    // journal to compare with.
    const test::CommandResult here =
        run_in(c.records, "replay " + file + " --trace " + quoted(dir / "here.jsonl"), dir, "here");
    ASSERT_EQ(there.code, 0) << there.err;
    ASSERT_EQ(here.code, 0) << here.err;
    EXPECT_EQ(there.err, "");
    EXPECT_EQ(there.out, recorded.out);
    EXPECT_EQ(here.out, recorded.out);
    EXPECT_EQ(parting(test::read_file(dir / "here.jsonl"), test::read_file(dir / "there.jsonl")), "");
  }
}

}  // namespace
