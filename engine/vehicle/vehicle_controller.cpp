/*
 * Turns driver inputs and ground probes into forces on a rigid body, one physics step at a time.
 * resolve() has to collect the wheels and their mount points first, on binding or on first going
 * live; going live then registers the controller with the vehicle system. Each physics_step()
 * snapshots the body into a BodyState, probes all the wheels, sums their loads by axle and only
 * then pushes the body wheel by wheel. Results stay on the wheels, where the next step finds the
 * previous compression and, for a wheel in the air, the last rim speed.
 */
#include "engine/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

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

namespace tb {

namespace {

const Vec3 world_up(0.0f, 1.0f, 0.0f);

// The object's heading on the ground plane; false when it points straight up or down.
bool flat_heading(const SceneObject& o, Vec3& out) {
  Vec3 f = o.world_rotation() * Vec3(0.0f, 0.0f, 1.0f);
  f.y = 0.0f;
  const float len = glm::length(f);
  // Close to vertical the flattened vector has almost no length, and dividing by it would give a
  // meaningless direction. out is left untouched in that case, so a caller that goes on regardless
  // needs a value in it beforehand; drive_wheels() relies on the zero default of
  // BodyState::heading.
  if (len < 1e-4f) return false;
  out = f / len;
  return true;
}

// Wheels below o, depth first in authoring order; another vehicle's subtree keeps its own.
void collect_wheels(const SceneObject& o, std::vector<Ref<VehicleWheel>>& out) {
  for (SceneObject* child : o.children()) {
    // Skips the whole branch, not only this child, so a towed vehicle with its own controller is
    // not driven by both. A child that is itself a wheel is still searched further down.
    if (child->find<VehicleController>() != nullptr) continue;
    if (Ref<VehicleWheel> w = child->ref<VehicleWheel>()) out.push_back(w);
    collect_wheels(*child, out);
  }
}

}  // namespace

// The driver's three inputs are not fields, so a loaded vehicle has them at 0 until something sets
// them.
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
  // Clamping comes before the comparison: with the top speed already 0, a request for -5 becomes
  // 0, counts as no change and journals nothing.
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
  // Vertical motion is left out, so a falling vehicle gains no speed here: a velocity of (6, -20,
  // 8) is 10 m/s over the ground, or 36 km/h.
  return std::sqrt(v.x * v.x + v.z * v.z) / mps_per_kmh;
}

float VehicleController::forward_speed_kmh() const {
  const PhysicsBody* b = body();
  Vec3 f;
  if (b == nullptr || !flat_heading(object(), f)) return 0.0f;
  // The heading is flat, so vertical velocity drops out of the product. Backing at 5 m/s gives -18
  // km/h; a pure sideways slide gives 0.
  return glm::dot(b->velocity(), f) / mps_per_kmh;
}

