// The files the trailbound command is given: the store it opens only once everything
// else was checked, the store a look leaves as it was, the input file it reads, and
// the outputs whose failure it reports.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "app/commands.h"
#include "app/input_script.h"
#include "game/game_keys.h"
#include "tests/support/command_run.h"
#include "tests/support/env_override.h"
#include "tests/support/sql_script.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test::CommandResult;
using test::read_file;
using test::run_command;

// A folder for everything a command might make, and the player's own store pointed into it.
struct Sandbox {
  // The folder member is declared before the environment member, so it exists by the time these
  // paths are built. Members are destroyed in reverse, so the environment override goes before the
  // folder does.
  Sandbox() {
    env.set("XDG_DATA_HOME", (dir / "data").c_str());
    env.set("TMPDIR", (dir / "tmp").c_str());
    // The data folder is left unmade on purpose of the checks below: if it turns up later, a
    // command made it. The tmp folder has to exist before a command can put a temporary store in
    // it.
    fs::create_directories(dir / "tmp");
  }
  std::string own_store() const { return dir / "data/trailbound/prefs.sqlite"; }
  // Every path under the folder with the bytes of the files: what must not change.
  std::vector<std::pair<std::string, std::string>> contents() const {
    // A folder is recorded with an empty string in place of bytes, so even a new empty folder
    // changes the result.
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
      all.emplace_back(e.path().string(), e.is_regular_file() ? read_file(e.path().string()) : "");
    }
    // Directory iteration has no set order. Sorting lets two snapshots be compared with ==.
    std::sort(all.begin(), all.end());
    return all;
  }
  test::TempDir dir;
  test::EnvOverride env;
};

