#pragma once
// Whether a content file lies inside its folder, judged by where its path really leads.
#include <filesystem>

namespace tb {

/// True when the real path of path (links and ".." resolved) lies inside the real path of
/// folder, folder itself excluded. The text of a path says nothing of the links along it:
/// a link inside the folder may point anywhere. A path whose last parts are not there is
/// judged by the part that is; reading it then fails on its own.
bool really_inside(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace tb
