/*
 * Hands each write to the store first and journals it afterwards, so an entry follows the store's
 * own attempt.
 */
#include "engine/services/preferences.h"

#include "engine/core/journal.h"

namespace tb {

void Preferences::write_int(std::string_view key, std::int32_t value) {
  store_->write(key, value);
  journal_.event("pref").str("key", key).integer("value", value);
}

BestWrite Preferences::write_best(std::string_view key, std::int32_t value, std::string_view record_key,
                                  std::string_view bytes) {
  const BestWrite result = store_->write_best(key, value, record_key, bytes);
  // A failed write is journaled too; only a better stored value leaves no entry.
  if (result != BestWrite::kept_better) journal_.event("pref").str("key", key).integer("value", value);
  return result;
}

}  // namespace tb
