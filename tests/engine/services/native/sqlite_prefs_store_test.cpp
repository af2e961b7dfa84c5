// The SQLite store: what survives a restart, a damaged file, an unusable folder, a lock
// and a failing disk (a writer killed mid-write: prefs_crash_test.cpp).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/services/prefs_store.h"
#include "tests/support/allocations.h"
#include "tests/support/env_override.h"
#include "tests/support/sql_script.h"

namespace {
namespace sqlite_prefs_store_test {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::int32_t>>;
using RecordSizes = std::vector<std::pair<std::string, std::size_t>>;
using namespace std::chrono_literals;
using test::run_sql;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "trailbound-prefs-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters, so it needs a buffer it may
    // change. If it fails, the constructor throws and no destructor runs, so nothing is removed.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing out of the destructor.
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // Plain joining with a slash, so a nested name such as "plain/sub/prefs.sqlite" works and no
  // folder is made for it.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct Warnings {
  std::vector<std::string> lines;
  tb::PrefsWarning sink() {
    // The lambda keeps a pointer to this object, so the Warnings has to outlive the store it is
    // handed to.
    return [this](std::string_view line) { lines.emplace_back(line); };
  }
};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened gives an empty string, the same as an empty file, so callers that
  // care check that it exists first.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are written out before the caller goes on.
void spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Names in folder matching a moved-aside store's name, sorted.
std::vector<std::string> moved_aside_in(const std::string& folder) {
  static const std::regex aside(R"(prefs\.sqlite\.corrupt-[0-9]{8}-[0-9]{6}(-[0-9]+)?)");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The whole name has to match, so a companion ending in "-wal" is not counted as a second
    // copy. A numbered ending such as "-1" after the time is accepted.
    if (std::regex_match(name, aside)) names.push_back(name);
  }
  // directory_iterator promises no order, hence the sort.
  std::sort(names.begin(), names.end());
  return names;
}

std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(ServicesSqlitePrefsStore, ValuesAndClearSurviveReopening) {
  TempFolder dir;
  // None of the three folders exists, so the open has to make them all.
  const std::string path = dir / "not/yet/made/prefs.sqlite";
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
  // The length is given because a plain C string would stop at the NUL and make the key "a"; the
  // read of "a" below has to find nothing.
  const std::string nul_key("a\0b", 3);
  {
    Warnings w;
    const auto store = tb::open_prefs_store(path, w.sink());
    EXPECT_EQ(store->location(), path);
    // "level.2.stars" is written twice, 1 and then 3, so the second write has to replace the first
    // rather than add a row. The lowest and highest values test both ends of the 32-bit range.
    const Entries writes = {
        {"level.2.stars", 1}, {nul_key, 4}, {"low", lowest}, {"level.2.stars", 3}, {"high", highest}};
    for (const auto& [key, value] : writes) EXPECT_TRUE(store->write(key, value));
    EXPECT_TRUE(store->write(std::string_view(), 9));  // the empty key, with a null data pointer
    // Records live beside the integers: the same key is another entry, bytes stay bytes.
    EXPECT_TRUE(store->write_record("high", std::string("\0\xff ghost", 8)));
    EXPECT_TRUE(store->write_record("empty", std::string_view()));
    // Two bytes replace the eight written before, so a size of 2 after reopening shows that
    // nothing of the longer record is left.
    EXPECT_TRUE(store->write_record("high", std::string("\0\xff", 2)));
    EXPECT_EQ(w.lines, std::vector<std::string>{});
  }
  {
    Warnings w;
    const auto store = tb::open_prefs_store(path, w.sink());
    // Sorted by key and not by order of writing: the empty key comes first, then "a\0b", "high",
    // "level.2.stars" and "low".
    const Entries expected = {{"", 9}, {nul_key, 4}, {"high", highest}, {"level.2.stars", 3}, {"low", lowest}};
    EXPECT_EQ(store->entries(), expected);
    EXPECT_EQ(store->read(nul_key), 4);
    EXPECT_EQ(store->read("a"), 0);
    EXPECT_EQ(store->record_entries(), (RecordSizes{{"empty", 0}, {"high", 2}}));
    ASSERT_NE(store->read_record("high"), nullptr);
    EXPECT_EQ(*store->read_record("high"), std::string("\0\xff", 2));
    // "low" exists only as an integer, so asking for a record of that name gives null.
    EXPECT_EQ(store->read_record("low"), nullptr);
    EXPECT_TRUE(store->clear());
    EXPECT_EQ(w.lines, std::vector<std::string>{});
  }
  // One clear() has to empty both kinds of entry, so the integers and the records are each checked
  // on a fresh open.
  EXPECT_EQ(tb::open_prefs_store(path, {})->entries(), Entries{});
  EXPECT_EQ(tb::open_prefs_store(path, {})->record_entries(), RecordSizes{});
}

