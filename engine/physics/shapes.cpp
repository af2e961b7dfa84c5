/*
 * Turns colliders into world-space boxes and spheres and tests those for overlap. world_shape
 * takes a snapshot of the object's pose and the tests work on such snapshots alone, so a shape
 * must be taken again once its object moves. bounds and bounds_overlap give a cheap, coarse
 * answer; shapes_overlap gives the finer one and picks its test by the two kinds.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace tb {

namespace {

Vec3 abs3(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

bool box_box(const WorldShape& a, const WorldShape& b) {
  // Separating axes of two oriented boxes: the three faces of each and the nine
  // edge-edge crosses. The small bias keeps near-parallel edges from producing a
  // degenerate cross axis that would separate everything.
  constexpr float bias = 1e-6f;
  // r[i][j] is the part of b's axis j along a's axis i, so everything below is worked out in a's
  // frame.
  float r[3][3];
  float ar[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      ar[i][j] = std::fabs(r[i][j]) + bias;
    }
  }
  const Vec3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
  const float ea[3] = {a.half.x, a.half.y, a.half.z};
  const float eb[3] = {b.half.x, b.half.y, b.half.z};

  // Faces of a: two aligned unit cubes 1 m apart give t = 1 against 0.5 + 0.5, which is not
  // greater, so touching counts as overlap.
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j];
    const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + eb[j]) return false;
  }
  // The cross axes are not unit length, but the distance and both reaches carry the same factor,
  // so the comparison still holds.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
      const float rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
      const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(tl) > ra + rb) return false;
    }
  }
  return true;
}

bool sphere_box(const WorldShape& s, const WorldShape& box) {
  const Vec3 d = s.center - box.center;
  Vec3 closest = box.center;
  // Clamping finds the box point nearest the sphere's centre. With a half edge of 1 and the centre
  // 3 out along it, the gap is 2, so a radius of 2 just touches. A centre inside the box leaves no
  // gap.
  for (int i = 0; i < 3; ++i) {
    const float e = box.half[i];
    closest += std::clamp(glm::dot(d, box.axes[i]), -e, e) * box.axes[i];
  }
  const Vec3 gap = s.center - closest;
  return glm::dot(gap, gap) <= s.radius * s.radius;
}

bool sphere_sphere(const WorldShape& a, const WorldShape& b) {
  const Vec3 d = a.center - b.center;
  const float r = a.radius + b.radius;
  return glm::dot(d, d) <= r * r;
}

}  // namespace

WorldShape world_shape(const Collider& collider) {
  const Pose pose = collider.object().world_pose();
  const Quat& rotation = pose.rotation;
  const Vec3& scale = pose.scale;
  WorldShape s;
  s.kind = collider.shape();
  s.center = pose.position + rotation * (scale * collider.center());
  s.axes = glm::mat3_cast(rotation);
  // Mirrored scales must not give negative half edges: the clamp in sphere_box needs -e <= e.
  s.half = 0.5f * abs3(collider.size() * scale);
  const Vec3 a = abs3(scale);
  s.radius = std::fabs(collider.radius()) * std::max(a.x, std::max(a.y, a.z));
  return s;
}

void box_corners(const WorldShape& box, Vec3 (&out)[8]) {
  if (box.kind == ColliderShape::sphere) {
    std::fill(std::begin(out), std::end(out), box.center);
    return;
  }
  const Vec3 x = box.axes[0] * box.half.x;
  const Vec3 y = box.axes[1] * box.half.y;
  const Vec3 z = box.axes[2] * box.half.z;
  // Bits 0, 1 and 2 of i choose the side along x, y and z: corner 5 is +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    out[i] = box.center + ((i & 1) != 0 ? x : -x) + ((i & 2) != 0 ? y : -y) + ((i & 4) != 0 ? z : -z);
  }
}

Aabb bounds(const WorldShape& shape) {
  Vec3 extent(0.0f);
  if (shape.kind == ColliderShape::sphere) {
    extent = Vec3(shape.radius);
  } else {
    // Each world axis gets the summed reach of the box's three half edges.
    for (int i = 0; i < 3; ++i) {
      // A cube of half edge 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along world
      // x.
      extent[i] = std::fabs(shape.axes[0][i]) * shape.half.x + std::fabs(shape.axes[1][i]) * shape.half.y +
                  std::fabs(shape.axes[2][i]) * shape.half.z;
    }
  }
  return {shape.center - extent, shape.center + extent};
}

bool bounds_overlap(const Aabb& a, const Aabb& b) {
  return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y && a.lo.z <= b.hi.z &&
         b.lo.z <= a.hi.z;
}

bool shapes_overlap(const WorldShape& a, const WorldShape& b) {
  const bool a_box = a.kind == ColliderShape::box;
  const bool b_box = b.kind == ColliderShape::box;
  if (a_box && b_box) return box_box(a, b);
  // sphere_box wants the sphere first, hence the swap.
  if (a_box) return sphere_box(b, a);
  if (b_box) return sphere_box(a, b);
  return sphere_sphere(a, b);
}

}  // namespace tb
