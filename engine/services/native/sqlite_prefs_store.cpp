#include "engine/services/native/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/one_line.h"
#include "engine/services/native/store_files.h"
#include "engine/services/prefs_cache.h"

namespace tb {

namespace {

using Cache = std::map<std::string, std::int32_t, std::less<>>;
using Records = std::map<std::string, std::string, std::less<>>;

// The largest record read from a file: a ghost takes about a hundred kilobytes at
// most; anything larger is none of the game's and stays in the file unread.
constexpr std::size_t max_record_bytes = 1u << 20;

// What a store holds, as read from its file.
struct Contents {
  Cache values;
  Records records;
  std::vector<std::pair<std::string, std::int64_t>> unread;  // records past max_record_bytes, with their sizes
  void clear() {
    values.clear();
    records.clear();
    unread.clear();
  }
};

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

bool is_busy(int rc) {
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

bool is_corruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Call right after the failing call: SQLite keeps only the latest message.
std::string error_text(sqlite3* db, int rc) {
  if (db == nullptr) return sqlite3_errstr(rc);
  std::string text = sqlite3_errmsg(db);
  if (const int os_error = sqlite3_system_errno(db); os_error != 0) {
    text += ": " + std::generic_category().message(os_error);
  }
  return one_line(text);
}

int prepare(sqlite3* db, const char* sql, Stmt& out, unsigned flags = 0) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
  out.reset(raw);
  return rc;
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string column_string(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text == nullptr ? std::string()
                         : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

class SqlitePrefsStore final : public PrefsStore {
 public:
  SqlitePrefsStore(std::string path, Db db, Stmt upsert, Stmt upsert_record, Contents contents, PrefsWarning warn)
      : path_(std::move(path)),
        db_(std::move(db)),
        upsert_(std::move(upsert)),
        upsert_record_(std::move(upsert_record)),
        cache_(contents.values.size()),
        records_(std::move(contents.records)),
        warn_(std::move(warn)) {
    for (const auto& [key, value] : contents.values) cache_.set(key, value);
  }

  std::int32_t read(std::string_view key) const override {
    const std::int32_t* value = cache_.find(key);
    return value == nullptr ? 0 : *value;
  }

  bool write(std::string_view key, std::int32_t value) override {
    const std::int32_t* stored = cache_.find(key);
    const auto pending = unsaved_.find(key);
    // Scripts may write the same value every frame; it is on disk already, so skip the sync.
    if (stored != nullptr && *stored == value && pending == unsaved_.end()) return true;
    cache_.set(key, value);
    if (const int rc = retrying([&] { return save(key, value); }); rc != SQLITE_OK) {
      if (pending == unsaved_.end()) unsaved_.emplace(key);
      report("could not save to", rc);
      return false;
    }
    if (pending != unsaved_.end()) unsaved_.erase(pending);
    save_unsaved();
    return true;
  }

  std::vector<std::pair<std::string, std::int32_t>> entries() const override { return cache_.entries(); }

  const std::string* read_record(std::string_view key) const override {
    const auto it = records_.find(key);
    return it == records_.end() ? nullptr : &it->second;
  }

  bool write_record(std::string_view key, std::string_view bytes) override {
    records_.insert_or_assign(std::string(key), std::string(bytes));
    if (const int rc = retrying([&] { return save_record(key, bytes); }); rc != SQLITE_OK) {
      report("could not save to", rc);
      return false;
    }
    return true;
  }

  BestWrite write_best(std::string_view key, std::int32_t value, std::string_view record_key,
                       std::string_view bytes) override {
    std::optional<std::int32_t> stored;
    std::optional<std::string> stored_record;
    // The check and both writes in one transaction: another game on this store cannot
    // come between them, and a crash leaves both or neither.
    const int rc = retrying([&] {
      int r = exec(db_.get(), "BEGIN IMMEDIATE");
      if (r != SQLITE_OK) return r;
      r = read_stored(key, record_key, stored, stored_record);
      if (r == SQLITE_OK && !(stored && *stored > 0 && *stored <= value)) {
        stored.reset();
        r = save(key, value);
        if (r == SQLITE_OK) r = save_record(record_key, bytes);
      }
      if (r == SQLITE_OK) r = exec(db_.get(), "COMMIT");
      if (r != SQLITE_OK) exec(db_.get(), "ROLLBACK");
      return r;
    });
    if (rc == SQLITE_OK && stored) {
      // Another game's better time and its ghost: this run now knows them too.
      cache_.set(key, *stored);
      if (stored_record) records_.insert_or_assign(std::string(record_key), std::move(*stored_record));
      unsaved_.erase(std::string(key));
      return BestWrite::kept_better;
    }
    cache_.set(key, value);
    records_.insert_or_assign(std::string(record_key), std::string(bytes));
    if (rc != SQLITE_OK) {
      // Not saved later with the next good write, as a value is: without its check and
      // its ghost it could replace a better time another game stored meanwhile.
      report("could not save to", rc);
      return BestWrite::failed;
    }
    unsaved_.erase(std::string(key));
    return BestWrite::stored;
  }

  std::vector<std::pair<std::string, std::size_t>> record_entries() const override {
    std::vector<std::pair<std::string, std::size_t>> out;
    for (const auto& [key, bytes] : records_) out.emplace_back(key, bytes.size());
    return out;
  }

  bool clear() override {
    cache_.clear();
    unsaved_.clear();
    records_.clear();
    // Both tables or neither.
    const int rc = retrying([&] {
      int r = exec(db_.get(), "BEGIN IMMEDIATE");
      if (r == SQLITE_OK) r = exec(db_.get(), "DELETE FROM prefs");
      if (r == SQLITE_OK) r = exec(db_.get(), "DELETE FROM records");
      if (r == SQLITE_OK) r = exec(db_.get(), "COMMIT");
      if (r != SQLITE_OK) exec(db_.get(), "ROLLBACK");
      return r;
    });
    if (rc != SQLITE_OK) {
      report("could not clear", rc);
      return false;
    }
    return true;
  }

  std::string_view location() const override { return path_; }

 private:
  int save(std::string_view key, std::int32_t value) {
    sqlite3_stmt* stmt = upsert_.get();
    // A null data pointer would bind SQL NULL; the empty key is a real, empty string.
    const char* bytes = key.empty() ? "" : key.data();
    int rc = sqlite3_bind_text64(stmt, 1, bytes, key.size(), static_bytes, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, value);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_reset(stmt);
    // The key's bytes belong to the caller; don't keep pointing at them.
    sqlite3_clear_bindings(stmt);
    return rc;
  }

  int save_record(std::string_view key, std::string_view bytes) {
    sqlite3_stmt* stmt = upsert_record_.get();
    const char* key_bytes = key.empty() ? "" : key.data();
    // A null data pointer would bind SQL NULL: an empty record is an empty blob.
    int rc = sqlite3_bind_text64(stmt, 1, key_bytes, key.size(), static_bytes, SQLITE_UTF8);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_blob64(stmt, 2, bytes.empty() ? "" : bytes.data(), bytes.size(), static_bytes);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
  }

  // The value under key and the record under record_key as the file holds them now.
  int read_stored(std::string_view key, std::string_view record_key, std::optional<std::int32_t>& value,
                  std::optional<std::string>& record) {
    value.reset();
    record.reset();
    Stmt stmt;
    int rc = prepare(db_.get(), "SELECT value FROM prefs WHERE key = ?1", stmt);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_text64(stmt.get(), 1, key.empty() ? "" : key.data(), key.size(), static_bytes, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
      const sqlite3_int64 v = sqlite3_column_int64(stmt.get(), 0);
      if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        value = static_cast<std::int32_t>(v);
      rc = SQLITE_DONE;
    }
    if (rc != SQLITE_DONE) return rc;
    rc = prepare(db_.get(), "SELECT bytes FROM records WHERE key = ?1 AND length(bytes) <= ?2", stmt);
    if (rc == SQLITE_OK) {
      rc = sqlite3_bind_text64(stmt.get(), 1, record_key.empty() ? "" : record_key.data(), record_key.size(),
                               static_bytes, SQLITE_UTF8);
    }
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt.get(), 2, static_cast<sqlite3_int64>(max_record_bytes));
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt.get(), 0));
      record =
          std::string(bytes == nullptr ? "" : bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), 0)));
      rc = SQLITE_DONE;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Values whose save failed go out with the next good write, so a passing disk
  // problem loses nothing.
  void save_unsaved() {
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
      const std::int32_t* value = cache_.find(*it);
      if (value != nullptr && save(*it, *value) != SQLITE_OK) return;
      it = unsaved_.erase(it);
    }
  }

  void report(std::string_view what, int rc) {
    if (is_busy(rc)) {
      note_locked_out(one_line("prefs: " + std::string(what) + " " + path_ +
                               ": another process kept it locked for longer than " +
                               std::to_string(busy_timeout_ms / 1000) + " s"));
    }
    if (warned_) return;
    warned_ = true;
    const std::string why = error_text(db_.get(), rc);
    if (warn_) {
      warn_(one_line("prefs: " + std::string(what) + " " + path_ + " (" + why +
                     "); changes are kept in memory for this run"));
    }
  }

  std::string path_;
  Db db_;  // declared before the statements, so it closes after they are finalized
  Stmt upsert_;
  Stmt upsert_record_;
  PrefsCache cache_;
  Records records_;
  std::set<std::string, std::less<>> unsaved_;
  PrefsWarning warn_;
  bool warned_ = false;
};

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
      if (!loaded.records.emplace(column_string(stmt.get(), 0), std::string(bytes == nullptr ? "" : bytes, size))
               .second) {
        problem = one_line("the record '" + column_string(stmt.get(), 0) + "' is stored twice");
        return SQLITE_CORRUPT;
      }
    }
    if (rc != SQLITE_DONE) return rc;
  }
  contents = std::move(loaded);
  return SQLITE_OK;
}

