#include "engine/services/native/sqlite_store_read.h"

#include <limits>
#include <span>

#include "engine/core/one_line.h"
#include "engine/services/native/sqlite_db.h"

namespace tb::sqlite {

namespace {

struct Column {
  const char* name;
  const char* type;
  int not_null;
  int primary_key;
};

// Checks that table, if there, has exactly the columns the store makes; anything else was
// written by someone else. there tells whether it exists.
int check_table(sqlite3* db, const char* table, std::span<const Column> expected, bool& there, std::string& problem) {
  Stmt stmt;
  int rc = prepare(db, "SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE", stmt);
  if (rc != SQLITE_OK) return rc;
  sqlite3_bind_text(stmt.get(), 1, table, -1, static_bytes);
  rc = sqlite3_step(stmt.get());
  there = rc == SQLITE_ROW;
  if (rc == SQLITE_DONE) return SQLITE_OK;
  if (rc != SQLITE_ROW) return rc;
  if (const std::string type = column_string(stmt.get(), 0); type != "table") {
    problem = "'" + std::string(table) + "' is a " + type + ", not a table";
    return SQLITE_CORRUPT;
  }
  rc = prepare(db, ("PRAGMA table_info(" + std::string(table) + ")").c_str(), stmt);
  if (rc != SQLITE_OK) return rc;
  std::size_t count = 0;
  bool same = true;
  std::string found;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const std::string name = column_string(stmt.get(), 1);
    const std::string type = column_string(stmt.get(), 2);
    found += (found.empty() ? "" : ", ") + name + (type.empty() ? "" : " " + type);
    if (count < expected.size()) {
      const Column& want = expected[count];
      same = same && sqlite3_stricmp(name.c_str(), want.name) == 0 && sqlite3_stricmp(type.c_str(), want.type) == 0 &&
             sqlite3_column_int(stmt.get(), 3) == want.not_null &&
             sqlite3_column_int(stmt.get(), 5) == want.primary_key;
    }
    ++count;
  }
  if (rc != SQLITE_DONE) return rc;
  if (!same || count != expected.size()) {
    problem = one_line("the " + std::string(table) + " table has columns (" + found + ")");
    return SQLITE_CORRUPT;
  }
  return SQLITE_OK;
}

}  // namespace

// Reads and checks what the file holds, before anything is written to it, so a damaged
// file is moved aside exactly as it was found. Returns an SQLite code; SQLITE_CORRUPT with
// `problem` set when the file is a database but not a store we can read.
int load(sqlite3* db, Contents& contents, std::string& problem, bool& foreign) {
  Stmt stmt;
  // A table of any other name (or an index, view or trigger of one) was made by another
  // program: its database is none of ours to check, move or repair.
  int rc = prepare(db,
                   "SELECT type, name FROM sqlite_master WHERE lower(tbl_name) NOT IN ('prefs', 'records') "
                   "ORDER BY name LIMIT 1",
                   stmt);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) {
    foreign = true;
    problem = one_line("an SQLite database of another program (it holds the " + column_string(stmt.get(), 0) + " '" +
                       column_string(stmt.get(), 1) + "'), not the game's preferences; left as it was");
    return SQLITE_CORRUPT;
  }
  if (rc != SQLITE_DONE) return rc;

  // The full check, not the quick one: only it compares the key index with the rows.
  // A key missing from the index would let a write add a second row under that key
  // instead of replacing it, and the next start would read the old value back. The
  // store is a few pages, so the full check costs nothing worth saving.
  rc = prepare(db, "PRAGMA integrity_check(1)", stmt);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
  if (rc == SQLITE_ROW) {
    const std::string verdict = column_string(stmt.get(), 0);
    if (verdict != "ok") {
      problem = one_line("integrity check failed: " + verdict);
      return SQLITE_CORRUPT;
    }
  }

  constexpr Column prefs_columns[] = {{"key", "TEXT", 1, 1}, {"value", "INTEGER", 1, 0}};
  constexpr Column record_columns[] = {{"key", "TEXT", 1, 1}, {"bytes", "BLOB", 1, 0}};
  bool prefs_there = false;
  bool records_there = false;
  rc = check_table(db, "prefs", prefs_columns, prefs_there, problem);
  if (rc == SQLITE_OK) rc = check_table(db, "records", record_columns, records_there, problem);
  if (rc != SQLITE_OK) return rc;

  Contents loaded;
  if (prefs_there) {
    rc = prepare(db, "SELECT key, value FROM prefs", stmt);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
      if (sqlite3_column_type(stmt.get(), 0) != SQLITE_TEXT) {
        problem = "a key is not text";
        return SQLITE_CORRUPT;
      }
      const sqlite3_int64 value = sqlite3_column_int64(stmt.get(), 1);
      if (sqlite3_column_type(stmt.get(), 1) != SQLITE_INTEGER || value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max()) {
        problem = one_line("the value under '" + column_string(stmt.get(), 0) + "' is not a 32-bit integer");
        return SQLITE_CORRUPT;
      }
      if (!loaded.values.emplace(column_string(stmt.get(), 0), static_cast<std::int32_t>(value)).second) {
        problem = one_line("the key '" + column_string(stmt.get(), 0) + "' is stored twice");
        return SQLITE_CORRUPT;
      }
    }
    if (rc != SQLITE_DONE) return rc;
  }
  if (records_there) {
    // A record's bytes are read only when its size (which SQLite knows without reading
    // them) is one the game writes.
    rc = prepare(db,
                 "SELECT key, typeof(bytes), length(bytes), CASE WHEN length(bytes) <= ?1 THEN bytes END "
                 "FROM records",
                 stmt);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_int64(stmt.get(), 1, static_cast<sqlite3_int64>(max_record_bytes));
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
      if (sqlite3_column_type(stmt.get(), 0) != SQLITE_TEXT || column_string(stmt.get(), 1) != "blob") {
        problem = one_line("the record '" + column_string(stmt.get(), 0) + "' is not a key and its bytes");
        return SQLITE_CORRUPT;
      }
      const sqlite3_int64 length = sqlite3_column_int64(stmt.get(), 2);
      if (length > static_cast<sqlite3_int64>(max_record_bytes)) {
        loaded.unread.emplace_back(column_string(stmt.get(), 0), length);
        continue;
      }
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt.get(), 3));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), 3));
      if (!loaded.records.add(column_string(stmt.get(), 0), std::string(bytes == nullptr ? "" : bytes, size))) {
        problem = one_line("the record '" + column_string(stmt.get(), 0) + "' is stored twice");
        return SQLITE_CORRUPT;
      }
    }
    if (rc != SQLITE_DONE) return rc;
  }
  contents = std::move(loaded);
  return SQLITE_OK;
}

}  // namespace tb::sqlite
