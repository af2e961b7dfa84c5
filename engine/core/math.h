#pragma once
// The engine's vector math: glm, with the few conversions the engine needs.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tb {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;  ///< also a colour: r, g, b, a from 0 to 1
using Quat = glm::quat;

/// Where an object is in the world: position in metres, rotation, scale as factors.
struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
};

/// Rotation from Euler angles in degrees (applied Z, then X, then Y, as authoring tools do).
Quat quat_from_euler_degrees(const Vec3& degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation; inverse of quat_from_euler_degrees.
Vec3 euler_degrees_from_quat(const Quat& rotation);

}  // namespace tb
