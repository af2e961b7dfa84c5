#include "engine/services/prefs_cache.h"

#include <algorithm>
#include <cstring>

namespace tb {

PrefsCache::PrefsCache(std::size_t expected) { entries_.reserve(expected + spare_entries); }

std::vector<PrefsCache::Entry>::const_iterator PrefsCache::lower_bound(std::string_view key) const {
  // string_view compares through char_traits, byte by byte as unsigned: the order the
  // stores list keys in.
  return std::lower_bound(entries_.begin(), entries_.end(), key,
                          [](const Entry& e, std::string_view k) { return e.key() < k; });
}

const std::int32_t* PrefsCache::find(std::string_view key) const {
  const auto it = lower_bound(key);
  return it != entries_.end() && it->key() == key ? &it->value : nullptr;
}

void PrefsCache::set(std::string_view key, std::int32_t value) {
  const auto at = lower_bound(key);
  if (at != entries_.end() && at->key() == key) {
    entries_[static_cast<std::size_t>(at - entries_.begin())].value = value;
    return;
  }
  Entry e;
  e.length = key.size();
  if (key.size() <= inline_key_bytes) {
    if (!key.empty()) std::memcpy(e.short_key.data(), key.data(), key.size());
  } else {
    e.long_key.assign(key);
  }
  e.value = value;
  // Moving entries along moves their (empty or long) strings: no copy of the bytes.
  entries_.insert(at, std::move(e));
}

std::vector<std::pair<std::string, std::int32_t>> PrefsCache::entries() const {
  std::vector<std::pair<std::string, std::int32_t>> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.emplace_back(std::string(e.key()), e.value);
  return out;
}

}  // namespace tb
