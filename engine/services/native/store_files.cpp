#include "engine/services/native/store_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace tb {

namespace {

// Renames `from` to `to` only if nothing is at `to`: a copy is never replaced. 0 or errno.
int rename_no_replace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system can't do it atomically; the check below is the next best.
#endif
  if (anything_at(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

constexpr const char* companions[] = {"-wal", "-shm", "-journal"};

}  // namespace

bool anything_at(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool store_at_rest(const std::string& path) {
  struct stat st {};
  const bool wal_frames = ::stat((path + "-wal").c_str(), &st) == 0 && st.st_size > 0;
  return !wal_frames && !anything_at(path + "-journal");
}

// The companions go too: left behind, SQLite would replay or drop them against the fresh file.
bool move_aside(const std::string& path, std::string& aside, std::string& why) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32] = "unknown-time";
  if (::localtime_r(&now, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".corrupt-" + stamp;

  for (int n = 1; n < 100; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = anything_at(name);
    for (const char* suffix : companions) taken = taken || anything_at(name + suffix);
    if (taken) continue;
    if (const int err = rename_no_replace(path, name); err != 0) {
      if (err == EEXIST) continue;  // another process took the name in between
      why = std::generic_category().message(err);
      return false;
    }
    aside = name;
    for (const char* suffix : companions) {
      const int err = rename_no_replace(path + suffix, name + suffix);
      if (err != 0 && err != ENOENT) {
        why = "moved it to " + name + " but not its " + suffix + " file: " + std::generic_category().message(err);
        return false;
      }
    }
    return true;
  }
  why = "every name for the copy is taken";
  return false;
}

}  // namespace tb
