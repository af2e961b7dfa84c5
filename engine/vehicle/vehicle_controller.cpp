#include "engine/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim_math.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/shapes.h"
#include "engine/physics/terrain.h"
#include "engine/vehicle/drivetrain.h"
#include "engine/vehicle/suspension.h"
#include "engine/vehicle/tyre.h"
#include "engine/vehicle/vehicle_system.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "engine/vehicle/wheel_ray.h"

namespace tb {

namespace {

// The most a spinning wheel runs ahead of the ground at full throttle, m/s at the rim:
// enough to read as spinning on screen.
constexpr float free_spin_speed = 12.0f;

const Vec3 world_up(0.0f, 1.0f, 0.0f);

constexpr float side_response = 0.5f;   // share of a sideways slide the tyres take out in one step
constexpr float roll_influence = 0.2f;  // of the tyre forces' lever about the centre of mass
// The drive's split between the axles, times the load each axle carries (the locked
// centre of a 4x4: the axle that bites pulls), shared evenly by an axle's wheels so
// that the load on the outer wheels in a bend does not turn the jeep further. The
// rear's larger share lets the tail step out under power on a slippery bend.
constexpr float front_drive = 0.9f;
constexpr float rear_drive = 1.1f;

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
  d.field("topSpeed", &VehicleController::top_speed_kmh_, FloatRange{0.0f, 1000.0f});
  d.field("reverseSpeed", &VehicleController::reverse_speed_kmh_, FloatRange{0.0f, 1000.0f});
  d.field("acceleration", &VehicleController::acceleration_, FloatRange{0.0f, 1000.0f});
  d.field("braking", &VehicleController::braking_, FloatRange{0.0f, 1000.0f});
  d.field("maxSteerAngle", &VehicleController::max_steer_degrees_, FloatRange{0.0f, 90.0f});
  d.field("cornering", &VehicleController::cornering_, FloatRange{0.0f, 1000.0f});
  d.field("wheelbase", &VehicleController::wheelbase_, FloatRange{0.0f, 100.0f});
  d.check(&VehicleController::check_authored);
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

bool VehicleController::check_authored(std::string& field, std::string& message) const {
  const std::pair<const char*, float> values[] = {
      {"topSpeed", top_speed_kmh_}, {"reverseSpeed", reverse_speed_kmh_},  {"acceleration", acceleration_},
      {"braking", braking_},        {"maxSteerAngle", max_steer_degrees_}, {"cornering", cornering_},
      {"wheelbase", wheelbase_}};
  for (const auto& [name, v] : values) {
    if (!std::isfinite(v)) {
      field = name;
      message = "must be a finite number";
      return false;
    }
  }
  std::vector<Ref<VehicleWheel>> wheels;
  collect_wheels(object(), wheels);
  if (wheels.empty()) {
    field = "wheels";
    message = "a vehicle needs VehicleWheel objects below it";
    return false;
  }
  // Each wheel's centre lies under its body's colliders (a wheel's width to spare).
  const PhysicsBody* b = object().find<PhysicsBody>();
  const Pose pose = object().world_pose();
  bool any_solid = false;
  Aabb under{Vec3(1e30f), Vec3(-1e30f)};
  for (const auto& c : object().components()) {
    const auto* collider = dynamic_cast<const Collider*>(c.get());
    if (collider == nullptr || collider->trigger() || b == nullptr) continue;
    const Vec3 half = 0.5f * collider->size() * object().local_scale();
    const Vec3 centre = collider->center() * object().local_scale();
    const float r = collider->shape() == ColliderShape::sphere ? collider->radius() : 0.0f;
    under.lo =
        glm::min(under.lo, centre - glm::max(half * (collider->shape() == ColliderShape::box ? 1.0f : 0.0f), Vec3(r)));
    under.hi =
        glm::max(under.hi, centre + glm::max(half * (collider->shape() == ColliderShape::box ? 1.0f : 0.0f), Vec3(r)));
    any_solid = true;
  }
  if (!any_solid) return true;  // nothing to be outside of
  for (const Ref<VehicleWheel>& w : wheels) {
    const Vec3 at = glm::conjugate(pose.rotation) * (w->object().world_position() - pose.position);
    const float spare = w->radius();
    if (at.x < under.lo.x - spare || at.x > under.hi.x + spare || at.z < under.lo.z - spare ||
        at.z > under.hi.z + spare) {
      field = "wheels";
      message = "the wheel '" + w->object().name() + "' stands outside the body's colliders";
      return false;
    }
  }
  return true;
}

void VehicleController::resolve() {
  resolved_ = true;
  body_ = object().ref<PhysicsBody>();
  // The wheels hold the vehicle on the ground; where its body touches it (on its roof,
  // bottomed out) the body grips as the materials say, so a rolled jeep lies still.
  wheels_.clear();
  collect_wheels(object(), wheels_);
  const Pose pose = object().world_pose();
  for (const Ref<VehicleWheel>& w : wheels_) {
    w->mount_ = glm::conjugate(pose.rotation) * (w->object().world_position() - pose.position);
  }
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
  const float steer = steering_ * max_steer_degrees_;
  if (b->kinematic()) {
    // Held: it stands where it is put, wheels still.
    for (const Ref<VehicleWheel>& w : wheels_) {
      if (VehicleWheel* wheel = w.get()) {
        wheel->ground_ = WheelContact{};
        wheel->roll(0.0f, steer, step);
      }
    }
    return;
  }
  drive_wheels(*b, step);
}

void VehicleController::probe_wheels(PhysicsBody& b, const Pose& pose, float share, float step) {
  const Vec3 up = pose.rotation * world_up;
  for (const Ref<VehicleWheel>& ref : wheels_) {
    VehicleWheel* wheel = ref.get();
    if (wheel == nullptr) continue;
    const float rest = std::max(wheel->rest_length_, 0.01f);
    const float radius = std::max(wheel->radius_, 0.01f);
    // The spring's top sits so that at rest the wheel's centre is where it was authored.
    const float sag = spring_sag(wheel->stiffness_, rest);
    const Vec3 top_point = pose.position + pose.rotation * (wheel->mount_ + world_up * (rest - sag));
    const float reach = rest + radius;
    const WheelHit hit = cast_wheel(world(), b, top_point, top_point - up * reach);
    if (!hit.hit) {
      wheel->compression_ = 0.0f;
      wheel->contact_ = false;
      wheel->load_ = 0.0f;
      continue;
    }
    const float compression = std::max(rest - (hit.fraction * reach - radius), 0.0f);
    const SpringSetup spring{wheel->stiffness_, wheel->damping_, wheel->travel_};
    wheel->load_ = suspension_load(spring, compression, wheel->compression_, step, share);
    wheel->compression_ = compression;
    wheel->contact_ = true;
    wheel->contact_point_ = hit.point;
    wheel->contact_normal_ = hit.normal;
  }
}

void VehicleController::drive_wheels(PhysicsBody& b, float step) {
  SceneObject& o = object();
  const Pose pose = o.world_pose();
  const Vec3 up = pose.rotation * world_up;
  const Vec3 com = b.centre_of_mass();
  const Vec3 v = b.velocity();
  const Vec3 w = b.angular_velocity();
  const float mass = std::max(b.mass(), 1.0f);
  const auto count = static_cast<float>(std::max<std::size_t>(wheels_.size(), 1));
  const float share = mass / count;  // kilograms each wheel carries
  Vec3 heading(0.0f);
  const float ahead = flat_heading(o, heading) ? glm::dot(v, heading) : 0.0f;  // m/s

  DriveInput in;
  in.throttle = throttle_;
  in.engine_running = engine_running_;
  in.top_speed_kmh = top_speed_kmh_;
  in.reverse_speed_kmh = reverse_speed_kmh_;
  in.acceleration = acceleration_;
  in.braking = braking_;
  in.ahead = ahead;
  in.step = step;
  const float drive = mass * drive_acceleration(in);  // newtons over all wheels

  // Steering eases off with speed so that a full lock never asks more than the
  // cornering limit of the tyres.
  const float speed = glm::length(v);
  float lock = max_steer_degrees_;
  if (speed > 1.0f) {
    const float limit =
        glm::degrees(sim::atan(std::max(wheelbase_, 0.1f) * std::max(cornering_, 0.0f) / (speed * speed)));
    lock = std::min(lock, limit);
  }
  const float steer = steering_ * lock;
  const Terrain* ground = live_terrain(world());

  // The probe and the springs first: the drive is split by what each axle carries.
  probe_wheels(b, pose, share, step);
  float axle_load[2] = {0.0f, 0.0f};  // steered, then the others
  int axle_wheels[2] = {0, 0};
  for (const Ref<VehicleWheel>& ref : wheels_) {
    const VehicleWheel* wheel = ref.get();
    if (wheel == nullptr || !wheel->contact_) continue;
    axle_load[wheel->steers_ ? 0 : 1] += wheel->load_;
    ++axle_wheels[wheel->steers_ ? 0 : 1];
  }
  const float pulling = front_drive * axle_load[0] + rear_drive * axle_load[1];

  for (const Ref<VehicleWheel>& ref : wheels_) {
    VehicleWheel* wheel = ref.get();
    if (wheel == nullptr) continue;
    const float wheel_steer = wheel->steers_ ? steer : 0.0f;
    if (!wheel->contact_) {
      wheel->ground_ = WheelContact{};
      wheel->roll(wheel->rim_speed_, wheel_steer, step);
      continue;
    }
    const Vec3& n = wheel->contact_normal_;
    const Vec3& point = wheel->contact_point_;
    const float a = glm::radians(wheel_steer);
    const Vec3 f0 = pose.rotation * Vec3(sim::sin(a), 0.0f, sim::cos(a));
    Vec3 f = f0 - n * glm::dot(n, f0);
    const float fl = glm::length(f);
    f = fl > 1e-5f ? f / fl : f0;
    const Vec3 s = glm::cross(n, f);
    const Vec3 vp = v + glm::cross(w, point - com);
    const float along = glm::dot(vp, f);
    const float across = glm::dot(vp, s);

    Surface surface = Surface::track;
    float depth = 0.0f;
    if (ground != nullptr) {
      surface = ground->surface_at(point.x, point.z);
      depth = ground->water_level() - point.y;
    }
    TyreInput tyre;
    tyre.load = wheel->load_;
    const int axle = wheel->steers_ ? 0 : 1;
    const float axle_share =
        (axle == 0 ? front_drive : rear_drive) * axle_load[axle] / static_cast<float>(axle_wheels[axle]);
    tyre.drive = pulling > 0.0f ? drive * axle_share / pulling : 0.0f;
    tyre.resist = brake_ * mass * braking_ / count + ground_resistance(surface, depth, speed) * wheel->load_;
    tyre.stop = -share * (along / step + gravity_y * f.y);
    // Sideways the tyres take out a share of the slide each step and, like the brakes,
    // the pull of a slope across them, so a vehicle parked across a hill does not drift.
    tyre.side_stop = -share * (across * side_response / step + gravity_y * s.y);
    tyre.traction = wheel->traction();
    tyre.side_grip = wheel->side_grip();
    const TyreForces out = tyre_forces(tyre);
    const Vec3 push = spring_direction(n, up, ahead < 0.0f ? -heading : heading);
    b.add_force_at(push * wheel->load_, point);
    // The tyre forces act nearer the height of the centre of mass than the ground is,
    // as anti-roll bars and geometry make them: the body leans into a turn and pitches
    // under power without tipping over at the grip's limit.
    const Vec3 lever = point + up * ((1.0f - roll_influence) * glm::dot(com - point, up));
    b.add_force_at(f * out.along + s * out.across, lever);

    // A wheel short of grip under throttle spins ahead of the ground, as far as its
    // forward curve's extremum slip (m/s at the rim) says it must before it bites.
    const float slip =
        out.spinning && engine_running_ ? throttle_ * std::min(wheel->forward_slip_, free_spin_speed) : 0.0f;
    wheel->rim_speed_ = along + slip;
    wheel->ground_ = WheelContact{true, point, wheel->load_ / (share * -gravity_y), along};
    wheel->roll(wheel->rim_speed_, wheel_steer, step);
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