// The finish of a level stores its key for the first time, mid-frame: on disk when the
// write returns, and without a heap allocation.
TEST(ServicesSqlitePrefsStore, ANewShortKeyIsSavedDurablyWithoutAllocating) {
  TempFolder dir;
  const std::string path = dir / "prefs.sqlite";
  // The file and its tables are made here, and the store closes at the end of the statement, so
  // the count below covers neither.
  tb::open_prefs_store(path, {})->write("Sound", 1);
  {
    const auto store = tb::open_prefs_store(path, {});
    long allocated = 0;
    bool saved = false;
    {
      // The counter's scope holds the write alone. The results go into plain locals and are
      // checked after it ends, as the checks may allocate too.
      test::CountAllocations counter;
      saved = store->write("Level4", 1);
      allocated = counter.count();
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(allocated, 0);
    EXPECT_EQ(store->read("Level4"), 1);
  }
  // Opened again after the first store has closed, so "Level4" has to come from the file. Entries
  // are sorted, which puts it before "Sound".
  EXPECT_EQ(tb::open_prefs_store(path, {})->entries(), (Entries{{"Level4", 1}, {"Sound", 1}}));
}

TEST(ServicesSqlitePrefsStore, UnreadableFilesAreMovedAsideAndReplaced) {
  const auto real_store = [](const std::string& path) {
    const auto store = tb::open_prefs_store(path, {});
    // 600 keys of 27 to 29 characters come to over 16 KB, more than four pages of 4096 bytes, so
    // cutting the file in half loses whole pages of it.
    for (std::int32_t i = 0; i < 600; ++i) store->write("level." + std::to_string(i) + ".best_time_in_frames", i);
  };
  const auto cut_to = [](const std::string& path, std::uintmax_t size) { fs::resize_file(path, size); };
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"random bytes",
       [](const std::string& path) {
         // A fixed seed gives the same bytes in every run, so a failure can be repeated.
         std::mt19937 rng(7);
         std::string bytes(4096, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         spit(path, bytes);
       }},
      {"store cut inside its header",
       [&](const std::string& path) {
         real_store(path);
         // An SQLite header is 100 bytes long, so 50 ends inside it.
         cut_to(path, 50);
       }},
      {"store cut in half",
       [&](const std::string& path) {
         real_store(path);
         cut_to(path, fs::file_size(path) / 2);
       }},
      // Every row still reads, but the index that finds keys on write is broken.
      {"damaged key index",
       [&](const std::string& path) {
         real_store(path);
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_stmt* stmt = nullptr;
         // SQLite itself gives this name to the index behind the table's PRIMARY KEY; its root
         // page is the one to spoil.
         sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'", -1, &stmt,
                            nullptr);
         // 0 stands for a row that was not found. The assertion below then stops the case, as it
         // does for page 1, which holds the schema and not the index.
         const std::int64_t root = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
         sqlite3_finalize(stmt);
         sqlite3_close(db);
         ASSERT_GT(root, 1);
         std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         // Pages are numbered from 1, so page n starts at (n - 1) * 4096: root page 3 would start
         // at byte 8192.
         file.seekp((root - 1) * 4096);
         // No valid b-tree page begins with 0xff, so the index can't be walked, while the pages
         // holding the rows stay as they were.
         file << std::string(4096, '\xff');
       }},
      // Every page is sound, but a row's key differs from the one its index entry holds:
      // a write of 'Level3' would update the 'Levelx' row and the next start would read 0.
      {"key index out of step with the rows",
       [](const std::string& path) {
         run_sql(path,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                 "INSERT INTO prefs VALUES('Level3', 0)");
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_stmt* stmt = nullptr;
         sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'prefs'", -1, &stmt, nullptr);
         const std::int64_t root = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
         sqlite3_finalize(stmt);
         sqlite3_close(db);
         std::string bytes = slurp(path);
         // The key is stored in the table's row and again in its index, so the search starts at
         // the table's own page to change only the row.
         const std::size_t row = bytes.find("Level3", static_cast<std::size_t>(root - 1) * 4096);
         // find gives npos, the largest size_t, when there is no match, so this one check covers
         // both a missing key and one on a later page.
         ASSERT_LT(row, static_cast<std::size_t>(root) * 4096) << "the row is not on the table's page";
         // The new key is as long as the old one, so no offset or length inside the page has to
         // change.
         bytes.replace(row, 6, "Levelx");
         spit(path, bytes);
       }},
      {"prefs table of another shape",
       [](const std::string& path) {
         run_sql(path, "CREATE TABLE prefs(name TEXT, score REAL); INSERT INTO prefs VALUES('best', 1.5)");
       }},
      {"records table of another shape",
       [](const std::string& path) {
         // The prefs table is sound here and only records is wrong, yet the file is still expected
         // to be replaced as a whole.
         run_sql(path,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                 "CREATE TABLE records(key TEXT, bytes TEXT); INSERT INTO records VALUES('Ghost3', 'fast')");
       }},
      {"prefs is a view",
       [](const std::string& path) { run_sql(path, "CREATE VIEW prefs AS SELECT 'best' AS key, 1 AS value"); }},
      {"text value",
       [](const std::string& path) {
         // INTEGER is only an affinity in SQLite, so 'fast' stays text in that column. The good
         // 'music' row does not save the file: the new store is expected to start empty.
         run_sql(path,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                 "INSERT INTO prefs VALUES('music', 1), ('best', 'fast')");
       }},
      {"value beyond 32 bits",
       [](const std::string& path) {
         // 4294967296 is 2^32, whose low 32 bits are all zero, so a plain cut to 32 bits would
         // read it as 0 with no sign of trouble.
         run_sql(path,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                 "INSERT INTO prefs VALUES('best', 4294967296)");
       }},
      // The bad row sits in the -wal only: it has to travel with the main file.
      {"bad value still in the -wal",
       [](const std::string& path) {
         // 2.5 has no exact integer form, so SQLite keeps it as a REAL in the INTEGER column.
         run_sql(path,
                 "PRAGMA journal_mode=WAL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                 "INSERT INTO prefs VALUES('best', 2.5)",
                 true);
       }},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string path = dir / "prefs.sqlite";
    c.make(path);
    // The bytes are read before the open, which moves the files. The -wal is listed only for a
    // case that left one behind.
    std::vector<std::pair<std::string, std::string>> found;  // suffix, bytes
    for (const char* suffix : {"", "-wal"}) {
      if (fs::exists(path + suffix)) found.emplace_back(suffix, slurp(path + suffix));
    }
    {
      Warnings w;
      const auto store = tb::open_prefs_store(path, w.sink());
      const std::vector<std::string> aside = moved_aside_in(dir.path());
      ASSERT_EQ(aside.size(), 1u);
      const std::string copy = dir / aside[0];
      ASSERT_EQ(w.lines.size(), 1u);
      // The space after the path matters: the copy's name begins with the same path, so without it
      // the copy alone would satisfy this check.
      EXPECT_NE(w.lines[0].find(path + " "), std::string::npos) << w.lines[0];
      EXPECT_NE(w.lines[0].find(copy), std::string::npos) << w.lines[0];
      // Each companion has to keep its suffix on the copy's new name, as SQLite looks for a -wal
      // under the name of its main file.
      for (const auto& [suffix, bytes] : found)
        EXPECT_TRUE(slurp(copy + suffix) == bytes) << "changed: " << copy << suffix;
      EXPECT_EQ(store->location(), path);
      EXPECT_EQ(store->entries(), Entries{});
      EXPECT_TRUE(store->write("best", 5));
    }
    Warnings w;
    // The second open has to find the new value and give no warning, which shows that the
    // replacement is itself a sound store.
    EXPECT_EQ(tb::open_prefs_store(path, w.sink())->entries(), (Entries{{"best", 5}}));
    EXPECT_EQ(w.lines, std::vector<std::string>{});
  }
}

