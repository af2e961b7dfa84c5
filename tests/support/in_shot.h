#pragma once
// Whether a camera shows a point: near enough, close to the middle of its picture, and
// with no ground of the live terrain between the two.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/terrain.h"
#include "engine/render/camera.h"

namespace test {

inline ::testing::AssertionResult in_shot(tb::World& world, const tb::Camera& cam, const tb::Vec3& point,
                                          float within_degrees, float within_metres) {
  const tb::Vec3 from = cam.object().world_position();
  const tb::Vec3 to = point - from;
  const float metres = glm::length(to);
  if (metres > within_metres) {
    return ::testing::AssertionFailure() << cam.object().name() << " is " << metres << " m away";
  }
  const float off = glm::degrees(
      std::acos(std::clamp(glm::dot(to / metres, cam.object().transform_direction({0, 0, 1})), -1.0f, 1.0f)));
  if (off > within_degrees) {
    return ::testing::AssertionFailure() << cam.object().name() << " looks " << off << " degrees away";
  }
  if (const tb::Terrain* ground = tb::live_terrain(world)) {
    // The sight line, sampled every half metre, stays above the ground.
    const int steps = static_cast<int>(metres / 0.5f);
    for (int k = 1; k < steps; ++k) {
      const tb::Vec3 p = from + to * (static_cast<float>(k) / static_cast<float>(steps));
      if (p.y < ground->height_at(p.x, p.z)) {
        return ::testing::AssertionFailure()
               << cam.object().name() << " sees ground " << glm::length(p - from) << " m out, before the point";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace test