// WAL with full sync: a commit is on disk when step returns, and a crash mid-write
// leaves the previous value readable.
int make_durable(sqlite3* db, Stmt& upsert, Stmt& upsert_record) {
  int rc = exec(db, "PRAGMA journal_mode=WAL");
  if (rc == SQLITE_OK) rc = exec(db, "PRAGMA synchronous=FULL");
  if (rc == SQLITE_OK) rc = exec(db, create_table_sql);
  if (rc == SQLITE_OK) {
    rc = prepare(db,
                 "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 upsert, SQLITE_PREPARE_PERSISTENT);
  }
  if (rc == SQLITE_OK) rc = exec(db, create_records_sql);
  if (rc == SQLITE_OK) {
    rc = prepare(db,
                 "INSERT INTO records(key, bytes) VALUES(?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET bytes = excluded.bytes",
                 upsert_record, SQLITE_PREPARE_PERSISTENT);
  }
  return rc;
}

struct Attempt {
  std::unique_ptr<PrefsStore> store;  // set when the file is ready for use
  bool corrupt = false;
  bool foreign = false;  // another program's database
  bool busy = false;     // another process held it locked
  std::string reason;
  std::vector<std::pair<std::string, std::int64_t>> unread;  // records too large to be the game's
  Contents loaded;  // what could be read before a failure that was not corruption
};

// The file's settings that no database of ours gets a say in: no triggers, no
// functions called from the schema, no schema edits.
void distrust_schema(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busy_timeout_ms);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, static_cast<int*>(nullptr));
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, static_cast<int*>(nullptr));
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, static_cast<int*>(nullptr));
}