TEST(ServicesSqlitePrefsStore, TheFilesOwnSchemaHasNoSayInWhatAWriteDoes) {
  TempFolder dir;
  const std::string path = dir / "prefs.sqlite";
  // Had either trigger run, it would have emptied the whole table after the write. The table
  // itself has the right shape, so the file is opened as a store and not moved aside.
  run_sql(path,
          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
          "INSERT INTO prefs VALUES('Level3', 1);"
          "CREATE TRIGGER undo_insert AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;"
          "CREATE TRIGGER undo_update AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END;");
  {
    Warnings w;
    const auto store = tb::open_prefs_store(path, w.sink());
    EXPECT_EQ(store->read("Level3"), 1);
    // A new key takes the insert and an existing one the update, so the two writes would set off
    // one trigger each.
    EXPECT_TRUE(store->write("Level4", 1));
    EXPECT_TRUE(store->write("Level3", 2));
    EXPECT_EQ(w.lines, std::vector<std::string>{});
  }
  EXPECT_EQ(tb::open_prefs_store(path, {})->entries(), (Entries{{"Level3", 2}, {"Level4", 1}}));
}

TEST(ServicesSqlitePrefsStore, EachDamagedFileKeepsItsOwnCopy) {
  TempFolder dir;
  const std::string path = dir / "prefs.sqlite";
  // Back to back, so both copies are likely stamped with the same second.
  const std::set<std::string> damaged = {"first damaged file", "second damaged file"};
  for (const std::string& bytes : damaged) {
    // In the second round this writes over the fresh store that the first open left at the path.
    spit(path, bytes);
    Warnings w;
    // The returned store is dropped at once, so it is closed before the next round writes over its
    // file.
    tb::open_prefs_store(path, w.sink());
    EXPECT_EQ(w.lines.size(), 1u);
  }
  std::set<std::string> copies;
  for (const std::string& name : moved_aside_in(dir.path())) copies.insert(slurp(dir / name));
  // Comparing sets leaves the order of the copies out of it, while a copy that had overwritten the
  // other would leave one text missing.
  EXPECT_EQ(copies, damaged);
}

