#pragma once
// Browser builds only: stored preferences in the page's localStorage, so progress and
// settings survive a reload and the next visit.
#include <memory>
#include <string>

#include "engine/services/prefs_store.h"

namespace tb {

/// Opens the store kept in localStorage under keys that start with prefix (the game's
/// own, e.g. "trailbound."; other keys of the page are never touched). Every value is
/// read into memory here; reads never leave memory afterwards. Each write goes to
/// localStorage at once, as a decimal string; a record goes under prefix + "record/" +
/// its key, as base64.
///
/// A stored value that is not a 32-bit decimal integer is named in one warning and reads
/// as 0; it is left where it is until the game writes that key. When localStorage cannot
/// be reached (blocked by the browser, or no browser at all) a warning is given and the
/// store keeps values in memory only. A write that localStorage refuses (quota, private
/// mode) keeps the value in memory, warns once and returns false.
std::unique_ptr<PrefsStore> open_local_storage_prefs_store(const std::string& prefix, const PrefsWarning& warn);

}  // namespace tb
