#pragma once
// The game's scene list, read from the content folder's scenes.json:
//   {"scenes": [{"name": "Splash", "file": "scenes/Splash.json"}, ...]}
// A scene's build index is its place in the list.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_source.h"

namespace tb {

class ContentScenes final : public SceneSource {
 public:
  struct Entry {
    std::string name;
    std::string file;  ///< full path of the scene file
  };

  /// Reads the list in content_dir. On failure returns nullptr and sets error to one
  /// line naming the file and what is wrong.
  static std::unique_ptr<ContentScenes> open(const std::string& content_dir, std::string& error);

  int index_of(std::string_view name) const override;
  int count() const override { return static_cast<int>(entries_.size()); }
  /// Builds the scene at index with every reference its scripts need given
  /// (SceneFileChecks::wired): these are the scenes the game plays.
  std::unique_ptr<SceneBuild> begin(World& world, int index) override;
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace tb