Grip VehicleController::grip() const {
  // Zeroed explicitly because a default Grip is full grip (1, 1), which would be added to the sum.
  // Wheels that are gone count in neither sum nor divisor: tractions 1, 1 and 0.4 with a fourth
  // wheel gone average 0.8.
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
  // Collected into a local list, so the check neither depends on resolve() having run nor changes
  // wheels_.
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
  // Starts inside out, with lo above hi, so the first collider's min and max replace both corners.
  // The box is kept in the body's own axes, relative to its origin.
  Aabb under{Vec3(1e30f), Vec3(-1e30f)};
  for (const auto& c : object().components()) {
    const auto* collider = dynamic_cast<const Collider*>(c.get());
    if (collider == nullptr || collider->trigger() || b == nullptr) continue;
    const Vec3 half = 0.5f * collider->size() * object().local_scale();
    const Vec3 centre = collider->center() * object().local_scale();
    const float r = collider->shape() == ColliderShape::sphere ? collider->radius() : 0.0f;
    // A box extends by its half size and a sphere by its radius; a collider of another shape adds
    // only its centre point.
    under.lo =
        glm::min(under.lo, centre - glm::max(half * (collider->shape() == ColliderShape::box ? 1.0f : 0.0f), Vec3(r)));
    under.hi =
        glm::max(under.hi, centre + glm::max(half * (collider->shape() == ColliderShape::box ? 1.0f : 0.0f), Vec3(r)));
    any_solid = true;
  }
  if (!any_solid) return true;  // nothing to be outside of
  for (const Ref<VehicleWheel>& w : wheels) {
    // The conjugate of the unit rotation is its inverse, which brings the wheel into the same axes
    // as the box. Only x and z are compared, so a wheel may hang at any height. With the box
    // ending at x = 0.9 and a radius of 0.4, a wheel centre passes up to x = 1.3.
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
    // The mount is an offset in the body's axes but in world metres, with the scale already in it,
    // so probe_wheels() only rotates it and adds the position. It is taken once here: moving a
    // wheel's object later does not move where its spring acts until resolve() runs again.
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
  // The full authored angle, not reduced by speed; it serves only the held case below, since
  // drive_wheels() works out its own.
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
  PhysicsSystem& physics = physics_of(world());
  const Vec3 up = pose.rotation * world_up;
  for (const Ref<VehicleWheel>& ref : wheels_) {
    VehicleWheel* wheel = ref.get();
    if (wheel == nullptr) continue;
    // The floors keep the ray and the spring sums from working with a zero length when a wheel has
    // no rest length or radius.
    const float rest = std::max(wheel->rest_length_, 0.01f);
    const float radius = std::max(wheel->radius_, 0.01f);
    // The spring's top sits so that at rest the wheel's centre is where it was authored.
    const float sag = spring_sag(wheel->stiffness_, rest);
    // With rest 0.4 and sag 0.1 the top lies 0.3 above the mount. Once the weight has pressed the
    // spring in by 0.1, 0.3 of it is left and the wheel's centre is back at the mount.
    const Vec3 top_point = pose.position + pose.rotation * (wheel->mount_ + world_up * (rest - sag));
    // Reaches to the bottom of the wheel on a fully extended spring; ground beyond that leaves the
    // wheel in the air.
    const float reach = rest + radius;
    const RayHit hit = physics.cast_ray(top_point, top_point - up * reach, &b);
    if (!hit.hit) {
      // Zeroed so that on landing the spring is compared with a fully extended one, not with its
      // state before take-off.
      wheel->compression_ = 0.0f;
      wheel->contact_ = false;
      wheel->load_ = 0.0f;
      continue;
    }
    const float compression = spring_compression(rest, radius, hit.fraction);
    const SpringSetup spring{wheel->stiffness_, wheel->damping_, wheel->travel_};
    // compression_ still holds the last step's value here, which the damping needs to see how fast
    // the spring moves. Storing the new value first would make that speed zero.
    wheel->load_ = suspension_load(spring, compression, wheel->compression_, step, share);
    wheel->compression_ = compression;
    wheel->contact_ = true;
    wheel->contact_point_ = hit.point;
    wheel->contact_normal_ = hit.normal;
  }
}

AxleLoads VehicleController::axle_loads() const {
  AxleLoads axles;
  for (const Ref<VehicleWheel>& ref : wheels_) {
    const VehicleWheel* wheel = ref.get();
    if (wheel == nullptr || !wheel->contact_) continue;
    // Index 0 is the steered axle and 1 the other; drive_wheel() must use the same order when it
    // asks for its share.
    axles.load[wheel->steers_ ? 0 : 1] += wheel->load_;
    ++axles.wheels[wheel->steers_ ? 0 : 1];
  }
  return axles;
}

void VehicleController::drive_wheels(PhysicsBody& b, float step) {
  BodyState state;
  state.pose = object().world_pose();
  state.up = state.pose.rotation * world_up;
  state.com = b.centre_of_mass();
  state.v = b.velocity();
  state.w = b.angular_velocity();
  state.mass = std::max(b.mass(), 1.0f);
  // At least 1, so the divisions below hold without wheels. A body of 1200 kg on four wheels gives
  // each a share of 300 kg; at full brake and braking 12 each wheel's brake holds 3600 N.
  state.count = static_cast<float>(std::max<std::size_t>(wheels_.size(), 1));
  state.share = state.mass / state.count;
  state.ahead = flat_heading(object(), state.heading) ? glm::dot(state.v, state.heading) : 0.0f;
  state.speed = glm::length(state.v);
  state.ground = live_terrain(world());

  DriveDemand in;
  in.throttle = throttle_;
  in.engine_running = engine_running_;
  in.top_speed_kmh = top_speed_kmh_;
  in.reverse_speed_kmh = reverse_speed_kmh_;
  in.acceleration = acceleration_;
  in.braking = braking_;
  in.ahead = state.ahead;
  in.step = step;
  state.drive = state.mass * drive_acceleration(in);
  state.brake_hold = brake_ * state.mass * braking_ / state.count;
  const float steer = steering_ * steer_lock(max_steer_degrees_, wheelbase_, cornering_, state.speed);

  // The probe and the springs first: the drive is split by what each axle carries.
  probe_wheels(b, state.pose, state.share, step);
  const AxleLoads axles = axle_loads();
  // A second pass, because one wheel's part of the drive depends on the loads of all. Every wheel
  // works from the same snapshot, so their order does not change the velocities they see.
  for (const Ref<VehicleWheel>& ref : wheels_) {
    if (VehicleWheel* wheel = ref.get()) drive_wheel(b, *wheel, state, axles, wheel->steers_ ? steer : 0.0f, step);
  }
}

void VehicleController::drive_wheel(PhysicsBody& b, VehicleWheel& wheel, const BodyState& state, const AxleLoads& axles,
                                    float steer, float step) {
  if (!wheel.contact_) {
    wheel.ground_ = WheelContact{};
    // With no ground to set its pace, the wheel keeps turning at the rim speed it last had.
    wheel.roll(wheel.rim_speed_, steer, step);
    return;
  }
  const Vec3& n = wheel.contact_normal_;
  const Vec3& point = wheel.contact_point_;
  const TyreAxes axes = tyre_axes(state.pose.rotation, n, steer);
  // Velocity of the body at the contact point, including its spin: in a turn or a roll each wheel
  // moves over the ground differently from the centre of mass.
  const Vec3 vp = state.v + glm::cross(state.w, point - state.com);
  const float along = glm::dot(vp, axes.along);
  const float across = glm::dot(vp, axes.across);

  Surface surface = Surface::track;
  float depth = 0.0f;
  if (state.ground != nullptr) {
    surface = state.ground->surface_at(point.x, point.z);
    // Positive when the contact point is under water. Without a live terrain the wheel counts as
    // on dry track.
    depth = state.ground->water_level() - point.y;
  }
  TyreInput tyre;
  tyre.load = wheel.load_;
  tyre.drive = wheel_drive(state.drive, axles, wheel.steers_ ? 0 : 1);
  tyre.resist = state.brake_hold + ground_resistance(surface, depth, state.speed) * wheel.load_;
  tyre.stop = stop_force(state.share, along, axes.along.y, step);
  tyre.side_stop = side_stop_force(state.share, across, axes.across.y, step);
  tyre.traction = wheel.traction();
  tyre.side_grip = wheel.side_grip();
  const TyreForces out = tyre_forces(tyre);

  // The heading is turned round when backing, so the direction of travel is what gets passed on.
  const Vec3 push = spring_direction(n, state.up, state.ahead < 0.0f ? -state.heading : state.heading);
  b.add_force_at(push * wheel.load_, point);
  b.add_force_at(axes.along * out.along + axes.across * out.across, tyre_force_point(point, state.com, state.up));

  wheel.rim_speed_ = rim_speed(along, out.spinning && engine_running_, throttle_, wheel.forward_slip_);
  // The load is given relative to an even share of the weight: 1 is a wheel carrying exactly its
  // part, 2 one carrying double.
  wheel.ground_ = WheelContact{true, point, wheel.load_ / (state.share * -gravity_y), along};
  wheel.roll(wheel.rim_speed_, steer, step);
}

VehicleController* find_first_vehicle(World& world) {
  // The active scene may be null, the kept one is a reference. The casts give both entries the one
  // type the braced list needs.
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