TEST(ServicesSqlitePrefsStore, UnusableLocationFallsBackToMemory) {
  TempFolder dir;
  spit(dir / "plain", "a file, not a folder");
  fs::create_directory(dir / "folder");
  struct Case {
    const char* name;
    std::string path;
  };
  std::vector<Case> cases = {
      {"folder is a file", dir / "plain/prefs.sqlite"},
      {"folder below a file", dir / "plain/sub/prefs.sqlite"},
      {"path is a folder", dir / "folder"},
  };
  // A read-only folder stops everyone but root; tests often run as root, so the row is
  // only added where the permission actually bites.
  fs::create_directory(dir / "locked");
  // The owner may list and enter the folder but not create files in it.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  // Trying to create a file is the test itself: it works for root whatever the mode says, and then
  // the row is left out.
  const bool permissions_bite = !std::ofstream(dir / "locked/probe").is_open();
  std::error_code ec;
  fs::remove(dir / "locked/probe", ec);
  if (permissions_bite) cases.push_back({"read-only folder", dir / "locked/prefs.sqlite"});
  // Taken after the set-up, so the only changes it can show are those made by the opens below.
  const std::set<std::string> before = names_in(dir.path());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Warnings w;
    const auto store = tb::open_prefs_store(c.path, w.sink());
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_NE(w.lines[0].find(c.path), std::string::npos) << w.lines[0];
    // The store still works from memory, so the write and the read after it have to succeed
    // although nothing reaches a file.
    EXPECT_EQ(store->location(), ":memory:");
    EXPECT_TRUE(store->write("music", 2));
    EXPECT_EQ(store->read("music"), 2);
  }
  // Nothing was moved, replaced or added.
  EXPECT_EQ(names_in(dir.path()), before);
  EXPECT_EQ(slurp(dir / "plain"), "a file, not a folder");
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  fs::permissions(dir / "locked", fs::perms::owner_all);
}

