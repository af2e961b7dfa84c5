#pragma once
// A world with the vehicle system ahead of the real physics system, as the game runs
// them, and builders for a jeep with four wheels. Frames last one physics step
// (0.02 s), so a frame count is a step count.
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/physics/body.h"
#include "engine/physics/register.h"
#include "engine/vehicle/register.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "tests/support/world_fixture.h"

namespace test {

inline constexpr double step = 0.02;
inline constexpr int steps_per_second = 50;

struct VehicleWorld : WorldFixture {
  VehicleWorld() {
    if (world.registry().find("VehicleController") == nullptr) tb::register_vehicle(world.registry());
    if (world.registry().find("PhysicsBody") == nullptr) tb::register_physics(world.registry());
    tb::install_vehicle(world);
    tb::install_physics(world);
  }

  /// A jeep: a body (drag as given) and a VehicleController on the object, four
  /// wheel children (the front two steer).
  static tb::VehicleController& jeep(tb::Scene& s, std::string name, float drag, tb::Vec3 at = tb::Vec3(0.0f),
                                     tb::SceneObject* parent = nullptr, bool shown = true) {
    tb::SceneObject& o = s.add_object(std::move(name), parent, shown);
    o.set_local_position(at);
    o.add<tb::PhysicsBody>().set_drag(drag);
    auto& v = o.add<tb::VehicleController>();
    for (const char* w : {"wheelFL", "wheelFR", "wheelRL", "wheelRR"}) s.add_object(w, &o).add<tb::VehicleWheel>();
    return v;
  }

  /// Sets both extremum slips of every wheel of v.
  static void set_grip(tb::VehicleController& v, float forward, float sideways) {
    for (const auto& w : v.wheels()) {
      w->set_forward_extremum_slip(forward);
      w->set_sideways_extremum_slip(sideways);
    }
  }

  /// Runs frames of one physics step each for the given game seconds.
  void seconds(double s) { frames(static_cast<int>(s * steps_per_second + 0.5), step); }

  /// The values of one key of the events of one kind (about one object, if named).
  template <class T>
  std::vector<T> values(std::string_view ev, std::string_view key, std::string_view obj = {}) const {
    std::vector<T> out;
    for (const auto& e : journal.of(ev, obj)) out.push_back(e[std::string(key)].template get<T>());
    return out;
  }
};

/// Horizontal distance between two points, metres.
inline float flat_distance(const tb::Vec3& a, const tb::Vec3& b) {
  return glm::length(tb::Vec3(a.x - b.x, 0.0f, a.z - b.z));
}

}  // namespace test
