/*
 * Chooses and opens the store that keeps the preferences, and supplies the one that lives in
 * memory. The openers that take an access mode settle the path and may return null with a refusal.
 * The shorter ones call them for play and turn that null into a warning and a memory store, so
 * their callers get a store either way.
 */
#include "engine/services/prefs_store.h"

#include <cstdlib>
#include <filesystem>

#include "engine/services/prefs_cache.h"
#include "engine/services/prefs_records.h"

#if defined(TRAILBOUND_NATIVE) && TRAILBOUND_NATIVE
#include "engine/services/native/sqlite_prefs_store.h"
#endif

namespace tb {

BestWrite PrefsStore::write_best(std::string_view key, std::int32_t value, std::string_view record_key,
                                 std::string_view bytes) {
  // An absent key reads as 0, so the test for above 0 lets a first value through. With 900 stored,
  // 900 or 950 is turned away and 850 replaces it; a stored 0 or -5 gives way to any value.
  const std::int32_t stored = read(key);
  if (stored > 0 && stored <= value) return BestWrite::kept_better;
  const bool kept = write(key, value);
  // write_record stands left of && so that it runs even when the value's write failed; the other
  // order would skip the record and leave the new value beside an old one.
  return write_record(record_key, bytes) && kept ? BestWrite::stored : BestWrite::failed;
}

namespace {

// Both writes return true, so the inherited write_best gives only stored or kept_better here.
class MemoryPrefsStore final : public PrefsStore {
 public:
  std::int32_t read(std::string_view key) const override {
    const std::int32_t* value = values_.find(key);
    return value == nullptr ? 0 : *value;
  }

  bool write(std::string_view key, std::int32_t value) override {
    values_.set(key, value);
    return true;
  }

  std::vector<std::pair<std::string, std::int32_t>> entries() const override { return values_.entries(); }

  const std::string* read_record(std::string_view key) const override { return records_.find(key); }

  bool write_record(std::string_view key, std::string_view bytes) override {
    records_.set(key, bytes);
    return true;
  }

  std::vector<std::pair<std::string, std::size_t>> record_entries() const override { return records_.sizes(); }

  bool clear() override {
    values_.clear();
    records_.clear();
    return true;
  }

  std::string_view location() const override { return ":memory:"; }

 private:
  PrefsCache values_;
  PrefsRecords records_;
};

// XDG asks for relative values to be ignored; the same goes for HOME, so the store
// never lands in whatever folder the game happened to start from.
const char* absolute_env(const char* name) {
  // An empty variable fails the '/' test as well, since its first character is the terminator.
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? value : nullptr;
}

// For the callers that must get a store whatever the file is.
std::unique_ptr<PrefsStore> or_in_memory(std::unique_ptr<PrefsStore> store, const std::string& refusal,
                                         const PrefsWarning& warn) {
  if (store) return store;
  // Calling an empty std::function throws, hence the test.
  if (warn) warn("prefs: " + refusal + "; this run keeps the preferences in memory only");
  return make_memory_prefs_store();
}

}  // namespace

std::unique_ptr<PrefsStore> make_memory_prefs_store() { return std::make_unique<MemoryPrefsStore>(); }

std::unique_ptr<PrefsStore> open_prefs_store(const std::string& path, const PrefsWarning& warn, PrefsAccess access,
                                             std::string& refusal) {
  if (path == ":memory:") return make_memory_prefs_store();
#if defined(TRAILBOUND_NATIVE) && TRAILBOUND_NATIVE
  return open_sqlite_prefs_store(path, warn, access, refusal);
#else
  // The browser build has no file store; its own storage is handled elsewhere.
  (void)warn;
  (void)access;
  (void)refusal;
  return make_memory_prefs_store();
#endif
}

std::unique_ptr<PrefsStore> open_prefs_store(const std::string& path, const PrefsWarning& warn) {
  std::string refusal;
  std::unique_ptr<PrefsStore> store = open_prefs_store(path, warn, PrefsAccess::play, refusal);
  return or_in_memory(std::move(store), refusal, warn);
}

std::unique_ptr<PrefsStore> open_default_prefs_store(const PrefsWarning& warn, PrefsAccess access,
                                                     std::string& refusal) {
  const std::string path = default_prefs_path();
  // The warning has to come from here, because open_prefs_store takes ":memory:" as an ordinary
  // request and says nothing.
  if (path == ":memory:" && warn) {
    warn(
        "prefs: neither $XDG_DATA_HOME nor $HOME names a folder for the preferences; this run keeps them in memory "
        "only");
  }
  return open_prefs_store(path, warn, access, refusal);
}

std::unique_ptr<PrefsStore> open_default_prefs_store(const PrefsWarning& warn) {
  std::string refusal;
  // Without a usable folder this is already a memory store, not null, so or_in_memory adds no
  // second warning.
  std::unique_ptr<PrefsStore> store = open_default_prefs_store(warn, PrefsAccess::play, refusal);
  return or_in_memory(std::move(store), refusal, warn);
}

std::string default_prefs_path() {
  // Must stay relative: joining an absolute path with / would discard the folder before it.
  const std::filesystem::path file = std::filesystem::path("trailbound") / "prefs.sqlite";
  if (const char* data = absolute_env("XDG_DATA_HOME")) return (std::filesystem::path(data) / file).string();
  if (const char* home = absolute_env("HOME")) {
    return (std::filesystem::path(home) / ".local" / "share" / file).string();
  }
  return ":memory:";
}

}  // namespace tb