// Holds a lock on the store from a second connection, then lets go after `hold`.
class LockHolder {
 public:
  LockHolder(const std::string& path, const char* begin, std::chrono::milliseconds hold) {
    sqlite3_open(path.c_str(), &db_);
    // begin decides how strong the lock is: BEGIN EXCLUSIVE shuts out readers of a
    // rollback-journal store, BEGIN IMMEDIATE only other writers. The result is stored before the
    // thread starts.
    locked_ = sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    release_ = std::thread([this, hold] {
      std::this_thread::sleep_for(hold);
      sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    });
  }
  ~LockHolder() {
    // The thread has to commit before the connection closes, so the destructor waits out whatever
    // is left of the hold.
    release_.join();
    sqlite3_close(db_);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool locked() const { return locked_; }

 private:
  sqlite3* db_ = nullptr;
  bool locked_ = false;
  std::thread release_;
};

TEST(ServicesSqlitePrefsStore, LockedStoreIsWaitedForNotMovedAside) {
  TempFolder dir;
  const std::string path = dir / "prefs.sqlite";
  // A rollback-journal store, where an exclusive lock keeps even readers out.
  run_sql(path,
          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
          "INSERT INTO prefs VALUES('best', 42)");
  Warnings w;
  // Declared outside the blocks because the same store is opened under the first lock and written
  // to under the second.
  std::unique_ptr<tb::PrefsStore> store;
  {
    LockHolder lock(path, "BEGIN EXCLUSIVE", 300ms);
    ASSERT_TRUE(lock.locked());
    const auto start = std::chrono::steady_clock::now();
    store = tb::open_prefs_store(path, w.sink());
    // The holder's sleep may begin a little before start is taken, so the check allows 50 ms less
    // than the 300 ms hold.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms) << "the lock was not in the way";
  }
  EXPECT_EQ(store->location(), path);
  EXPECT_EQ(store->read("best"), 42);
  {
    // Reading would be allowed under this lock, so it is the write that has to wait for the
    // COMMIT.
    LockHolder lock(path, "BEGIN IMMEDIATE", 300ms);
    ASSERT_TRUE(lock.locked());
    EXPECT_TRUE(store->write("best", 43));
  }
  EXPECT_EQ(w.lines, std::vector<std::string>{});
  EXPECT_TRUE(moved_aside_in(dir.path()).empty());
  store.reset();
  EXPECT_EQ(tb::open_prefs_store(path, {})->read("best"), 43);
}

// Runs body(fd) in a forked child that reports over a pipe, and returns the read end.
int spawn(pid_t& pid, const std::function<void(int)>& body) {
  // fds[0] is the end to read from and fds[1] the end to write to.
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // The child ends with _exit, which skips the destructors of everything it inherited; otherwise
  // its copy of the test's TempFolder would delete the folder while the parent still uses it.
  if (pid == 0) {
    ::close(fds[0]);
    body(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  // The parent has closed its own write end, so reading meets the end of the data once the child
  // exits. With that end still open, receive_all would wait for ever. The caller owns this
  // descriptor and still has to wait for pid.
  return fds[0];
}

void send(int fd, std::int32_t value) {
  // A failed or short write ends the child with status 3, which the parent's check of the exit
  // status then reports.
  if (::write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) ::_exit(3);
}

std::vector<std::int32_t> receive_all(int fd) {
  // Reads whole values until the child's end closes, then closes the descriptor. The callers do
  // this before waitpid, so a child can't be left blocked on a full pipe while the parent waits
  // for it.
  std::vector<std::int32_t> values;
  std::int32_t value = 0;
  while (::read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) values.push_back(value);
  ::close(fd);
  return values;
}

TEST(ServicesSqlitePrefsStore, FailedWriteIsKeptWarnedOnceAndSavedLater) {
  TempFolder dir;
  const std::string path = dir / "prefs.sqlite";
  // The disk is made to refuse writes by a file-size limit, in a child so that the
  // limit can't touch the test runner's own files.
  pid_t pid = 0;
  const int from_child = spawn(pid, [&](int out) {
    ::signal(SIGXFSZ, SIG_IGN);
    Warnings w;
    const auto store = tb::open_prefs_store(path, w.sink());
    // This write comes before the limit, so the store is set up and there is a -wal to measure.
    send(out, store->write("a", 1));
    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    // Only the soft limit is lowered. The hard one stays, so the child may raise the limit again
    // later without special rights.
    rlimit full = unlimited;
    // With the limit at the -wal's present size, a write that would make the file grow fails.
    // SIGXFSZ is ignored above because its default action would kill the child instead of letting
    // the write return an error.
    full.rlim_cur = static_cast<rlim_t>(fs::file_size(path + "-wal"));
    ::setrlimit(RLIMIT_FSIZE, &full);
    send(out, store->write("b", 2));
    send(out, store->write("c", 3));
    send(out, store->write("b", 2));  // unchanged, but still unsaved: must not claim success
    send(out, store->read("b"));
    send(out, store->read("c"));
    // Three writes have failed by now, but a single warning is expected for them all.
    send(out, static_cast<std::int32_t>(w.lines.size()));
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    // The limit is back where it was, so this write has to succeed and bring "b" and "c" to disk
    // along with "d".
    send(out, store->write("d", 4));
    send(out, static_cast<std::int32_t>(w.lines.size()));
  });
  const std::vector<std::int32_t> got = receive_all(from_child);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  // One value for each send above, in the same order, so got[3] is the repeated write of "b" and
  // got[8] the last count of warnings.
  ASSERT_EQ(got.size(), 9u);
  EXPECT_EQ(got[0], 1) << "first write";
  EXPECT_EQ(got[1], 0) << "write on a full disk";
  EXPECT_EQ(got[2], 0) << "second write on a full disk";
  EXPECT_EQ(got[3], 0) << "rewriting an unsaved value";
  EXPECT_EQ(got[4], 2) << "unsaved value still read";
  EXPECT_EQ(got[5], 3) << "unsaved value still read";
  EXPECT_EQ(got[6], 1) << "warnings while the disk was full";
  EXPECT_EQ(got[7], 1) << "write once the disk takes them again";
  EXPECT_EQ(got[8], 1) << "warnings in all";
  // The good write carried the earlier failures with it.
  EXPECT_EQ(tb::open_prefs_store(path, {})->entries(), (Entries{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}));
}

// Every file of folder with its bytes: what a look at a store must leave as it was.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  // Keyed by name, so comparing two snapshots shows an added or missing file, such as a new -wal,
  // as well as changed bytes.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = slurp(entry.path());
  return files;
}

TEST(ServicesSqlitePrefsStore, AnotherProgramsDatabaseIsRefusedAndLeftAsItWas) {
  const struct {
    const char* name;
    const char* sql;
  } cases[] = {
      {"a table of its own", "CREATE TABLE notes(id INTEGER PRIMARY KEY, t TEXT); INSERT INTO notes(t) VALUES('x')"},
      {"in WAL mode", "PRAGMA journal_mode=WAL; CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('x')"},
      {"a prefs table beside its own tables",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL); INSERT INTO prefs VALUES('Level3', "
       "1);"
       "CREATE TABLE users(name TEXT)"},
      {"a view of its own", "CREATE VIEW versions AS SELECT 1 AS v"},
  };
  for (const auto& c : cases) {
    for (const tb::PrefsAccess access : {tb::PrefsAccess::play, tb::PrefsAccess::look}) {
      // Each case runs on a fresh file for both kinds of access, because a refusal must not depend
      // on whether the caller means to write.
      SCOPED_TRACE(std::string(c.name) + (access == tb::PrefsAccess::play ? ", play" : ", look"));
      TempFolder dir;
      const std::string path = dir / "app.db";
      run_sql(path, c.sql);
      const auto before = snapshot(dir.path());
      Warnings w;
      std::string refusal;
      EXPECT_EQ(tb::open_prefs_store(path, w.sink(), access, refusal), nullptr);
      // rfind with position 0 can match only at the very start, so this asks whether the refusal
      // begins with that text.
      EXPECT_EQ(refusal.rfind(path + ": an SQLite database of another program (it holds the ", 0), 0u) << refusal;
      EXPECT_EQ(refusal.find('\n'), std::string::npos);
      EXPECT_EQ(w.lines, std::vector<std::string>{});
      EXPECT_EQ(snapshot(dir.path()), before);
      // The callers that need a store get one in memory, with the refusal as its warning.
      const auto store = tb::open_prefs_store(path, w.sink());
      EXPECT_EQ(store->location(), ":memory:");
      ASSERT_EQ(w.lines.size(), 1u);
      EXPECT_NE(w.lines[0].find(refusal), std::string::npos) << w.lines[0];
      EXPECT_EQ(snapshot(dir.path()), before);
    }
  }
}

TEST(ServicesSqlitePrefsStore, ALookReadsWhatIsThereAndWritesNothing) {
  TempFolder dir;
  Warnings w;
  std::string refusal;
  {
    SCOPED_TRACE("no store yet");
    const auto store = tb::open_prefs_store(dir / "not/made/prefs.sqlite", w.sink(), tb::PrefsAccess::look, refusal);
    ASSERT_NE(store, nullptr) << refusal;
    EXPECT_EQ(store->entries(), Entries{});
    // Not even the first missing folder may be made: a look at a store that doesn't exist gives an
    // empty one.
    EXPECT_FALSE(fs::exists(dir / "not"));
  }
  const std::string path = dir / "prefs.sqlite";
  {
    // The writer closes at the end of this block. As the last connection, it folds the -wal into
    // the main file and removes it, which the next block counts on.
    const auto writer = tb::open_prefs_store(path, {});
    writer->write("Level3", 1);
    writer->write("Music", 1);
  }
  {
    SCOPED_TRACE("a store at rest");
    const auto before = snapshot(dir.path());
    ASSERT_EQ(before.size(), 1u);  // the -wal went with the last writer
    const auto store = tb::open_prefs_store(path, w.sink(), tb::PrefsAccess::look, refusal);
    ASSERT_NE(store, nullptr) << refusal;
    EXPECT_EQ(store->entries(), (Entries{{"Level3", 1}, {"Music", 1}}));
    EXPECT_EQ(snapshot(dir.path()), before);
  }
  {
    SCOPED_TRACE("a store a running game holds open");
    const auto game = tb::open_prefs_store(path, {});
    ASSERT_TRUE(game->write("Level4", 1));  // in the -wal only, for now
    const auto store = tb::open_prefs_store(path, w.sink(), tb::PrefsAccess::look, refusal);
    ASSERT_NE(store, nullptr) << refusal;
    // A look that read only the main file would miss the value and give 0.
    EXPECT_EQ(store->read("Level4"), 1);
  }
  // Cut short, with a header whose read version still says WAL: SQLite's read-only mode
  // would make a -wal and -shm for it (found by the fuzzer).
  std::string cut = slurp(path).substr(0, 53);
  // Byte 18 is the version for writing and byte 19 the one for reading, where 1 means a rollback
  // journal and 2 means WAL. Only the first is changed, so the two disagree.
  cut[18] = 1;
  for (const std::string& damaged : {std::string("progress of a crashed phone"), cut}) {
    SCOPED_TRACE("a damaged store");
    spit(path, damaged);
    const auto before = snapshot(dir.path());
    EXPECT_EQ(tb::open_prefs_store(path, w.sink(), tb::PrefsAccess::look, refusal), nullptr);
    // Asks whether the message begins with this text; what follows the bracket is left open, as
    // the two files may be refused for different reasons.
    EXPECT_EQ(refusal.rfind(path + ": not a readable preferences store (", 0), 0u) << refusal;
    EXPECT_EQ(snapshot(dir.path()), before);  // moved aside only by a run that plays
  }
  // Holds for the whole test: what a look has to say comes back in refusal, and the sink gets
  // nothing.
  EXPECT_EQ(w.lines, std::vector<std::string>{});
}

// A store the process may read but not write: a read-only file, a read-only folder, a
// disk that is full at the open. Played from a child, as a user the permissions stop
// (root passes them all), or with its file size limit at 0.
TEST(ServicesSqlitePrefsStore, AStoreThatCanBeReadButNotWrittenGivesWhatItHolds) {
  // Sent alone in place of the seven results; the other values expected from the child are 0 or 1,
  // so it can't be taken for one of them.
  constexpr std::int32_t skipped = -7;
  const struct {
    const char* name;
    fs::perms folder;
    fs::perms file;
    bool full_disk;
  } cases[] = {
      {"read-only file", fs::perms::all, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false},
      {"read-only folder",
       fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
           fs::perms::others_read | fs::perms::others_exec,
       fs::perms::all, false},
      {"full disk at open", fs::perms::owner_all, fs::perms::owner_read | fs::perms::owner_write, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string path = dir / "prefs.sqlite";
    {
      const auto writer = tb::open_prefs_store(path, {});
      writer->write("Level3", 1);
      writer->write("Controls", 1);
    }
    // Read after the writer has closed, so these bytes are the whole store, to be compared again
    // at the end.
    const std::string stored = slurp(path);
    fs::permissions(path, c.file);
    fs::permissions(dir.path(), c.folder);
    pid_t pid = 0;
    const int from_child = spawn(pid, [&](int out) {
      // A limit of 0 makes any write that would extend a regular file fail, while the pipe to the
      // parent is not affected. In the other cases root gives up its group before its user, as it
      // could no longer change the group afterwards.
      if (c.full_disk) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
      } else if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        ::_exit(4);
      }
      // Checked after the change of user, since access() goes by the real user. If both the file
      // and the folder can still be written, the case would prove nothing.
      if (!c.full_disk && ::access(path.c_str(), W_OK) == 0 && ::access(dir.path().c_str(), W_OK) == 0) {
        send(out, skipped);
        // Leaves only this body; spawn then ends the child with status 0.
        return;
      }
      Warnings w;
      std::string refusal;
      const auto look = tb::open_prefs_store(path, w.sink(), tb::PrefsAccess::look, refusal);
      // The null check comes first, so a refused look is sent as 0 instead of crashing the child.
      send(out, look != nullptr && look->entries() == Entries{{"Controls", 1}, {"Level3", 1}});
      const auto store = tb::open_prefs_store(path, w.sink());
      send(out, store->read("Level3"));
      send(out, store->read("Controls"));
      send(out, store->write("Level4", 1));
      send(out, store->write("Level5", 1));
      // The value can't have reached the file, so it has to come from what the running store keeps
      // in memory.
      send(out, store->read("Level4"));
      send(out, static_cast<std::int32_t>(w.lines.size()));
    });
    const std::vector<std::int32_t> got = receive_all(from_child);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The permissions go back before the first assertion, which may leave the test early; without
    // write permission on the folder its files couldn't be deleted.
    fs::permissions(dir.path(), fs::perms::owner_all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    if (got.size() == 1 && got[0] == skipped) continue;  // nothing here stops this user writing
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0], 1) << "what a look read";
    EXPECT_EQ(got[1], 1) << "Level3 as the game reads it";
    EXPECT_EQ(got[2], 1) << "Controls as the game reads it";
    EXPECT_EQ(got[5], 1) << "a new value, read back";
    EXPECT_EQ(got[6], 1) << "warnings: one, for the open or the first write";
    // The main file has to be the same byte for byte, although two writes were tried on it.
    EXPECT_EQ(slurp(path), stored);
  }
}

TEST(ServicesSqlitePrefsStore, DefaultPathFollowsXdgThenHome) {
  // XDG_DATA_HOME counts only when it is an absolute path, so an unset, empty or relative value
  // falls through to HOME. A slash at its end must not be doubled, and with neither variable set
  // the store lives in memory.
  const struct {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/data/x", "/home/p", "/data/x/trailbound/prefs.sqlite"},
      {"/data/x/", "/home/p", "/data/x/trailbound/prefs.sqlite"},
      {nullptr, "/home/p", "/home/p/.local/share/trailbound/prefs.sqlite"},
      {"", "/home/p", "/home/p/.local/share/trailbound/prefs.sqlite"},
      {"relative/data", "/home/p", "/home/p/.local/share/trailbound/prefs.sqlite"},
      {nullptr, nullptr, ":memory:"},
  };
  test::EnvOverride env;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg != nullptr ? c.xdg : "(unset)"));
    // A null entry stands for a variable that is not set, which the table keeps apart from one set
    // to an empty string.
    env.set("XDG_DATA_HOME", c.xdg);
    env.set("HOME", c.home);
    EXPECT_EQ(tb::default_prefs_path(), c.expected);
  }
}

}  // namespace sqlite_prefs_store_test
}  // namespace