// Stores a value without --prefs, tries four commands with an empty --prefs, then reads the value
// back. If an empty value were taken as no flag at all, the two resets would clear the player's
// store and the last get would not print 1.
TEST(AppCliFiles, AnEmptyPrefsValueNeverReachesThePlayersStore) {
  Sandbox box;
  ASSERT_EQ(run_command({"prefs", "set", "Level3", "1"}).code, 0);
  // The value is empty both as a separate argument and after the equals sign, since the two
  // spellings reach the parser in different shapes.
  for (const app::Args& args :
       {app::Args{"prefs", "reset", "--prefs", ""}, app::Args{"prefs", "reset", "--prefs="},
        app::Args{"run", "--level", "0", "--until", "0.1", "--prefs", ""}, app::Args{"campaign", "--prefs", ""}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const CommandResult r = run_command(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--prefs must not be empty"), std::string::npos) << r.err;
  }
  EXPECT_EQ(run_command({"prefs", "get", "Level3"}).out, "1\n");
}

TEST(AppCliFiles, AFlagTakesItsValueJoinedWithAnEqualsSign) {
  test::TempDir dir;
  const CommandResult spaced =
      run_command({"run", "--level", "3", "--until", "0.5", "--prefs", ":memory:", "--trace", "-"});
  const CommandResult joined = run_command({"run", "--level=3", "--until=0.5", "--prefs=:memory:", "--trace=-"});
  ASSERT_EQ(joined.code, 0) << joined.err;
  // With --trace - the trace goes to standard output, so this compares whole runs. A joined
  // --level or --until that was dropped or misread would show up as a different trace.
  EXPECT_EQ(joined.out, spaced.out);
  // The flag and its value form one argument here. The set and the get must both cut the same path
  // out of it, or the get would look in another store.
  const std::string prefs = "--prefs=" + (dir / "p.sqlite");
  ASSERT_EQ(run_command({"prefs", "set", "Music", "1", prefs}).code, 0);
  EXPECT_EQ(run_command({"prefs", "get", "Music", prefs}).out, "1\n");
  // The folder holds no scenes.json, so bench stops at once. The path in its message shows that
  // the joined --content value arrived whole.
  const CommandResult bench = run_command({"bench", "--level=9", "--content=" + dir.path()});
  EXPECT_EQ(bench.err, "trailbound: " + dir.path() + "/scenes.json: cannot read the scene list\n");
}

TEST(AppCliFiles, TheInputFileIsAPlainFileOfAtMostOneMegabyte) {
  test::TempDir dir;
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here. The
  // kind of file must therefore be settled without such an open, or this test would hang.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // Comments only: a script that size is still one a run can play.
  const std::string at_limit = dir.write("at_limit.txt", "#" + std::string(app::input_file_limit - 2, '-') + "\n");
  // The file at the limit is '#', then limit - 2 dashes, then a newline: 1 + (limit - 2) + 1 =
  // limit bytes. One more newline makes limit + 1, and as a blank line it adds nothing but size.
  const std::string past_limit = dir.write("past_limit.txt", read_file(at_limit) + "\n");
  const struct {
    std::string input;
    std::string says;  // empty: accepted
  } cases[] = {
      {dir / "fifo", "trailbound run: cannot read input file '" + (dir / "fifo") + "': not a plain file\n"},
      {"/dev/zero", "trailbound run: cannot read input file '/dev/zero': not a plain file\n"},
      {dir.path(), "trailbound run: cannot read input file '" + dir.path() + "': not a plain file\n"},
      {past_limit, "trailbound run: cannot read input file '" + past_limit + "': larger than 1 MB\n"},
      {at_limit, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const CommandResult r =
        run_command({"run", "--level", "0", "--until", "0.1", "--prefs", ":memory:", "--input", c.input});
    // An accepted file must also leave standard error empty, because the same empty string is
    // compared with it on the next line.
    EXPECT_EQ(r.code, c.says.empty() ? 0 : 2);
    EXPECT_EQ(r.err, c.says);
  }
}

// Each command is refused after a check of its line or files: none of them may have
// made, moved or changed a store by then.
TEST(AppCliFiles, ARefusedCommandLeavesTheStoresAsTheyWere) {
  // The arguments come from a function because their paths lie in a sandbox that is made anew for
  // each case. The function may also write the input file the command is to read.
  const struct {
    const char* name;
    std::function<app::Args(const Sandbox&)> args;
  } cases[] = {
      {"bad input line, store in a new folder",
       [](const Sandbox& b) {
         // The throttle of 2 is outside -1 to 1. Opening the store first would leave new/dir
         // behind, which the snapshot would catch.
         return app::Args{"run",
                          "--level",
                          "0",
                          "--input",
                          b.dir.write("in.txt", "1 drive 2 0 0\n"),
                          "--prefs",
                          b.dir / "new/dir/p.sqlite"};
       }},
      {"bad input line, the player's own store",
       [](const Sandbox& b) {
         return app::Args{"run", "--level", "0", "--input", b.dir.write("in.txt", "1 hop\n")};
       }},
      {"no such scene, damaged store",
       [](const Sandbox& b) {
         // A run that opens a damaged store moves it aside and starts a new one. The unknown scene
         // must be noticed before that happens.
         return app::Args{"run", "--scene", "Nope", "--prefs", b.dir / "damaged.sqlite"};
       }},
      {"unwritable trace",
       [](const Sandbox& b) {
         return app::Args{"run", "--trace", b.dir / "no/folder/t.jsonl", "--prefs", b.dir / "new/p.sqlite"};
       }},
      {"campaign, unwritable trace",
       [](const Sandbox& b) {
         return app::Args{"campaign", "--trace", b.dir / "no/folder/t.jsonl", "--prefs", b.dir / "damaged.sqlite"};
       }},
      {"campaign, unwritable trace, temporary store",
       [](const Sandbox& b) {
         // Without --prefs the campaign uses a temporary store. TMPDIR points into the sandbox, so
         // a store left there would appear in the snapshot.
         return app::Args{"campaign", "--trace", b.dir / "no/folder/t.jsonl"};
       }},
      {"bad content",
       [](const Sandbox& b) {
         return app::Args{"run", "--content", b.dir / "none"};
       }},
      {"another program's database",
       [](const Sandbox& b) {
         // This file is a sound SQLite database, so opening it succeeds. It has to be refused for
         // the foreign table it holds, and neither moved aside nor given tables of its own.
         return app::Args{"run", "--prefs", b.dir / "app.db"};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.dir.write("damaged.sqlite", "progress of a crashed phone");
    test::run_sql(box.dir / "app.db", "CREATE TABLE notes(t TEXT)");
    // The arguments are built before the snapshot is taken. In the other order, an input file
    // written by the case itself would count as a change.
    const app::Args args = c.args(box);
    const auto before = box.contents();
    const CommandResult r = run_command(args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(box.contents(), before) << r.err;
  }
}

// First looks at stores that do not exist, which is no error and must create nothing. Then points
// the commands at two files that are not stores, which must be refused and left byte for byte the
// same.
TEST(AppCliFiles, ListAndGetOnlyReadAndRefuseWhatIsNotAStore) {
  Sandbox box;
  const std::string missing = box.dir / "new/dir/p.sqlite";
  // The last entry has no --prefs, so it looks for the player's own store under the data folder.
  // That is why both new and data are checked afterwards.
  for (const app::Args& args : {app::Args{"prefs", "list", "--prefs", missing},
                                app::Args{"prefs", "get", "Level3", "--prefs", missing}, app::Args{"prefs", "list"}}) {
    const CommandResult r = run_command(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
  EXPECT_FALSE(fs::exists(box.dir / "new"));
  EXPECT_FALSE(fs::exists(box.dir / "data"));

  const std::string app_db = box.dir / "app.db";
  test::run_sql(app_db, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES (1)");
  const std::string damaged = box.dir.write("damaged.sqlite", "progress of a crashed phone");
  const auto before = box.contents();
  // The expected text is just the beginning of the message, so the reason that follows the opening
  // bracket for the damaged file is left open.
  const struct {
    app::Args args;
    std::string says;
  } cases[] = {
      {{"prefs", "list", "--prefs", app_db},
       app_db + ": an SQLite database of another program (it holds the table 'notes')"},
      {{"prefs", "get", "Level3", "--prefs", app_db}, app_db + ": an SQLite database of another program"},
      {{"prefs", "set", "Level3", "1", "--prefs", app_db}, app_db + ": an SQLite database of another program"},
      {{"prefs", "reset", "--prefs", app_db}, app_db + ": an SQLite database of another program"},
      {{"prefs", "list", "--prefs", damaged}, damaged + ": not a readable preferences store ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const CommandResult r = run_command(c.args);
    EXPECT_EQ(r.code, 2);
    // Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
    // test.
    EXPECT_EQ(r.err.rfind("trailbound prefs: " + c.says, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // Covers set and reset too: a refused write must not have touched the other program's database.
  EXPECT_EQ(box.contents(), before);
}

TEST(AppCliFiles, AKeyTheGameNeverUsesIsWarnedOf) {
  test::TempDir dir;
  const std::string prefs = dir / "p.sqlite";
  const struct {
    app::Args args;
    const char* warning;
  } cases[] = {
      {{"prefs", "set", "level3", "1"},
       "warning: prefs: the game never uses the key 'level3' (did you mean 'Level3'?)\n"},
      {{"prefs", "get", "MUSIC"}, "warning: prefs: the game never uses the key 'MUSIC' (did you mean 'Music'?)\n"},
      {{"prefs", "get", "Level10"},
       "warning: prefs: the game never uses the key 'Level10' (see trailbound prefs --help)\n"},
      {{"prefs", "get", "Level3"}, ""},
      {{"prefs", "set", "Controls", "1"}, ""},
  };
  for (const auto& c : cases) {
    // The cases are const, so the store's path is added to a copy. All of them share one store,
    // whose contents are checked after the loop.
    app::Args args = c.args;
    args.insert(args.end(), {"--prefs", prefs});
    SCOPED_TRACE(args[2]);
    const CommandResult r = run_command(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, c.warning);
  }
  // The command still does as asked.
  EXPECT_EQ(run_command({"prefs", "list", "--prefs", prefs}).out, "Controls 1\nlevel3 1\n");
  const std::string help = run_command({"prefs", "--help"}).out;
  for (const char* listed : {"Level0 .. Level9", "Music", "Controls"})
    EXPECT_NE(help.find(listed), std::string::npos) << listed;
  // A key the game does use must come back unchanged as its own nearest match. This walks the
  // game's own list, so a key added there is covered as well.
  for (std::string_view key : game::game_keys) EXPECT_EQ(game::game_key_like(key), key);
}

// A stream whose every write fails, as standard output redirected to a full disk.
struct RefusingBuffer : std::streambuf {
  // No put area is ever set, so each character written ends up here. Returning eof makes the
  // ostream set its badbit, which is how the command can notice the failure.
  int overflow(int) override { return traits_type::eof(); }
};

// Tests the failure twice: inside this process with a stream that refuses writes, where no system
// error is at hand to name, and in real processes writing to /dev/full, where the message ends
// with the system's reason.
TEST(AppCliFiles, AFailedWriteOfTheOutputOrTheTraceIsAFailure) {
  test::TempDir dir;
  const std::string prefs = dir / "p.sqlite";
  // The listing needs something to print. With an empty store there would be no write that could
  // fail.
  ASSERT_EQ(run_command({"prefs", "set", "Level3", "1", "--prefs", prefs}).code, 0);
  RefusingBuffer refusing;
  const struct {
    app::Args args;
    const char* says;
  } in_process[] = {
      {{"prefs", "list", "--prefs", prefs}, "trailbound: cannot write to standard output\n"},
      {{"run", "--level", "0", "--until", "1", "--prefs", ":memory:", "--trace", "-"},
       "trailbound run: cannot write the trace to standard output\n"},
  };
  for (const auto& c : in_process) {
    SCOPED_TRACE(c.args[0]);
    // A new stream for each case, because badbit stays set once a write has failed.
    std::ostream out(&refusing);
    std::ostringstream err;
    // A failed write gives 1, while a refused argument or file gives 2.
    EXPECT_EQ(app::main_command(c.args, out, err), 1);
    EXPECT_EQ(err.str(), c.says);
  }

  // The first case sends the process's standard output to /dev/full. The other two open it
  // themselves as the trace file, so their message names the path.
  const struct {
    std::string args;
    std::string stdout_to;
    const char* says;
  } processes[] = {
      {"prefs list --prefs " + prefs, "/dev/full",
       "trailbound: cannot write to standard output: No space left on device\n"},
      {"run --level 0 --until 2 --prefs :memory: --trace /dev/full", "",
       "trailbound run: cannot write the trace to '/dev/full': No space left on device\n"},
      {"campaign --prefs :memory: --trace /dev/full", "",
       "trailbound campaign: cannot write the trace to '/dev/full': No space left on device\n"},
  };
  for (const auto& c : processes) {
    SCOPED_TRACE(c.args);
    const CommandResult r = test::run_process(c.args, dir, c.stdout_to);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, c.says);
  }
}

TEST(AppCliFiles, CtrlCStopsTheCampaignSayingWhereAndTheTemporaryStoreGoes) {
  Sandbox box;
  // The environment variable, when set, takes the place of the path built into the test.
  const char* exe = std::getenv("TRAILBOUND_EXE");
  if (exe == nullptr) exe = TRAILBOUND_TEST_EXE;
  // Both files lie beside tmp and not in it, so that tmp can be expected to be empty at the end.
  const std::string out = box.dir / "out";
  const std::string err = box.dir / "err";
  // The shell line begins with exec, so the shell is replaced by the program and keeps its process
  // id. The signal and the wait below therefore reach the campaign itself and not a shell around
  // it.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child must never return into the test. Were execl to fail, _exit ends it without running
  // destructors, which would otherwise delete the folder the parent is still using.
  if (pid == 0) {
    // In real time, as a person watches it: the whole campaign takes well under a second otherwise.
    const std::string cmd = "exec " + std::string(exe) + " campaign --realtime >" + out + " 2>" + err;
    ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The line about the temporary store comes once Ctrl-C is handled; 0.3 s later the
  // campaign is on the splash screen.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The deadline keeps a child that never prints the line from hanging the test. After it the test
  // goes on, and the checks below report what went wrong.
  while (read_file(out).find("temporary store") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(pid, SIGINT);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The program must catch the signal and exit by itself. Dying of SIGINT would make WIFEXITED
  // false and would leave it no chance to remove its store.
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1) << read_file(out);
  const std::string said = read_file(err);
  EXPECT_EQ(said,
            "trailbound campaign: stopped by the user (Ctrl-C) in the front end on the way to level 0; 0 of 10 "
            "levels finished\n");
  EXPECT_TRUE(fs::is_empty(box.dir / "tmp"));
}

}  // namespace
