/*
 * Stores a preference, then journals it even when the store's write returns false.
 */
#include "engine/services/preferences.h"

#include "engine/core/journal.h"

namespace tb {

void Preferences::write_int(std::string_view key, std::int32_t value) {
  store_->write(key, value);
  journal_.event("pref").str("key", key).integer("value", value);
}

}  // namespace tb
