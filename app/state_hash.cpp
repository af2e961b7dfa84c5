/*
 * Folds the clock, the live objects and the scripts' waits into one running value, in that order.
 * Each fed value changes the state the next one starts from, so the order of the calls counts as
 * much as the values. Objects of the active scene come before the kept ones.
 */
#include "app/state_hash.h"

#include <cstring>
#include <string_view>

#include "engine/core/fnv.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/sequence.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/vehicle/vehicle_controller.h"

namespace app {

namespace {

class Hasher {
 public:
  // Hashes the bytes of the value as they lie in memory, so T must be trivially copyable and
  // without padding, and 0.0 and -0.0 count as different.
  template <class T>
  void add(const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    h_ = tb::fnv1a64(h_, std::string_view(bytes, sizeof(T)));
  }
  void add(const tb::Vec3& v) {
    add(v.x);
    add(v.y);
    add(v.z);
  }
  void add(const tb::Quat& q) {
    add(q.w);
    add(q.x);
    add(q.y);
    add(q.z);
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = tb::fnv64_offset;
};

// An object with neither a body nor a controller adds nothing, so its coming or going leaves the
// hash as it was.
void add_object(Hasher& h, const tb::SceneObject& o) {
  if (const auto* body = o.find<tb::PhysicsBody>()) {
    const tb::Pose pose = o.world_pose();
    h.add(pose.position);
    h.add(pose.rotation);
    h.add(body->velocity());
    h.add(body->angular_velocity());
  }
  if (const auto* jeep = o.find<tb::VehicleController>()) {
    h.add(jeep->engine_running());
    h.add(jeep->throttle());
    h.add(jeep->steering());
    h.add(jeep->brake());
  }
}

}  // namespace

std::uint64_t state_hash(tb::World& world) {
  Hasher h;
  const tb::ClockState clock = world.clock_state();
  h.add(clock.total);
  h.add(clock.frame);
  h.add(clock.physics_accumulator);
  h.add(clock.time_scale);
  for (const tb::Scene* scene :
       {static_cast<const tb::Scene*>(world.scene()), static_cast<const tb::Scene*>(&world.kept())}) {
    if (scene == nullptr) continue;
    for (const auto& o : scene->objects()) {
      if (o->live()) add_object(h, *o);
    }
  }
  world.sequences().for_each_wait([&h](double resume_at, std::uint64_t began_frame) {
    h.add(resume_at);
    h.add(began_frame);
  });
  return h.value();
}

}  // namespace app
