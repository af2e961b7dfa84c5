// Two games on one store: a best time and its ghost go together, the better time is
// kept whichever game finishes last, a lock is waited for and a write it outlasts is
// reported, never dropped in silence; a record far larger than the game's own is left
// in the file unread.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/prefs_store.h"
#include "tests/support/sql_script.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

struct Warnings {
  std::vector<std::string> lines;
  // The callback captures this, so a Warnings must stay where it is and outlive the stores that
  // write to it; the tests declare it ahead of the store for that reason.
  tb::PrefsWarning sink() {
    return [this](std::string_view line) { lines.emplace_back(line); };
  }
};

std::unique_ptr<tb::PrefsStore> open(const std::string& path, Warnings& w) {
  std::string refusal;
  auto store = tb::open_prefs_store(path, w.sink(), tb::PrefsAccess::play, refusal);
  // A failed EXPECT does not stop the test, so a null store can still reach the caller, with the
  // refusal printed as the reason.
  EXPECT_TRUE(store) << refusal;
  return store;
}

TEST(ServicesSqlitePrefsRace, TwoGamesOnOneStoreKeepTheBetterTimeWithItsOwnGhost) {
  // Both games read the store before either finished; they finish in either order.
  for (const bool faster_first : {true, false}) {
    SCOPED_TRACE(faster_first ? "the faster game finishes first" : "the slower game finishes first");
    test::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    Warnings w;
    auto fast = open(path, w);
    auto slow = open(path, w);
    // Lower is better here, and 0 means that no time is stored yet. Both stores were opened before
    // either finish, so neither could have loaded the other's time when it opened.
    ASSERT_EQ(fast->read("BestTime0"), 0);
    const auto finish_fast = [&] { return fast->write_best("BestTime0", 45600, "Ghost0", "the fast run"); };
    const auto finish_slow = [&] { return slow->write_best("BestTime0", 46000, "Ghost0", "the slow run"); };
    if (faster_first) {
      EXPECT_EQ(finish_fast(), tb::BestWrite::stored);
      // 46000 loses to the 45600 already stored. This store was opened before that time existed,
      // so what it loaded at the open is not enough to answer kept_better.
      EXPECT_EQ(finish_slow(), tb::BestWrite::kept_better);
      // The slower game now knows the better time and its ghost.
      EXPECT_EQ(slow->read("BestTime0"), 45600);
      ASSERT_NE(slow->read_record("Ghost0"), nullptr);
      EXPECT_EQ(*slow->read_record("Ghost0"), "the fast run");
    } else {
      EXPECT_EQ(finish_slow(), tb::BestWrite::stored);
      EXPECT_EQ(finish_fast(), tb::BestWrite::stored);
    }
    // Both games close before the check, so the new store has to find the time and its ghost in
    // the file.
    fast.reset();
    slow.reset();
    auto after = open(path, w);
    EXPECT_EQ(after->read("BestTime0"), 45600);
    ASSERT_NE(after->read_record("Ghost0"), nullptr);
    EXPECT_EQ(*after->read_record("Ghost0"), "the fast run");
    EXPECT_EQ(w.lines, std::vector<std::string>{});
  }
}

TEST(ServicesSqlitePrefsRace, TwoGamesOpeningOneFreshStoreAtOnceBothKeepTheirProgress) {
  // A fresh file is created only once, so each round takes a new folder to run that race again.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    test::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    Warnings wa;
    Warnings wb;
    // path is captured by reference, which holds because both threads are joined before the
    // round's locals go away.
    const auto game = [&path](Warnings& w, const char* key, std::int32_t ms) {
      auto store = open(path, w);
      if (!store) return;
      EXPECT_EQ(store->location(), path) << "fell back to memory";
      EXPECT_TRUE(store->write(key, 1));
      // Either answer but failed is right, as the threads may finish in any order: 46000 is stored
      // if it comes first and gives way as kept_better if 45600 is already there.
      EXPECT_NE(store->write_best("BestTime3", ms, "Ghost3", key), tb::BestWrite::failed);
      EXPECT_EQ(store->locked_out(), "");
    };
    // std::thread copies its arguments, so std::ref is needed for the lines to reach wa and wb.
    // Each thread has its own Warnings because the vector has no lock.
    std::thread a(game, std::ref(wa), "Level1", 45600);
    std::thread b(game, std::ref(wb), "Level2", 46000);
    a.join();
    b.join();
    EXPECT_EQ(wa.lines, std::vector<std::string>{});
    EXPECT_EQ(wb.lines, std::vector<std::string>{});
    Warnings w;
    auto after = open(path, w);
    EXPECT_EQ(after->read("Level1"), 1);
    EXPECT_EQ(after->read("Level2"), 1);
    EXPECT_EQ(after->read("BestTime3"), 45600);
    ASSERT_NE(after->read_record("Ghost3"), nullptr);
    // Each game stores its own key as the ghost's bytes, so "Level1" shows that the ghost came
    // from the game that ran 45600.
    EXPECT_EQ(*after->read_record("Ghost3"), "Level1");
  }
}

