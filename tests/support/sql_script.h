#pragma once
// Builds a file with SQLite directly, the way another program (or an older build) might;
// through the library the tests already link, so no sqlite3 tool is needed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace test {

/// keep_wal leaves the write-ahead log beside the file, as a program that crashed would.
inline void run_sql(const std::string& path, const char* script, bool keep_wal = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, script, nullptr, nullptr, &error), SQLITE_OK) << (error != nullptr ? error : "");
  sqlite3_free(error);
  if (keep_wal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
  sqlite3_close(db);
}

}  // namespace test
