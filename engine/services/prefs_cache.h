#pragma once
// The in-memory copy of stored preferences that every store serves reads from: a flat
// table sorted by key (byte order), looked up by binary search.
//
// What does not allocate: every lookup; replacing the value of a stored key; storing a
// new key of up to inline_key_bytes bytes while the table holds fewer entries than it
// reserved. The table reserves room for what it was opened with plus spare_entries more,
// so the keys a level writes as it finishes ("Level3" and the like) cost no allocation.
// A longer key allocates its own copy once, when first stored; a table grown past its
// reserve reallocates once per doubling.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb {

class PrefsCache {
 public:
  static constexpr std::size_t inline_key_bytes = 32;
  static constexpr std::size_t spare_entries = 256;

  /// Reserves room for expected entries plus spare_entries.
  explicit PrefsCache(std::size_t expected = 0);

  /// The value under key, or nullptr when absent. Valid until the next set or clear.
  const std::int32_t* find(std::string_view key) const;
  /// Stores value under key, replacing any earlier one.
  void set(std::string_view key, std::int32_t value);
  /// Every key with its value, sorted by key.
  std::vector<std::pair<std::string, std::int32_t>> entries() const;
  /// Forgets every key; the reserve stays.
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  std::size_t reserved() const { return entries_.capacity(); }

 private:
  struct Entry {
    std::array<char, inline_key_bytes> short_key{};
    std::size_t length = 0;
    std::string long_key;  // used only past inline_key_bytes
    std::int32_t value = 0;
    std::string_view key() const {
      return length <= inline_key_bytes ? std::string_view(short_key.data(), length) : std::string_view(long_key);
    }
  };
  // First entry whose key is not less than key.
  std::vector<Entry>::const_iterator lower_bound(std::string_view key) const;

  std::vector<Entry> entries_;
};

}  // namespace tb