// Another connection holding the store's write lock, let go after `hold`.
class WriteLock {
 public:
  WriteLock(const std::string& path, std::chrono::milliseconds hold) {
    sqlite3_open(path.c_str(), &db_);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. The result is kept before the thread starts, so locked() needs no synchronisation.
    locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    release_ = std::thread([this, hold] {
      std::this_thread::sleep_for(hold);
      sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    });
  }
  ~WriteLock() {
    // The join comes first because the thread still needs the connection for its COMMIT. It also
    // makes leaving the scope last as long as the hold.
    release_.join();
    sqlite3_close(db_);
  }
  // The thread holds this, so a copied or moved lock would leave it pointing at the wrong object.
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  bool locked() const { return locked_; }

 private:
  sqlite3* db_ = nullptr;
  bool locked_ = false;
  std::thread release_;
};

TEST(ServicesSqlitePrefsRace, AWriteWaitsOutALockAndOneItOutlastsIsReported) {
  const struct {
    const char* name;
    std::chrono::milliseconds hold;
    bool kept;
  } cases[] = {
      {"a lock let go within the wait", 300ms, true},
      {"a lock held past the wait", 5000ms, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    Warnings w;
    auto store = open(path, w);
    // This write comes before the lock, so the store is already set up and only the write_best
    // below has to wait.
    ASSERT_TRUE(store->write("Level1", 1));
    {
      WriteLock lock(path, c.hold);
      ASSERT_TRUE(lock.locked());
      EXPECT_EQ(store->write_best("BestTime0", 45600, "Ghost0", "run") == tb::BestWrite::stored, c.kept);
    }
    // Whatever the disk holds, this run goes on with what it wrote, and writes on.
    EXPECT_EQ(store->read("BestTime0"), 45600);
    // The lock's scope has ended by now, so this write succeeds in both cases.
    EXPECT_TRUE(store->write("Level2", 1));
    if (c.kept) {
      EXPECT_EQ(store->locked_out(), "");
      EXPECT_EQ(w.lines, std::vector<std::string>{});
    } else {
      EXPECT_NE(store->locked_out().find("another process kept it locked for longer than 4 s"), std::string::npos)
          << store->locked_out();
      ASSERT_EQ(w.lines.size(), 1u);
      EXPECT_NE(w.lines[0].find("could not save to " + path), std::string::npos) << w.lines[0];
    }
  }
}

TEST(ServicesSqlitePrefsRace, ARecordFarLargerThanTheGamesOwnIsLeftInTheFileUnread) {
  test::TempDir dir;
  const std::string path = dir / "prefs.sqlite";
  {
    Warnings w;
    auto store = open(path, w);
    ASSERT_TRUE(store->write("Level1", 1));
    ASSERT_TRUE(store->write_record("Ghost0", "a ghost"));
  }
  // Added over a separate connection once the store is closed: zeroblob makes a BLOB of 3000000
  // zero bytes.
  test::run_sql(path, "INSERT INTO records VALUES('Huge', zeroblob(3000000))");
  // The look goes first, so it meets the file before any playing run has opened it again.
  for (const tb::PrefsAccess access : {tb::PrefsAccess::look, tb::PrefsAccess::play}) {
    SCOPED_TRACE(access == tb::PrefsAccess::look ? "look" : "play");
    Warnings w;
    std::string refusal;
    auto store = tb::open_prefs_store(path, w.sink(), access, refusal);
    ASSERT_TRUE(store) << refusal;
    EXPECT_EQ(store->read("Level1"), 1);
    EXPECT_EQ(store->read_record("Huge"), nullptr);
    ASSERT_NE(store->read_record("Ghost0"), nullptr);
    EXPECT_EQ(*store->read_record("Ghost0"), "a ghost");
    EXPECT_EQ(w.lines, std::vector<std::string>{"prefs: " + path +
                                                ": the record 'Huge' holds 3000000 bytes, more than any the game "
                                                "writes; left in the file unread"});
  }
  // Still there, as it was.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // length() of a BLOB counts its bytes, so 3000000 shows that the row was neither cut nor removed
  // by the two opens.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT length(bytes) FROM records WHERE key = 'Huge'", -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int64(stmt, 0), 3000000);
  // The statement has to go first, since sqlite3_close refuses to close a connection that still
  // has one.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

}  // namespace
