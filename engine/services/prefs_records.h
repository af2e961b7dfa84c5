#pragma once
// The in-memory copy of stored records that every store serves read_record from:
// byte strings under keys of their own, sorted by key (byte order). A store writes
// through to its own storage and keeps the bytes here, saved or not.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb {

class PrefsRecords {
 public:
  using Map = std::map<std::string, std::string, std::less<>>;

  /// The record under key, or nullptr when absent. Valid until the next set or clear.
  const std::string* find(std::string_view key) const {
    const auto it = records_.find(key);
    return it == records_.end() ? nullptr : &it->second;
  }
  /// Stores bytes under key, replacing any earlier record.
  void set(std::string_view key, std::string_view bytes) {
    records_.insert_or_assign(std::string(key), std::string(bytes));
  }
  void set(std::string_view key, std::string&& bytes) { records_.insert_or_assign(std::string(key), std::move(bytes)); }
  /// Stores a record read from storage; false (and nothing changed) when key is there already.
  bool add(std::string key, std::string bytes) { return records_.emplace(std::move(key), std::move(bytes)).second; }
  /// Every key with the size of its record in bytes, sorted by key.
  std::vector<std::pair<std::string, std::size_t>> sizes() const {
    std::vector<std::pair<std::string, std::size_t>> out;
    for (const auto& [key, bytes] : records_) out.emplace_back(key, bytes.size());
    return out;
  }
  void clear() { records_.clear(); }
  bool empty() const { return records_.empty(); }
  Map::const_iterator begin() const { return records_.begin(); }
  Map::const_iterator end() const { return records_.end(); }

 private:
  Map records_;
};

}  // namespace tb