// A path as an SQLite file: URI. Bytes with a meaning there are escaped; an absolute path
// gets the empty authority, so "//x" is not read as a host.
std::string uri_of(const std::string& path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string uri = path.front() == '/' ? "file://" : "file:";
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) != 0 || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri.push_back(c);
    } else {
      uri += {'%', hex[b >> 4], hex[b & 15]};
    }
  }
  return uri;
}

// Reads what the file holds without writing a byte. SQLite's read-only mode still makes
// a -wal and -shm beside a WAL store (or a file whose damaged header says WAL), and cannot
// open one at all in a folder it may not write to; a store at rest is read as immutable
// instead, which touches nothing. A store in the middle of a write (its -wal or -journal
// there already) is read through them, with SQLite's locks.
Attempt read_only(const std::string& path) {
  Attempt out;
  const std::string uri = uri_of(path) + (store_at_rest(path) ? "?mode=ro&immutable=1" : "?mode=ro");
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw);
  std::string problem;
  if (rc == SQLITE_OK) {
    distrust_schema(db.get());
    rc = load(db.get(), out.loaded, problem, out.foreign);
  }
  if (rc != SQLITE_OK) {
    out.corrupt = is_corruption(rc);
    out.busy = is_busy(rc);
    out.reason = problem.empty() ? error_text(db.get(), rc) : problem;
    out.loaded.clear();
  }
  out.unread = out.loaded.unread;
  return out;
}

