#pragma once
// Native builds only: what the SQLite store's files share: owning handles, the wait for
// another process's lock, and the few calls every query makes.
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/one_line.h"

namespace tb::sqlite {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Long enough to ride out another instance's write or a `prefs` command, short enough
// that a stuck lock only delays the start.
constexpr int busy_timeout_ms = 4000;

// SQLITE_STATIC without the C cast the macro carries: the bytes outlive the step.
constexpr sqlite3_destructor_type static_bytes = nullptr;

constexpr const char* create_table_sql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* create_records_sql =
    "CREATE TABLE IF NOT EXISTS records(key TEXT PRIMARY KEY NOT NULL, bytes BLOB NOT NULL)";

inline bool is_busy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLite waits out another connection's lock inside a call for the busy timeout, but
// not everywhere: a read snapshot gone stale, a log another connection is setting up
// or a change of journal mode come back busy at once. Those are tried again until the
// same time has passed, so a write is lost only to a lock held past the wait.
template <class F>
int retrying(F&& attempt) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(busy_timeout_ms);
  for (;;) {
    const int rc = attempt();
    if (!is_busy(rc) || std::chrono::steady_clock::now() >= until) return rc;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

inline bool is_corruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Call right after the failing call: SQLite keeps only the latest message.
inline std::string error_text(sqlite3* db, int rc) {
  if (db == nullptr) return sqlite3_errstr(rc);
  std::string text = sqlite3_errmsg(db);
  if (const int os_error = sqlite3_system_errno(db); os_error != 0) {
    text += ": " + std::generic_category().message(os_error);
  }
  return one_line(text);
}

inline int prepare(sqlite3* db, const char* sql, Stmt& out, unsigned flags = 0) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
  out.reset(raw);
  return rc;
}

inline int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

inline std::string column_string(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text == nullptr ? std::string()
                         : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

}  // namespace tb::sqlite
