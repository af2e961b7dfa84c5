#pragma once
// Colliders as they stand in the world during one physics step, and the overlap
// tests between them. Boxes are oriented by their object's world rotation and
// sized by its world scale; spheres take the largest scale factor.
#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace tb {

/// Axis-aligned bounds in world space, metres.
struct Aabb {
  Vec3 lo{0.0f};
  Vec3 hi{0.0f};
};

/// One collider in world space.
struct WorldShape {
  ColliderShape kind = ColliderShape::box;
  Vec3 center{0.0f};     ///< metres
  glm::mat3 axes{1.0f};  ///< columns: the box's own x, y and z axes in world space (unit length)
  Vec3 half{0.5f};       ///< box half edge lengths along axes, metres
  float radius = 0.5f;   ///< sphere radius, metres
};

/// The collider's shape from its object's current world transform. Any time.
WorldShape world_shape(const Collider& collider);

/// The eight corners of a box (for a sphere, its centre eight times).
void box_corners(const WorldShape& box, Vec3 (&out)[8]);

/// The smallest axis-aligned box around the shape.
Aabb bounds(const WorldShape& shape);

/// True when the bounds share any point (touching counts).
bool bounds_overlap(const Aabb& a, const Aabb& b);

/// True when the two shapes share any point; touching surfaces count. Boxes
/// against boxes use the separating-axis test of oriented boxes.
bool shapes_overlap(const WorldShape& a, const WorldShape& b);

}  // namespace tb