Attempt attempt(const std::string& path, const PrefsWarning& warn) {
  Attempt out;
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw);
  Stmt upsert;
  Stmt upsert_record;
  std::string problem;
  if (rc == SQLITE_OK) {
    // The file may come from anywhere: its schema gets no say in what a write does.
    distrust_schema(db.get());
    // SQLite quietly opens a write-protected file read-only; every save would then fail.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
      rc = SQLITE_READONLY;
      problem = "the file is read-only";
    }
  }
  if (rc == SQLITE_OK) rc = load(db.get(), out.loaded, problem, out.foreign);
  if (rc == SQLITE_OK) rc = make_durable(db.get(), upsert, upsert_record);
  if (rc == SQLITE_OK) {
    out.unread = out.loaded.unread;
    out.store = std::make_unique<SqlitePrefsStore>(path, std::move(db), std::move(upsert), std::move(upsert_record),
                                                   std::move(out.loaded), warn);
    return out;
  }
  out.corrupt = is_corruption(rc);
  out.busy = is_busy(rc);
  out.reason = problem.empty() ? error_text(db.get(), rc) : problem;
  // Closing would otherwise checkpoint a -wal into the main file: what gets moved aside
  // must be what was found.
  if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
  return out;
}

}  // namespace

std::unique_ptr<PrefsStore> open_sqlite_prefs_store(const std::string& path, const PrefsWarning& warn,
                                                    PrefsAccess access, std::string& refusal) {
  const auto say = [&](const std::string& line) {
    if (warn) warn(one_line(line));
  };
  const auto holding = [](const Contents& contents) {
    std::unique_ptr<PrefsStore> store = make_memory_prefs_store();
    for (const auto& [key, value] : contents.values) store->write(key, value);
    for (const auto& [key, bytes] : contents.records) store->write_record(key, bytes);
    return store;
  };
  const auto in_memory = [&](const std::string& why, const Contents& kept) {
    say("prefs: cannot keep preferences in " + (path.empty() ? std::string("a file") : path) + " (" + why +
        "); this run keeps them in memory only");
    return holding(kept);
  };
  const auto refuse = [&](const std::string& why) {
    refusal = one_line(path + ": " + why);
    return std::unique_ptr<PrefsStore>();
  };
  // Another process holding the file locked where SQLite does not wait for it (a log
  // being set up, a journal mode being changed) is waited for all the same.
  const auto patiently = [](auto&& open) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(busy_timeout_ms);
    Attempt a = open();
    while (a.busy && !a.store && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      a = open();
    }
    return a;
  };
  const auto say_unread = [&](const Attempt& a) {
    for (const auto& [key, size] : a.unread) {
      say("prefs: " + path + ": the record '" + key + "' holds " + std::to_string(size) +
          " bytes, more than any the game writes; left in the file unread");
    }
  };
  const auto locked = [&](const Attempt& a, std::unique_ptr<PrefsStore> store) {
    if (a.busy) {
      store->note_locked_out(one_line("prefs: could not open " + path +
                                      ": another process kept it locked for longer than " +
                                      std::to_string(busy_timeout_ms / 1000) + " s"));
    }
    return store;
  };

  if (path.empty()) return in_memory("no path given", {});
  // What is there is read first, without writing: another program's database is left
  // alone, and a store that cannot be written still gives what it holds.
  const bool there = anything_at(path);
  Attempt found;
  if (there) {
    found = patiently([&] { return read_only(path); });
    if (found.foreign) return refuse(found.reason);
  }
  if (access == PrefsAccess::look) {
    if (!there) return make_memory_prefs_store();
    if (!found.reason.empty()) {
      return refuse("not a readable preferences store (" + found.reason +
                    (found.corrupt ? "); the game moves it aside when it next opens it" : ")"));
    }
    say_unread(found);
    return holding(found.loaded);
  }

  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return in_memory("cannot create " + folder.string() + ": " + ec.message(), {});
  }

  Attempt first = patiently([&] { return attempt(path, warn); });
  if (first.store) {
    say_unread(first);
    return std::move(first.store);
  }
  if (first.foreign) return refuse(first.reason);
  if (!first.corrupt) return locked(first, in_memory(first.reason, found.reason.empty() ? found.loaded : first.loaded));

  std::string aside;
  std::string why;
  if (!move_aside(path, aside, why)) {
    return in_memory("not a readable store (" + first.reason + ") and not moved aside: " + why, {});
  }
  say("prefs: " + path + " was not a readable store (" + first.reason + "); moved it to " + aside +
      " and started a fresh one");
  Attempt fresh = patiently([&] { return attempt(path, warn); });
  if (fresh.store) return std::move(fresh.store);
  return locked(fresh, in_memory(fresh.reason, {}));
}

}  // namespace tb
