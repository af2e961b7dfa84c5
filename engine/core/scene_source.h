#pragma once
// Where the world gets scenes from when a load is requested: the scene list of the
// game's content, or a test's own builder.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tb {

class Scene;
class World;

/// A scene being built, a piece at a time, so a load can run over several frames.
class SceneBuild {
 public:
  virtual ~SceneBuild() = default;
  /// Builds up to budget more objects. True once the scene is complete (or failed).
  virtual bool step(std::size_t budget) = 0;
  /// How far the build is, 0 to 1.
  virtual float progress() const = 0;
  /// The finished scene; nullptr if the build failed (see error()).
  virtual std::unique_ptr<Scene> take() = 0;
  /// One line naming file, object and field, when the build failed.
  virtual const std::string& error() const = 0;
};

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  /// Build index of the scene called name, or -1.
  virtual int index_of(std::string_view name) const = 0;
  /// Number of scenes in the list; valid build indices are 0 to count()-1.
  virtual int count() const = 0;
  /// Starts building the scene at a valid build index.
  virtual std::unique_ptr<SceneBuild> begin(World& world, int index) = 0;
};

}  // namespace tb
