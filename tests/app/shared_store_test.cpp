// A game whose store another process keeps locked: its writes wait for the lock, and
// one that outlasts the wait fails the run (exit 1, one line saying so), never passes
// in silence.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "tests/support/command_run.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

TEST(AppSharedStore, AWriteLostToAnotherProcesssLockFailsTheRun) {
  const struct {
    const char* name;
    std::chrono::milliseconds hold;
    int code;
  } cases[] = {
      {"a lock let go within the wait", 300ms, 0},
      {"a lock held past the wait", 5000ms, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    const app::Args run = {"run", "--level", "0", "--autopilot", "--skip-cutscenes", "--prefs", path};
    ASSERT_EQ(test::run_command({"prefs", "set", "Music", "1", "--prefs", path}).code, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([db, hold = c.hold] {
      std::this_thread::sleep_for(hold);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    const test::CommandResult r = test::run_command(run);
    release.join();
    sqlite3_close(db);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.out.rfind("level 0", 0), 0u) << r.out;  // the level was played all the same
    if (c.code == 1) {
      const std::string line = r.err.substr(r.err.rfind("trailbound run: "));
      EXPECT_EQ(line, "trailbound run: prefs: could not save to " + path +
                          ": another process kept it locked for longer than 4 s; what it could not write is lost\n");
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
}

}  // namespace
