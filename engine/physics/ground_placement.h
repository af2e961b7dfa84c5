#pragma once
// Standing a level's objects on its ground. Heights in the scene files under a level
// group with a Terrain are heights above the ground beneath: when the terrain is made,
// each standing object's world height becomes the ground's height under it plus the
// world height the file gives it (the height it would have on flat ground at the
// group's height).
//
// The standing objects: the group's children and, below them, the children of every
// standing object that carries no Renderer, Collider or PhysicsBody (a plain grouping
// object, a waypoint list, a scene script's holder), and so on down. A standing object
// with children and no component at all is a frame (a list of waypoints, a group of
// people whose moves a story gives in its coordinates): it stays where the file puts
// it, and only its children stand. Everything else moves with its parent as authored:
// a vehicle's wheels, a gate's sign, a walker's own path, the parts of a model.
// Keyframes of directed scenes are in their scene's frame and are not touched.
namespace tb {

class SceneObject;
class Terrain;

/// Applies the rule to everything under group; called once, as the terrain is made.
void stand_on_ground(SceneObject& group, const Terrain& terrain);

/// True for an object whose children stand on the ground on their own.
bool passes_ground_to_children(const SceneObject& o);
/// True for a frame: children and no component; it is not lifted itself.
bool is_frame(const SceneObject& o);

}  // namespace tb
