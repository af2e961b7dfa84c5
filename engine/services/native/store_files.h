#pragma once
// Native builds only: the store's file among the files SQLite keeps beside it (-wal,
// -shm, -journal), as the SQLite store looks at them and moves them.
#include <string>

namespace tb {

/// True when anything is at path: a file, a folder, a link (dangling ones included).
bool anything_at(const std::string& path);

/// True when the file's header says WAL mode and no -wal holds frames: then every
/// committed value is in the file itself.
bool wal_store_at_rest(const std::string& path);

/// Renames a damaged store and its companions to path.corrupt-<local time>[-n], never
/// over an existing file. False with why set when that could not be done.
bool move_aside(const std::string& path, std::string& aside, std::string& why);

}  // namespace tb
