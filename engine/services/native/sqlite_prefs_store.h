#pragma once
// Native builds only: the SQLite file store behind open_prefs_store.
#include <memory>
#include <string>

#include "engine/services/prefs_store.h"

namespace tb {

/// open_prefs_store for a file path (anything but ":memory:"): the same contract, the
/// same warnings. Only open_prefs_store calls it.
std::unique_ptr<PrefsStore> open_sqlite_prefs_store(const std::string& path, const PrefsWarning& warn,
                                                    PrefsAccess access, std::string& refusal);

}  // namespace tb
