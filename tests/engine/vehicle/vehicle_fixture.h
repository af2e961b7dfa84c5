#pragma once
// A world with the vehicle system ahead of the real physics system, as the game runs
// them, and builders for a jeep with four wheels. Frames last one physics step
// (0.02 s), so a frame count is a step count.
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/physics/body.h"
#include "engine/physics/register.h"
#include "engine/ui/register.h"
#include "engine/vehicle/register.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "tests/engine/physics/physics_fixture.h"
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
    // The on-screen controls' driving input, made before any frame as in the game.
    tb::install_ui(world);
  }

  /// A jeep as the game's: a 1500 kg body (drag as given) with its box above the
  /// wheels, a VehicleController on the object, four wheel children at the corners
  /// (the front two steer), standing on the ground at `at`.
  static tb::VehicleController& jeep(tb::Scene& s, std::string name, float drag, tb::Vec3 at = tb::Vec3(0.0f),
                                     tb::SceneObject* parent = nullptr, bool shown = true) {
    tb::SceneObject& o = s.add_object(std::move(name), parent, shown);
    o.set_local_position(at);
    auto& body = o.add<tb::PhysicsBody>();
    body.set_drag(drag);
    physics_test::author(body, "mass", 1500.0f);
    auto& box = o.add<tb::Collider>();
    physics_test::author(box, "size", tb::Vec3(1.8f, 1.2f, 4.0f));
    physics_test::author(box, "center", tb::Vec3(0.0f, 1.0f, 0.0f));
    auto& v = o.add<tb::VehicleController>();
    const struct {
      const char* name;
      float x, z;
      bool steers;
    } wheels[] = {{"wheelFL", -0.8f, 1.3f, true},
                  {"wheelFR", 0.8f, 1.3f, true},
                  {"wheelRL", -0.8f, -1.3f, false},
                  {"wheelRR", 0.8f, -1.3f, false}};
    for (const auto& w : wheels) {
      tb::SceneObject& wo = s.add_object(w.name, &o);
      wo.set_local_position({w.x, 0.4f, w.z});
      physics_test::author(wo.add<tb::VehicleWheel>(), "steers", w.steers);
    }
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
