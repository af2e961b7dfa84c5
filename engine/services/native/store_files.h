#pragma once
// Native builds only: the store's file among the files SQLite keeps beside it (-wal,
// -shm, -journal), as the SQLite store looks at them and moves them.
#include <string>

namespace tb {

/// True when anything is at path: a file, a folder, a link (dangling ones included).
bool anything_at(const std::string& path);

/// True when no -wal holds frames and no -journal lies beside path: then every committed
/// value is in the file itself, and no write is under way that reading it could tear.
bool store_at_rest(const std::string& path);

/// Renames a damaged store and its companions to path.corrupt-<local time>[-n], never
/// over an existing file. False with why set when that could not be done.
bool move_aside(const std::string& path, std::string& aside, std::string& why);

}  // namespace tb
