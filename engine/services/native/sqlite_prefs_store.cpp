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
#include "engine/services/native/sqlite_db.h"
#include "engine/services/native/sqlite_store_read.h"
#include "engine/services/native/store_files.h"
#include "engine/services/prefs_cache.h"

namespace tb {

namespace {

using namespace sqlite;

// Binds key as the statement's first parameter. A null data pointer would bind SQL
// NULL; the empty key is a real, empty string.
int bind_key(sqlite3_stmt* stmt, std::string_view key) {
  return sqlite3_bind_text64(stmt, 1, key.empty() ? "" : key.data(), key.size(), static_bytes, SQLITE_UTF8);
}

// One run of a prepared write: key as ?1, bind_rest(stmt) for the others, a step, and
// the statement made ready for the next run.
template <class BindRest>
int run_write(sqlite3_stmt* stmt, std::string_view key, BindRest&& bind_rest) {
  int rc = bind_key(stmt, key);
  if (rc == SQLITE_OK) rc = bind_rest(stmt);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_reset(stmt);
  // The bound bytes belong to the caller; don't keep pointing at them.
  sqlite3_clear_bindings(stmt);
  return rc;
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

  const std::string* read_record(std::string_view key) const override { return records_.find(key); }

  bool write_record(std::string_view key, std::string_view bytes) override {
    records_.set(key, bytes);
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
      if (stored_record) records_.set(record_key, std::move(*stored_record));
      unsaved_.erase(std::string(key));
      return BestWrite::kept_better;
    }
    cache_.set(key, value);
    records_.set(record_key, bytes);
    if (rc != SQLITE_OK) {
      // Not saved later with the next good write, as a value is: without its check and
      // its ghost it could replace a better time another game stored meanwhile.
      report("could not save to", rc);
      return BestWrite::failed;
    }
    unsaved_.erase(std::string(key));
    return BestWrite::stored;
  }

  std::vector<std::pair<std::string, std::size_t>> record_entries() const override { return records_.sizes(); }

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
    return run_write(upsert_.get(), key, [value](sqlite3_stmt* stmt) { return sqlite3_bind_int(stmt, 2, value); });
  }

  int save_record(std::string_view key, std::string_view bytes) {
    return run_write(upsert_record_.get(), key, [bytes](sqlite3_stmt* stmt) {
      // A null data pointer would bind SQL NULL: an empty record is an empty blob.
      return sqlite3_bind_blob64(stmt, 2, bytes.empty() ? "" : bytes.data(), bytes.size(), static_bytes);
    });
  }

  // The value under key and the record under record_key as the file holds them now.
  int read_stored(std::string_view key, std::string_view record_key, std::optional<std::int32_t>& value,
                  std::optional<std::string>& record) {
    value.reset();
    record.reset();
    Stmt stmt;
    int rc = prepare(db_.get(), "SELECT value FROM prefs WHERE key = ?1", stmt);
    if (rc == SQLITE_OK) rc = bind_key(stmt.get(), key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
      const sqlite3_int64 v = sqlite3_column_int64(stmt.get(), 0);
      if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        value = static_cast<std::int32_t>(v);
      rc = SQLITE_DONE;
    }
    if (rc != SQLITE_DONE) return rc;
    rc = prepare(db_.get(), "SELECT bytes FROM records WHERE key = ?1 AND length(bytes) <= ?2", stmt);
    if (rc == SQLITE_OK) rc = bind_key(stmt.get(), record_key);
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
  PrefsRecords records_;
  std::set<std::string, std::less<>> unsaved_;
  PrefsWarning warn_;
  bool warned_ = false;
};

// WAL with full sync: a commit is on disk when step returns, and a crash mid-write
// leaves the previous value readable.
int make_durable(sqlite3* db, Stmt& upsert, Stmt& upsert_record) {
  int rc = exec(db, "PRAGMA journal_mode=WAL");
  if (rc == SQLITE_OK) rc = exec(db, "PRAGMA synchronous=FULL");
  // Each table, then the one statement that writes to it.
  const struct {
    const char* create;
    const char* write;
    Stmt& stmt;
  } tables[] = {
      {create_table_sql,
       "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", upsert},
      {create_records_sql,
       "INSERT INTO records(key, bytes) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET bytes = excluded.bytes",
       upsert_record}};
  for (const auto& table : tables) {
    if (rc == SQLITE_OK) rc = exec(db, table.create);
    if (rc == SQLITE_OK) rc = prepare(db, table.write, table.stmt, SQLITE_PREPARE_PERSISTENT);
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
