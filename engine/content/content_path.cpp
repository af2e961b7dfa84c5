/*
 * Resolves both paths, then compares them part by part, so "/a/bc" does not count as inside
 * "/a/b"; a path that cannot be resolved counts as outside.
 */
#include "engine/content/content_path.h"

namespace tb {

bool really_inside(const std::filesystem::path& folder, const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path real = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path inside = real.lexically_relative(root);
  return !inside.empty() && inside != "." && *inside.begin() != "..";
}

}  // namespace tb
