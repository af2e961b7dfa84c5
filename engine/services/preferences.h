#pragma once
// Stored preferences as the game sees them: integers under string keys, 0 when
// never written. Every write is journaled ("pref") and durable when it returns.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/world.h"
#include "engine/services/prefs_store.h"

namespace tb {

class Preferences final : public Service {
 public:
  Preferences(Journal& journal, std::unique_ptr<PrefsStore> store) : journal_(journal), store_(std::move(store)) {}

  /// The value under key; 0 when absent. Read from memory: cheap every frame.
  std::int32_t read_int(std::string_view key) const { return store_->read(key); }
  /// Replaces the value under key.
  void write_int(std::string_view key, std::int32_t value);
  /// PrefsStore::write_best; journaled as write_int is, unless the store kept a better value.
  BestWrite write_best(std::string_view key, std::int32_t value, std::string_view record_key, std::string_view bytes);
  PrefsStore& store() { return *store_; }

 private:
  Journal& journal_;
  std::unique_ptr<PrefsStore> store_;
};

}  // namespace tb
