#include "engine/services/web/local_storage_prefs_store.h"

#include <emscripten.h>

#include <charconv>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/core/base64.h"
#include "engine/core/one_line.h"
#include "engine/services/prefs_records.h"

namespace tb {

// The page's storage, reached from C++. Each returns a status rather than throwing into
// wasm: a browser may refuse storage at any moment (quota, privacy settings).

// All entries under the prefix as JSON [[key, value], ...], handed over in two calls so
// that the module needs no exported allocator: the first keeps the text and gives its
// size in bytes (-1 when localStorage cannot be reached), the second copies it out.
// JavaScript inside: clang-format would read it as C++.
// clang-format off
EM_JS(int, tb_local_storage_list_size, (const char* prefix_utf8), {
  try {
    const store = globalThis.localStorage;
    // Storage can be missing without an exception, as when no browser is present; both cases end
    // in -1.
    if (!store) return -1;
    const prefix = UTF8ToString(prefix_utf8);
    const out = [];
    for (let i = 0; i < store.length; ++i) {
      const k = store.key(i);
      // The prefix is cut off, so the C++ side sees bare keys: with prefix "trailbound.",
      // "trailbound.Level3" is listed as "Level3".
      if (k !== null && k.startsWith(prefix)) out.push([k.substring(prefix.length), String(store.getItem(k))]);
    }
    // The text waits on globalThis between the two calls, so the copy must follow this call with
    // the size it returned. That size counts UTF-8 bytes without the terminating zero.
    globalThis.tbListedPrefs = JSON.stringify(out);
    return lengthBytesUTF8(globalThis.tbListedPrefs);
  } catch (e) {
    return -1;
  }
});

// The buffer needs size + 1 writable bytes, because the limit given to stringToUTF8 includes the
// terminating zero. The kept text is deleted afterwards, so a second copy without a new listing
// yields an empty string.
EM_JS(void, tb_local_storage_list_copy, (char* out, int size), {
  stringToUTF8(globalThis.tbListedPrefs || "", out, size + 1);
  delete globalThis.tbListedPrefs;
});

// 1 when stored, 0 when refused.
EM_JS(int, tb_local_storage_set, (const char* key_utf8, const char* value_utf8), {
  try {
    globalThis.localStorage.setItem(UTF8ToString(key_utf8), UTF8ToString(value_utf8));
    return 1;
  } catch (e) {
    return 0;
  }
});

// 1 when every key under the prefix is gone, 0 when refused.
EM_JS(int, tb_local_storage_clear, (const char* prefix_utf8), {
  try {
    const store = globalThis.localStorage;
    const prefix = UTF8ToString(prefix_utf8);
    // Keys are collected before the first removal: removing an item while walking by index would
    // shift the remaining ones and skip some.
    const doomed = [];
    for (let i = 0; i < store.length; ++i) {
      const k = store.key(i);
      if (k !== null && k.startsWith(prefix)) doomed.push(k);
    }
    for (const k of doomed) store.removeItem(k);
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace {

using Cache = std::map<std::string, std::int32_t, std::less<>>;

// Records sit under the same prefix, their keys marked so, their bytes in base64.
constexpr std::string_view record_mark = "record/";

// Only what the game itself writes: optional minus sign, decimal digits, in range.
bool parse_int32(const std::string& text, std::int32_t& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  // 64 bits leave room to read a value just out of range: 2147483648 fits in v and fails the range
  // check, while a number too large even for v fails through ec.
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(first, last, v);
  // Comparing end with last rejects trailing text: "12px" stops after two of its four characters.
  // from_chars accepts no leading space or plus sign, so " 7" and "+7" fail as well.
  if (ec != std::errc{} || end != last || text.empty()) return false;
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

class LocalStoragePrefsStore final : public PrefsStore {
 public:
  LocalStoragePrefsStore(std::string prefix, PrefsWarning warn, Cache values, PrefsRecords records, bool reachable)
      : prefix_(std::move(prefix)),
        warn_(std::move(warn)),
        values_(std::move(values)),
        records_(std::move(records)),
        reachable_(reachable) {}

  std::int32_t read(std::string_view key) const override {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }

  bool write(std::string_view key, std::int32_t value) override {
    if (const auto it = values_.find(key); it != values_.end()) {
      it->second = value;
    } else {
      values_.emplace(std::string(key), value);
    }
    if (!reachable_) return false;
    const std::string full = prefix_ + std::string(key);
    if (tb_local_storage_set(full.c_str(), std::to_string(value).c_str()) != 0) return true;
    refused("cannot write '" + one_line(full) + "' to localStorage; keeping it for this visit only");
    return false;
  }

  std::vector<std::pair<std::string, std::int32_t>> entries() const override {
    // The map iterates in key order, which is the sorted order the interface promises.
    return {values_.begin(), values_.end()};
  }

  const std::string* read_record(std::string_view key) const override { return records_.find(key); }

  bool write_record(std::string_view key, std::string_view bytes) override {
    records_.set(key, bytes);
    if (!reachable_) return false;
    const std::string full = prefix_ + std::string(record_mark) + std::string(key);
    if (tb_local_storage_set(full.c_str(), base64_encode(bytes).c_str()) != 0) return true;
    refused("cannot write '" + one_line(full) + "' to localStorage; keeping it for this visit only");
    return false;
  }

  std::vector<std::pair<std::string, std::size_t>> record_entries() const override { return records_.sizes(); }

  bool clear() override {
    values_.clear();
    records_.clear();
    if (!reachable_) return false;
    // Removal goes by prefix, not by the maps, so it also takes entries that opening could not
    // read and left in place.
    if (tb_local_storage_clear(prefix_.c_str()) != 0) return true;
    refused("cannot clear the stored preferences in localStorage");
    return false;
  }

  std::string_view location() const override { return reachable_ ? "localStorage" : ":memory:"; }

 private:
  // One flag serves write, write_record and clear: after the first refusal of any kind, later ones
  // only return false.
  void refused(const std::string& line) {
    if (warned_) return;
    warned_ = true;
    if (warn_) warn_(line);
  }

  std::string prefix_;
  PrefsWarning warn_;
  Cache values_;
  PrefsRecords records_;
  bool reachable_;
  bool warned_ = false;
};

}  // namespace

std::unique_ptr<PrefsStore> open_local_storage_prefs_store(const std::string& prefix, const PrefsWarning& warn) {
  Cache values;
  PrefsRecords records;
  const int size = tb_local_storage_list_size(prefix.c_str());
  if (size < 0) {
    if (warn) warn("localStorage cannot be reached: preferences are kept for this visit only");
    return std::make_unique<LocalStoragePrefsStore>(prefix, warn, std::move(values), std::move(records), false);
  }
  std::string listed(static_cast<std::size_t>(size), '\0');
  tb_local_storage_list_copy(listed.data(), size);
  const nlohmann::json list = nlohmann::json::parse(listed, nullptr, false);
  if (list.is_array()) {
    for (const auto& entry : list) {
      if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_string()) continue;
      const std::string key = entry[0].get<std::string>();
      const std::string text = entry[1].get<std::string>();
      if (key.starts_with(record_mark)) {
        if (std::optional<std::string> bytes = base64_decode(text)) {
          records.set(std::string_view(key).substr(record_mark.size()), std::move(*bytes));
        } else if (warn) {
          warn("localStorage '" + one_line(prefix + key) + "' is not base64: the record reads as absent");
        }
        continue;
      }
      std::int32_t v = 0;
      if (parse_int32(text, v)) {
        values[key] = v;
      } else if (warn) {
        // Any page of the site may have written the key and its value: quoted as one line.
        warn("localStorage '" + one_line(prefix + key) + "' holds '" + one_line(text) +
             "', not an integer: it reads as 0");
      }
    }
  }
  return std::make_unique<LocalStoragePrefsStore>(prefix, warn, std::move(values), std::move(records), true);
}

}  // namespace tb
