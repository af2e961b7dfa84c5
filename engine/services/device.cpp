/*
 * Holds the device settings the game can change and hands accepted web addresses to an external
 * program. Setters normalise their input, return early when nothing changes, and otherwise write
 * an event if a journal is attached. Opening an address runs the URL check, then starts a child
 * process in native builds that are not headless, and its process id stays in a list until reaping
 * collects it. Going through device_of ensures that the journal is attached before the caller
 * changes anything.
 */
#include "engine/services/device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(TRAILBOUND_NATIVE)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
extern char** environ;
#endif

namespace tb {

namespace {

// Yields 0 when the file cannot be opened or has no matching line. The division drops the
// remainder: 16384256 kB gives 16000 MB.
std::int32_t read_system_memory_mb() {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (f == nullptr) return 0;
  char line[256];
  long long kb = 0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::sscanf(line, "MemTotal: %lld kB", &kb) == 1) break;
  }
  std::fclose(f);
  return kb > 0 ? static_cast<std::int32_t>(kb / 1024) : 0;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (lower(c) >= 'a' && lower(c) <= 'f'); }

// The characters an address may carry unescaped: letters, digits and the
// unreserved and reserved marks. Anything else (spaces, quotes, backslashes,
// control bytes, bytes past ASCII) could be read differently by the handler.
bool is_address_char(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also matches the terminating null of its list, so a null byte needs its own test.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

}  // namespace

bool is_openable_url(std::string_view url) {
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (!is_address_char(url[i])) return false;
    // The length test comes first, so the two lookahead reads stay in range: in "%4", i + 2 equals
    // the size and the address is refused.
    if (url[i] == '%' && (i + 2 >= url.size() || !is_hex(url[i + 1]) || !is_hex(url[i + 2]))) return false;
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view scheme = url.substr(0, colon);
  if (!equals_ignoring_case(scheme, "http") && !equals_ignoring_case(scheme, "https")) return false;
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return false;
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // Drops user information, so "user@" has an empty host and is refused, while "user@host:80" goes
  // on as "host:80".
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host;
  // A bracketed host contains colons itself, so it ends at the bracket, not at the first colon:
  // "[::1]:8080" gives "::1".
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(1, close - 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  return !host.empty();
}

Device::Device(std::int32_t memory_mb) : Device(DeviceSettings{memory_mb, true, "xdg-open"}) {}

// Only a negative size triggers the system read; an explicit 0 is kept and reported as 0.
Device::Device(DeviceSettings settings)
    : memory_mb_(settings.memory_mb >= 0 ? settings.memory_mb : read_system_memory_mb()),
      headless_(settings.headless),
      url_handler_(std::move(settings.url_handler)) {}

Device::~Device() { reap(false); }

void Device::journal_quality() {
  if (journal_ == nullptr) return;
  journal_->event("quality").integer("level", quality_).integer("aa", anti_aliasing_);
}

void Device::set_quality(std::int32_t level, bool apply_expensive) {
  level = std::clamp(level, lowest_quality, highest_quality);
  // Stored before the early return, so a call that repeats the current level still updates this
  // flag.
  apply_expensive_ = apply_expensive;
  if (level == quality_) return;
  quality_ = level;
  journal_quality();
}

void Device::set_anti_aliasing(std::int32_t samples) {
  // Rounds down before comparing: 6 becomes 4, so asking for 6 when 4 is set journals nothing.
  // Negative counts become 0.
  const std::int32_t valid = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
  if (valid == anti_aliasing_) return;
  anti_aliasing_ = valid;
  journal_quality();
}

void Device::set_sleep_timeout(SleepTimeout timeout) {
  if (timeout == sleep_) return;
  sleep_ = timeout;
  if (journal_ != nullptr) journal_->event("sleep").str("value", timeout == SleepTimeout::never ? "never" : "system");
}

OpenUrlResult Device::open_url(std::string_view url) {
  if (!is_openable_url(url)) {
    if (journal_ != nullptr) journal_->event("open_url").str("url", url).boolean("refused", true);
    return OpenUrlResult::refused;
  }
  OpenUrlResult result = OpenUrlResult::journaled;
#if defined(TRAILBOUND_NATIVE)
  if (!headless_) {
    // Collects handlers that have already exited, so finished processes don't pile up over
    // repeated calls.
    reap(false);
    // An argument vector, never a shell: the address reaches the handler as one
    // argument, whatever it contains. The handler's output must not mix with a
    // trace on standard output.
    std::string program = url_handler_;
    // A string_view need not end in a null byte, and argv takes writable char pointers, hence the
    // local copies.
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_init(&attributes);
    // Its own process group: an interrupt of the game does not close the browser.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own process id its group id.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    // posix_spawnp returns the error number directly instead of setting errno.
    const int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error == 0) {
      handlers_.push_back(pid);
      result = OpenUrlResult::opened;
    } else {
      result = OpenUrlResult::failed;
    }
  }
#endif
  if (journal_ != nullptr) {
    auto e = journal_->event("open_url");
    e.str("url", url);
    if (result == OpenUrlResult::failed) e.boolean("failed", true);
  }
  return result;
}

void Device::wait_for_handlers() { reap(true); }

// With block false, waitpid gives 0 for a child still running, which stays listed. An exited
// child, or an error other than an interruption, removes the entry.
void Device::reap(bool block) {
#if defined(TRAILBOUND_NATIVE)
  auto done = [block](int pid) {
    int status = 0;
    pid_t r = 0;
    do {
      r = waitpid(pid, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    return r != 0;  // exited, or not ours to wait for any more
  };
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), done), handlers_.end());
#else
  (void)block;
#endif
}

Device& device_of(World& world) {
  Device* d = world.find_service<Device>();
  if (d == nullptr) d = &world.add_service(std::make_unique<Device>());
  // Attached on each call, so a Device added to the world elsewhere gets the journal too.
  d->attach_journal(&world.journal());
  return *d;
}

}  // namespace tb
