#pragma once
// Where stored preferences live: integers under string keys, kept across launches.
// The game never deletes keys and never asks for a save; each write is durable when it
// returns. Stores are used from one thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb {

/// Receives one-line warnings (a store moved aside, a failed write, a fallback to memory).
/// May be empty. Called from inside open_prefs_store and the store's own calls, never later.
using PrefsWarning = std::function<void(std::string_view line)>;

/// What write_best did.
enum class BestWrite {
  stored,       ///< the value and its record were stored together
  kept_better,  ///< the store already held a better (lower, above 0) value: nothing written
  failed,       ///< not made durable: kept in memory for the run, with a warning
};

/// A key-value store of int32 preferences. Keys are arbitrary byte strings (the empty
/// key included), compared byte by byte.
///
/// Beside the integers it keeps records: byte strings under keys of their own (a key
/// space apart from the integers'), for what a player's progress carries that is no
/// number (a level's best run). Records follow the integers' rules: read from memory,
/// durable once written, kept in memory for the run when a write fails.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  /// Value under key; 0 when never written. Served from memory, never touches disk, and
  /// does not allocate: cheap enough to call every frame.
  virtual std::int32_t read(std::string_view key) const = 0;
  /// Stores value under key, replacing any earlier one. Durable once it returns true.
  /// On a failed durable write the value is still kept in memory for the rest of the run,
  /// a warning is given once, and false is returned. The stores made here keep their
  /// values in a PrefsCache: a new key allocates nothing while short (see prefs_cache.h).
  virtual bool write(std::string_view key, std::int32_t value) = 0;
  /// Every stored key with its value, sorted by key (byte order).
  virtual std::vector<std::pair<std::string, std::int32_t>> entries() const = 0;
  /// The record under key, or nullptr when never written. Valid until the next
  /// write_record or clear. Served from memory.
  virtual const std::string* read_record(std::string_view key) const = 0;
  /// Stores bytes under key, replacing any earlier record. Durable once it returns true;
  /// on a failed write the same as write.
  virtual bool write_record(std::string_view key, std::string_view bytes) = 0;
  /// Every record's key with its size in bytes, sorted by key.
  virtual std::vector<std::pair<std::string, std::size_t>> record_entries() const = 0;
  /// A best value with the record that goes with it (a level's best time and its
  /// ghost): both are stored, at once, only when key holds no value above 0 or a
  /// larger one than value, as the store holds them now; another game on the same
  /// store may have written a better one since this run read it. On a file store the
  /// check and both writes are one transaction. The default reads and writes in turn.
  virtual BestWrite write_best(std::string_view key, std::int32_t value, std::string_view record_key,
                               std::string_view bytes);
  /// Removes every key and every record (the developer's `prefs reset`; the game itself never calls it).
  /// Memory is emptied either way; false (with a warning, once) when the removal could not
  /// be made durable.
  virtual bool clear() = 0;
  /// Human-readable name of where values live: a file path or ":memory:".
  virtual std::string_view location() const = 0;

  /// One line when a write of this run was lost because another process held the
  /// store locked for longer than the wait (or the store could not be opened for it),
  /// else "". Unlike a store whose folder cannot be written, that is a failure: the
  /// command that wrote reports it and exits with 1.
  const std::string& locked_out() const { return locked_out_; }
  /// Records the first such loss.
  void note_locked_out(std::string line) {
    if (locked_out_.empty()) locked_out_ = std::move(line);
  }

 private:
  std::string locked_out_;
};

/// A store that keeps nothing past the run. Writes always succeed.
std::unique_ptr<PrefsStore> make_memory_prefs_store();

/// How a store is opened: `play` reads and writes (the game, `prefs set`, `prefs reset`);
/// `look` only reads (`prefs list`, `prefs get`): it creates no folder or file, and leaves
/// what it finds exactly as it was.
enum class PrefsAccess { play, look };

/// Opens the store at path. ":memory:" gives a memory store. Otherwise a SQLite file.
///
/// play: the folder is created if missing. A file that is not a readable store is moved
/// aside under a timestamped name next to it (e.g. prefs.sqlite.corrupt-20261223-142501,
/// plus its -wal/-shm companions if any), one warning names both paths, and a fresh store
/// is made: never deleted, never overwritten. A store that can be read but not written (a
/// read-only file or folder, a full disk) gives one warning and a memory store holding what
/// it read, so the game runs on. A store that another process keeps locked is waited for a
/// few seconds, never moved aside.
///
/// look: a missing file reads as an empty store; a file that is not a readable store is
/// refused.
///
/// Either way an SQLite database that holds anything besides the store's own table is
/// another program's: it is refused, never opened for writing. A refusal returns nullptr
/// with refusal set to one line naming the file. In the browser build there is no file
/// store: every path gives a memory store.
std::unique_ptr<PrefsStore> open_prefs_store(const std::string& path, const PrefsWarning& warn, PrefsAccess access,
                                             std::string& refusal);

/// open_prefs_store for play that never refuses: a refusal becomes one warning and a
/// memory store.
std::unique_ptr<PrefsStore> open_prefs_store(const std::string& path, const PrefsWarning& warn);

/// $XDG_DATA_HOME/trailbound/prefs.sqlite, else $HOME/.local/share/trailbound/prefs.sqlite.
/// An empty or relative $XDG_DATA_HOME is ignored. ":memory:" when neither variable gives a
/// usable folder. Reads the environment on each call.
std::string default_prefs_path();

/// open_prefs_store at default_prefs_path(). When the environment gives no folder for
/// it, one warning says so and the store is a memory store: a player's progress is
/// never dropped without a word.
std::unique_ptr<PrefsStore> open_default_prefs_store(const PrefsWarning& warn, PrefsAccess access,
                                                     std::string& refusal);
std::unique_ptr<PrefsStore> open_default_prefs_store(const PrefsWarning& warn);

}  // namespace tb
