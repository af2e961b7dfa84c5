#pragma once
// Scene files: JSON descriptions of a scene's objects.
//
//   {"name": "winPanel", "tag": "Untagged", "shown": false,
//    "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//    "components": [{"type": "Button", "enabled": true, "onTap": [...]}],
//    "children": [ {...}, {"include": "levels/level1.json"} ]}
//
// A file holds one root object or a list of them ({"objects": [...]}). Rotations
// are Euler angles in degrees. Component fields are the component's declared
// fields by name; a reference names an object by its path from the scene root
// ("Canvas/winPanel"), or from the component's own object ("./Wheels/front",
// "../door"); null leaves it empty where the field is declared optional (see
// FieldRule: a script's references are needed unless so declared). An entry {"include": "file.json"} among children
// (or objects) puts the objects of that file there, its path relative to the
// including file.
//
// Everything is checked before the scene exists: an unknown component or field, a
// value of the wrong type or out of its range (a transform's numbers, and where the
// transforms put each object in the world, included), a reference to no object, and two objects of one name
// where a once-per-scene class names one of them directly are errors, reported as
// one line naming the file, the object's path and the field.
//
// A scene the game plays (SceneFileChecks::wired) must also give every reference
// field of its scripts that is not optional; a scene file on its own (a tool's, a
// test's) may leave fields out, which leaves them empty.
#include <memory>
#include <string>

#include "engine/core/scene_source.h"

namespace tb {

class World;

/// Metres from the origin along each axis within which every object lies, by its
/// own transform and in the world: single precision holds centimetres up to here.
inline constexpr float max_world_coordinate = 100000.0f;
/// The largest scale a transform may give along an axis, and an object may have in
/// the world.
inline constexpr float max_scale = 10000.0f;
inline constexpr float max_world_scale = 100000.0f;
/// Rotations are Euler angles of at most this many degrees each way.
inline constexpr float max_rotation_degrees = 100000.0f;

enum class SceneFileChecks {
  given,  ///< what the file gives is checked; fields left out stay empty
  wired,  ///< also: every reference field a script needs is given
};

/// Starts building the scene in path under the given name and build index.
std::unique_ptr<SceneBuild> begin_scene_file(World& world, const std::string& path, std::string name, int build_index,
                                             SceneFileChecks checks = SceneFileChecks::given);

/// Builds the whole scene at once (for validation and tests). nullptr on error,
/// with error set.
std::unique_ptr<Scene> load_scene_file(World& world, const std::string& path, std::string name, int build_index,
                                       std::string& error, SceneFileChecks checks = SceneFileChecks::given);

}  // namespace tb
