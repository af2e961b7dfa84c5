#pragma once
// A world with the physics system installed behind a stand-in for the vehicles (a
// system added before it that pushes bodies), authoring of component fields the way
// scene files do it, and a script that logs its zone calls.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/physics/physics_system.h"
#include "engine/physics/register.h"
#include "tests/support/world_fixture.h"

namespace physics_test {

inline constexpr double step = 0.02;

/// Adds a constant acceleration to bodies every physics step before physics moves
/// them, in the vehicles' slot (where they push their bodies); like a vehicle's, a
/// pushed body slides on the ground without friction.
class Pusher final : public tb::FrameSystem, public tb::Service {
 public:
  void physics_step(double h) override {
    for (auto& [body, accel] : pushes) {
      body->set_friction_scale(0.0f);
      body->set_velocity(body->velocity() + accel * static_cast<float>(h));
    }
  }
  std::vector<std::pair<tb::PhysicsBody*, tb::Vec3>> pushes;
};

/// Names a table's cases by their name field.
struct CaseName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& p) const {
    return p.param.name;
  }
};

/// One authored value, read through a component's declared field as a scene file would.
using Authored = std::variant<bool, std::int32_t, float, tb::Vec3, std::string>;

class AuthoredReader final : public tb::FieldReader {
 public:
  AuthoredReader(tb::World& world, Authored value) : world_(world), value_(std::move(value)) {}
  bool read(bool& out) override { return take(out); }
  bool read(std::int32_t& out) override { return take(out); }
  bool read(float& out) override { return take(out); }
  bool read(tb::Vec3& out) override { return take(out); }
  bool read(std::string& out) override { return take(out); }
  bool read(double&) override { return fail("unsupported"); }
  bool read(tb::Vec2&) override { return fail("unsupported"); }
  bool read(tb::Vec4&) override { return fail("unsupported"); }
  bool read(tb::ObjectHandle&) override { return fail("unsupported"); }
  bool read(tb::HandlerCall&) override { return fail("unsupported"); }
  bool list_size(std::size_t&) override { return fail("unsupported"); }
  bool read_element(std::size_t, bool (*)(tb::FieldReader&, void*), void*) override { return fail("unsupported"); }
  bool fail(std::string_view message) override {
    ADD_FAILURE() << message;
    return false;
  }
  tb::World& world() override { return world_; }

 private:
  template <class T>
  bool take(T& out) {
    if (const T* v = std::get_if<T>(&value_)) {
      out = *v;
      return true;
    }
    return fail("authored value of another type");
  }
  tb::World& world_;
  Authored value_;
};

/// Sets an authored field by its scene-file name. Before the component goes live.
template <class T>
void author(T& component, std::string_view field, Authored value) {
  const tb::ComponentType* type = component.world().registry().find(T::kind);
  const tb::FieldInfo* info = type != nullptr ? type->field(field) : nullptr;
  if (info == nullptr) {
    ADD_FAILURE() << T::kind << " has no field " << field;
    return;
  }
  AuthoredReader reader(component.world(), std::move(value));
  info->read(component, reader);
}

/// A box collider of the given edge lengths (a zone when trigger).
inline tb::Collider& add_box(tb::SceneObject& o, tb::Vec3 size, bool trigger = false) {
  auto& c = o.add<tb::Collider>();
  author(c, "size", size);
  author(c, "trigger", trigger);
  return c;
}

inline tb::Collider& add_sphere(tb::SceneObject& o, float radius, bool trigger = false) {
  auto& c = o.add<tb::Collider>();
  author(c, "shape", static_cast<std::int32_t>(tb::ColliderShape::sphere));
  author(c, "radius", radius);
  author(c, "trigger", trigger);
  return c;
}

/// Logs "<frame> <moment> <other collider's object>" for every zone call; a test may
/// hook the enter call.
class ZoneLog : public tb::Script {
 public:
  TB_COMPONENT(ZoneLog)
  static void describe(tb::Describe<ZoneLog>&) {}
  void on_zone_enter(tb::Collider& other) override {
    log("enter", other);
    if (on_enter) on_enter(other);
  }
  void on_zone_stay(tb::Collider& other) override { log("stay", other); }
  void on_zone_exit(tb::Collider& other) override { log("exit", other); }
  void log(const char* moment, const tb::Collider& other) {
    calls.push_back(std::to_string(world().time().frame) + " " + moment + " " + other.object().name());
  }
  std::vector<std::string> calls;
  std::function<void(tb::Collider&)> on_enter;
};

struct PhysicsFixture : test::WorldFixture {
  PhysicsFixture() : pusher(world.add_service(std::make_unique<Pusher>())) {
    tb::register_physics(world.registry());
    world.add_system(pusher, tb::SystemSlot::vehicles);  // before physics, like the vehicles
    tb::install_physics(world);
  }
  /// Runs n frames of exactly one physics step each; the frame number is the step's.
  void steps(int n) { frames(n, step); }

  Pusher& pusher;
};

/// Where the middle of a body's first collider is (its centre of mass here).
inline tb::Vec3 middle(const tb::SceneObject& o) { return tb::world_shape(*o.find<tb::Collider>()).center; }

/// The object's own up axis in world space.
inline tb::Vec3 up_of(const tb::SceneObject& o) { return o.world_rotation() * tb::Vec3(0.0f, 1.0f, 0.0f); }

}  // namespace physics_test
