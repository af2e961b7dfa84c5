#pragma once
// Native builds only: what a store's file holds, read and checked before anything is
// written to it, so that a damaged file is moved aside exactly as it was found.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/prefs_records.h"

namespace tb::sqlite {

using Cache = std::map<std::string, std::int32_t, std::less<>>;

// The largest record read from a file: a ghost takes about a hundred kilobytes at
// most; anything larger is none of the game's and stays in the file unread.
constexpr std::size_t max_record_bytes = 1u << 20;

// What a store holds, as read from its file.
struct Contents {
  Cache values;
  PrefsRecords records;
  std::vector<std::pair<std::string, std::int64_t>> unread;  // records past max_record_bytes, with their sizes
  void clear() {
    values.clear();
    records.clear();
    unread.clear();
  }
};

/// Reads and checks what the file holds. Returns an SQLite code; SQLITE_CORRUPT with
/// problem set when the file is a database but not a store we can read, and foreign set
/// too when it is another program's.
int load(sqlite3* db, Contents& contents, std::string& problem, bool& foreign);

}  // namespace tb::sqlite
