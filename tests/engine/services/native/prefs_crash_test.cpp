// Progress survives a crash: a child process writes the game's keys through the real
// store, one durable write after another, and reports each write that returned; it is
// killed with SIGKILL at seeded random moments (while opening, mid-write, after the log
// was checkpointed), and after every kill the store must open cleanly, pass SQLite's
// full integrity check and hold every reported write; a best time killed as it is stored
// is there with its own ghost, or neither is. TRAILBOUND_CRASH_SEED replays another seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/prefs_store.h"
#include "tests/support/temp_dir.h"

namespace {
namespace prefs_crash_test {

constexpr const char* keys[] = {"Level0", "Level1", "Level2", "Level3", "Level4", "Level5",
                                "Level6", "Level7", "Level8", "Level9", "Music",  "Controls"};
constexpr std::int32_t key_count = static_cast<std::int32_t>(std::size(keys));

// Write number n stores n under keys[n % key_count]: every write is a new value, so a
// stored value tells exactly which write put it there.
const char* key_of(std::int32_t n) { return keys[n % key_count]; }

void send(int fd, std::int32_t value) {
  if (::write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) ::_exit(3);
}

// The child: carries on from the highest value stored, reports each write once it has
// returned true, and -1 if it cannot go on (it never stops on its own otherwise).
[[noreturn]] void write_forever(const std::string& path, int out) {
  bool warned = false;
  const auto store = tb::open_prefs_store(path, [&](std::string_view) { warned = true; });
  std::int32_t n = 0;
  for (const char* key : keys) n = std::max(n, store->read(key));
  for (++n; !warned; ++n) {
    if (!store->write(key_of(n), n)) break;
    send(out, n);
  }
  send(out, -1);
  ::_exit(1);
}

std::vector<std::int32_t> receive_all(int fd) {
  std::vector<std::int32_t> values;
  std::int32_t value = 0;
  while (::read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) values.push_back(value);
  ::close(fd);
  return values;
}

// SQLite's own verdict on the file as the kill left it, read by another connection.
std::string integrity_of(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return verdict;
}

unsigned crash_seed() {
  const char* env = std::getenv("TRAILBOUND_CRASH_SEED");
  return env != nullptr ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20261223u;
}

TEST(ServicesPrefsCrash, AWriterKilledAtAnyMomentKeepsEveryWriteThatReturned) {
  test::TempDir dir;
  const std::string path = dir / "prefs.sqlite";
  const unsigned seed = crash_seed();
  SCOPED_TRACE("TRAILBOUND_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  // Mostly mid-write; some kills land while the child is still opening the store, and
  // some runs last over a thousand writes, so the log is checkpointed into the main file
  // while the writer goes on (each reopening below starts a fresh log).
  const auto pick_delay = [&rng]() -> std::chrono::microseconds {
    const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    if (kind == 0) return std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(rng));
    if (kind == 1) return std::chrono::microseconds(std::uniform_int_distribution<int>(1000000, 1400000)(rng));
    return std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 30000)(rng));
  };

  std::map<std::string, std::int32_t> held;  // per key, the last write known to be saved
  std::int32_t highest = 0;                  // the last write known to be saved, any key
  std::int32_t reported_in_all = 0;
  constexpr int rounds = 60;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      write_forever(path, fds[1]);
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(pick_delay());
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::vector<std::int32_t> reported = receive_all(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own";
    for (const std::int32_t n : reported) {
      ASSERT_EQ(n, highest + 1) << "writes out of order";
      held[key_of(n)] = n;
      highest = n;
    }
    reported_in_all += static_cast<std::int32_t>(reported.size());
    // The write under way at the kill may have been saved without being reported.
    const std::int32_t in_flight = highest + 1;

    if (std::filesystem::exists(path)) {
      ASSERT_EQ(integrity_of(path), "ok");
    } else {
      ASSERT_EQ(highest, 0) << "writes reported, but no store";  // killed before it made the file
    }
    std::vector<std::string> warnings;
    const auto store = tb::open_prefs_store(path, [&](std::string_view line) { warnings.emplace_back(line); });
    ASSERT_EQ(warnings, std::vector<std::string>{});
    ASSERT_EQ(store->location(), path);
    for (const char* key : keys) {
      const std::int32_t stored = store->read(key);
      const auto it = held.find(key);
      const std::int32_t expected = it == held.end() ? 0 : it->second;
      if (stored == in_flight && key == std::string(key_of(in_flight))) {
        held[key] = in_flight;
        highest = in_flight;
      } else {
        ASSERT_EQ(stored, expected) << "key " << key;
      }
    }
    ASSERT_EQ(store->entries().size(), held.size()) << "keys nobody wrote";
  }
  EXPECT_GT(reported_in_all, rounds) << "the writer hardly got to write";
  // Nothing was ever taken for a damaged file.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  }
}

// The child of the test below: ever better times, each with its own ghost.
[[noreturn]] void finish_forever(const std::string& path, int out) {
  const auto store = tb::open_prefs_store(path, {});
  for (std::int32_t ms = 1000000; ms > 0; --ms) {
    if (store->write_best("BestTime0", ms, "Ghost0", "the run of " + std::to_string(ms)) != tb::BestWrite::stored)
      break;
    send(out, ms);
  }
  send(out, -1);
  ::_exit(1);
}

TEST(ServicesPrefsCrash, AGameKilledAsItStoresABestTimeLeavesTheTimeWithItsOwnGhostOrNeither) {
  test::TempDir dir;
  const std::string path = dir / "prefs.sqlite";
  std::mt19937 rng(crash_seed());
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      finish_forever(path, fds[1]);
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::vector<std::int32_t> reported = receive_all(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game stopped on its own";
    {
      std::vector<std::string> warnings;
      const auto store = tb::open_prefs_store(path, [&](std::string_view line) { warnings.emplace_back(line); });
      ASSERT_EQ(warnings, std::vector<std::string>{});
      const std::int32_t best = store->read("BestTime0");
      const std::string* ghost = store->read_record("Ghost0");
      if (best == 0) {
        EXPECT_EQ(ghost, nullptr);
        EXPECT_TRUE(reported.empty());
      } else {
        ASSERT_NE(ghost, nullptr) << "a best time without its ghost";
        EXPECT_EQ(*ghost, "the run of " + std::to_string(best));
        if (!reported.empty()) {
          EXPECT_LE(best, reported.back()) << "a reported time was lost";
        }
      }
    }
    // Each round's game starts on a fresh store, its times counting down from the same start.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(path + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
  }
}

}  // namespace prefs_crash_test
}  // namespace
