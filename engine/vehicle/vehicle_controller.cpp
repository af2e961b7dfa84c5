#include "engine/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/vehicle/vehicle_system.h"
#include "engine/vehicle/vehicle_wheel.h"

namespace tb {

namespace {

// How much faster than the ground a wheel with no traction at all spins at full
// throttle, m/s at the rim: enough to read as spinning on screen.
constexpr float free_spin_speed = 12.0f;

const Vec3 world_up(0.0f, 1.0f, 0.0f);

// The object's heading on the ground plane; false when it points straight up or down.
bool flat_heading(const SceneObject& o, Vec3& out) {
  Vec3 f = o.world_rotation() * Vec3(0.0f, 0.0f, 1.0f);
  f.y = 0.0f;
  const float len = glm::length(f);
  if (len < 1e-4f) return false;
  out = f / len;
  return true;
}

// Wheels below o, depth first in authoring order; another vehicle's subtree keeps its own.
void collect_wheels(const SceneObject& o, std::vector<Ref<VehicleWheel>>& out) {
  for (SceneObject* child : o.children()) {
    if (child->find<VehicleController>() != nullptr) continue;
    if (Ref<VehicleWheel> w = child->ref<VehicleWheel>()) out.push_back(w);
    collect_wheels(*child, out);
  }
}

}  // namespace

void VehicleController::describe(Describe<VehicleController>& d) {
  d.field("engineRunning", &VehicleController::engine_running_);
  d.field("topSpeed", &VehicleController::top_speed_kmh_);
  d.field("reverseSpeed", &VehicleController::reverse_speed_kmh_);
  d.field("acceleration", &VehicleController::acceleration_);
  d.field("braking", &VehicleController::braking_);
  d.field("maxSteerAngle", &VehicleController::max_steer_degrees_);
  d.field("maxTurnRate", &VehicleController::max_turn_rate_);
  d.field("cornering", &VehicleController::cornering_);
  d.field("wheelbase", &VehicleController::wheelbase_);
}

void VehicleController::set_engine_running(bool running) {
  if (running == engine_running_) return;
  engine_running_ = running;
  world().journal().event("engine").obj(object()).boolean("running", running);
}

void VehicleController::set_top_speed_kmh(float value) {
  value = std::max(value, 0.0f);
  if (value == top_speed_kmh_) return;
  top_speed_kmh_ = value;
  world().journal().event("top_speed").obj(object()).num("value", static_cast<double>(value));
}

void VehicleController::set_throttle(float throttle) { throttle_ = std::clamp(throttle, -1.0f, 1.0f); }
void VehicleController::set_steering(float steering) { steering_ = std::clamp(steering, -1.0f, 1.0f); }
void VehicleController::set_brake(float brake) { brake_ = std::clamp(brake, 0.0f, 1.0f); }

void VehicleController::set_inputs(float throttle, float steering, float brake) {
  set_throttle(throttle);
  set_steering(steering);
  set_brake(brake);
}

VehicleTuning VehicleController::tuning() const {
  VehicleTuning t;
  t.top_speed_kmh = top_speed_kmh_;
  t.reverse_speed_kmh = reverse_speed_kmh_;
  t.acceleration = acceleration_;
  t.braking = braking_;
  t.max_steer_degrees = max_steer_degrees_;
  t.max_turn_rate = max_turn_rate_;
  t.cornering = cornering_;
  t.wheelbase = wheelbase_;
  return t;
}

PhysicsBody* VehicleController::body() const {
  // Looked up again while missing, so a body added after the controller is found.
  if (!body_) body_ = object().ref<PhysicsBody>();
  return body_.get();
}

float VehicleController::speed_kmh() const {
  const PhysicsBody* b = body();
  if (b == nullptr) return 0.0f;
  const Vec3& v = b->velocity();
  return std::sqrt(v.x * v.x + v.z * v.z) / mps_per_kmh;
}

float VehicleController::forward_speed_kmh() const {
  const PhysicsBody* b = body();
  Vec3 f;
  if (b == nullptr || !flat_heading(object(), f)) return 0.0f;
  return glm::dot(b->velocity(), f) / mps_per_kmh;
}

Grip VehicleController::grip() const {
  Grip sum{0.0f, 0.0f};
  int n = 0;
  for (const Ref<VehicleWheel>& w : wheels_) {
    const VehicleWheel* wheel = w.get();
    if (wheel == nullptr) continue;
    sum.traction += wheel->traction();
    sum.side += wheel->side_grip();
    ++n;
  }
  if (n == 0) return Grip{};
  const auto count = static_cast<float>(n);
  return Grip{sum.traction / count, sum.side / count};
}

void VehicleController::resolve() {
  resolved_ = true;
  body_ = object().ref<PhysicsBody>();
  // The drive model holds the vehicle on the ground: its body slides on its colliders.
  if (body_) body_->set_friction_scale(0.0f);
  wheels_.clear();
  collect_wheels(object(), wheels_);
}

void VehicleController::on_bound() { resolve(); }

void VehicleController::on_live_changed(bool now_live) {
  VehicleSystem* system = vehicle_system_of(world());
  if (system == nullptr) return;
  if (now_live) {
    if (!resolved_) resolve();  // made in code on a live object, never bound
    system->add(*this);
  } else {
    system->remove(*this);
  }
}

void VehicleController::physics_step(float step) {
  PhysicsBody* b = body();
  if (b == nullptr) return;
  SceneObject& o = object();
  Vec3 heading;
  const bool has_heading = flat_heading(o, heading);
  float forward = 0.0f;
  if (b->kinematic()) {
    b->set_velocity(Vec3(0.0f));
  } else if (has_heading && (b->grounded() || !b->uses_gravity())) {
    const DriveCommand command{throttle_, steering_, brake_, engine_running_};
    const DriveStep d = drive_step(tuning(), command, grip(), heading, b->velocity(), step);
    if (d.turn_degrees != 0.0f && (b->constraints() & constraint::rotation_y) == 0) {
      o.set_world_rotation(glm::angleAxis(glm::radians(d.turn_degrees), world_up) * o.world_rotation());
    }
    b->set_velocity(d.velocity);
    forward = d.forward_speed;
  } else if (has_heading) {
    forward = glm::dot(b->velocity(), heading);
  }

  const bool driving = engine_running_ && !b->kinematic();
  const float steer = steering_ * max_steer_degrees_;
  for (const Ref<VehicleWheel>& w : wheels_) {
    VehicleWheel* wheel = w.get();
    if (wheel == nullptr) continue;
    const float slip = driving ? throttle_ * (1.0f - wheel->traction()) * free_spin_speed : 0.0f;
    wheel->roll(forward + slip, steer, step);
  }
}

VehicleController* find_first_vehicle(World& world) {
  for (const Scene* scene : {static_cast<const Scene*>(world.scene()), static_cast<const Scene*>(&world.kept())}) {
    if (scene == nullptr) continue;
    for (const auto& o : scene->objects()) {
      if (!o->live()) continue;
      if (VehicleController* v = o->find<VehicleController>()) return v;
    }
  }
  return nullptr;
}

}  // namespace tb
