#include "engine/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/shapes.h"
#include "engine/physics/terrain.h"
#include "engine/vehicle/vehicle_system.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "engine/vehicle/wheel_ray.h"

namespace tb {

namespace {

// How much faster than the ground a wheel with no traction at all spins at full
// throttle, m/s at the rim: enough to read as spinning on screen.
constexpr float free_spin_speed = 12.0f;

const Vec3 world_up(0.0f, 1.0f, 0.0f);

// The gearbox: the force at the wheels grows as the top speed falls, from a third
// at 180 km/h and more (the 4x4 high range) to one and a half times at 40 km/h.
constexpr float gear_reference_kmh = 60.0f;
constexpr float lowest_gear = 1.0f / 3.0f;
constexpr float highest_gear = 1.5f;
constexpr float tyre_friction = 0.8f;         // of a tyre on a dirt road, times its load
constexpr float rolling_resistance = 0.015f;  // times the load, on firm ground
constexpr float light_mud_resistance = 0.06f;
// Deep mud: a quarter of the load. The 4x4 high range's long gear (a fifth of a g at the
// wheels) cannot turn its wheels through it; the low range's short one (six tenths) can.
constexpr float deep_mud_resistance = 0.25f;
constexpr float water_resistance = 0.12f;  // times the load per metre of water at the wheel

// What the ground under a wheel asks to roll through it, times the wheel's load.
float resistance_of(const Terrain* ground, const Vec3& at) {
  if (ground == nullptr) return rolling_resistance;
  switch (ground->surface_at(at.x, at.z)) {
    case Surface::mud:
      return deep_mud_resistance;
    case Surface::light_mud:
      return light_mud_resistance;
    case Surface::water:
      return rolling_resistance + water_resistance * std::clamp(ground->water_level() - at.y, 0.0f, 1.0f);
    default:
      return rolling_resistance;
  }
}
constexpr float side_response = 0.5f;   // share of a sideways slide the tyres take out in one step
constexpr float bump_stop = 10.0f;      // times the spring, past the travel
constexpr float roll_influence = 0.2f;  // of the tyre forces' lever about the centre of mass
constexpr float max_load_g = 20.0f;     // the most a spring and its bump stop carry, in g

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
  d.field("maxTurnRate", &VehicleController::max_turn_rate_, FloatRange{0.0f, 3600.0f});
  d.field("cornering", &VehicleController::cornering_, FloatRange{0.0f, 1000.0f});
  d.field("wheelbase", &VehicleController::wheelbase_, FloatRange{0.0f, 100.0f});
  d.check([](const VehicleController& c) -> std::optional<FieldError> {
    FieldError e;
    if (c.check_authored(e.field, e.message)) return std::nullopt;
    return e;
  });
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

bool VehicleController::check_authored(std::string& field, std::string& message) const {
  const std::pair<const char*, float> values[] = {{"topSpeed", top_speed_kmh_},
                                                  {"reverseSpeed", reverse_speed_kmh_},
                                                  {"acceleration", acceleration_},
                                                  {"braking", braking_},
                                                  {"maxSteerAngle", max_steer_degrees_},
                                                  {"maxTurnRate", max_turn_rate_},
                                                  {"cornering", cornering_},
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
  Vec3 heading;
  const float ahead = flat_heading(o, heading) ? glm::dot(v, heading) : 0.0f;  // m/s

  const float top = std::max(top_speed_kmh_, 0.0f) * mps_per_kmh;
  const float reverse = std::clamp(reverse_speed_kmh_, 0.0f, std::max(top_speed_kmh_, 0.0f)) * mps_per_kmh;
  // The gearbox: a lower top speed is a shorter gear, more force at the wheels.
  const float gear = std::clamp(gear_reference_kmh / std::max(top_speed_kmh_, 1.0f), lowest_gear, highest_gear);
  // Newtons over all wheels along the heading, never more than what brings the speed
  // to the top (or reverse) speed within this step; above it (a top speed lowered in
  // deep water) the drive slows the jeep at the braking rate down to it.
  const float to_top = mass * (top - ahead) / step;
  const float to_reverse = mass * (-reverse - ahead) / step;
  float drive = 0.0f;
  if (engine_running_ && throttle_ > 0.0f) drive = std::min(throttle_ * mass * acceleration_ * gear, to_top);
  if (engine_running_ && throttle_ < 0.0f) drive = std::max(throttle_ * mass * acceleration_ * gear, to_reverse);
  if (ahead > top) drive = std::max(-mass * braking_, to_top);
  if (ahead < -reverse) drive = std::min(mass * braking_, to_reverse);

  // Steering eases off with speed so that a full lock never asks more than the
  // cornering limit of the tyres.
  const float speed = glm::length(v);
  float lock = max_steer_degrees_;
  if (speed > 1.0f) {
    const float limit =
        glm::degrees(std::atan(std::max(wheelbase_, 0.1f) * std::max(cornering_, 0.0f) / (speed * speed)));
    lock = std::min(lock, limit);
  }
  const float steer = steering_ * lock;
  const Terrain* ground = live_terrain(world());

  for (const Ref<VehicleWheel>& ref : wheels_) {
    VehicleWheel* wheel = ref.get();
    if (wheel == nullptr) continue;
    const float stiffness = std::max(wheel->stiffness_, 1.0f);
    const float rest = std::max(wheel->rest_length_, 0.01f);
    const float radius = std::max(wheel->radius_, 0.01f);
    // The spring's top sits so that at rest the wheel's centre is where it was authored.
    const float sag = std::min(-gravity_y / stiffness, rest);
    const Vec3 top_point = pose.position + pose.rotation * (wheel->mount_ + world_up * (rest - sag));
    const float reach = rest + radius;
    const WheelHit hit = cast_wheel(world(), b, top_point, top_point - up * reach);
    const float wheel_steer = wheel->steers_ ? steer : 0.0f;
    if (!hit.hit) {
      wheel->compression_ = 0.0f;
      wheel->contact_ = false;
      wheel->ground_ = WheelContact{};
      wheel->roll(wheel->rim_speed_, wheel_steer, step);
      continue;
    }
    const float compression = std::max(rest - (hit.fraction * reach - radius), 0.0f);
    const float rate = (compression - wheel->compression_) / step;
    float load = share * (stiffness * compression + std::max(wheel->damping_, 0.0f) * rate);
    if (compression > wheel->travel_) load += share * stiffness * bump_stop * (compression - wheel->travel_);
    // Never more than a hard landing asks: a jeep that a script puts with its wheels in
    // the ground (a tween carrying it through a hill) is lifted out, not fired off.
    load = std::clamp(load, 0.0f, share * -gravity_y * max_load_g);
    wheel->compression_ = compression;
    wheel->contact_ = true;

    const Vec3& n = hit.normal;
    const float a = glm::radians(wheel_steer);
    const Vec3 f0 = pose.rotation * Vec3(std::sin(a), 0.0f, std::cos(a));
    Vec3 f = f0 - n * glm::dot(n, f0);
    const float fl = glm::length(f);
    f = fl > 1e-5f ? f / fl : f0;
    const Vec3 s = glm::cross(n, f);
    const Vec3 vp = v + glm::cross(w, hit.point - com);
    const float along = glm::dot(vp, f);
    const float across = glm::dot(vp, s);

    // Brakes and rolling resistance hold like static friction: up to their limit they
    // take out whatever would move the wheel's share along its heading in this step
    // (its speed, the drive and the pull of gravity on a slope), so a braked vehicle
    // parked on a hill stays put instead of creeping down it.
    const float resist = brake_ * mass * braking_ / count + resistance_of(ground, hit.point) * load;
    const float hold = -drive / count - share * (along / step + gravity_y * f.y);
    float longitudinal = drive / count + std::clamp(hold, -resist, resist);
    const float grip = tyre_friction * load;
    const float forward_grip = grip * wheel->traction();
    const bool spinning = std::fabs(longitudinal) > forward_grip;
    longitudinal = std::clamp(longitudinal, -forward_grip, forward_grip);
    const float side_grip = grip * wheel->side_grip();
    // Sideways the tyres take out a share of the slide each step and, like the brakes,
    // the pull of a slope across them, so a vehicle parked across a hill does not drift.
    const float lateral = std::clamp(-share * (across * side_response / step + gravity_y * s.y), -side_grip, side_grip);
    b.add_force_at(n * load, hit.point);
    // The tyre forces act nearer the height of the centre of mass than the ground is,
    // as anti-roll bars and geometry make them: the body leans into a turn and pitches
    // under power without tipping over at the grip's limit.
    const Vec3 lever = hit.point + up * ((1.0f - roll_influence) * glm::dot(com - hit.point, up));
    b.add_force_at(f * longitudinal + s * lateral, lever);

    // A wheel short of grip under throttle spins ahead of the ground.
    const float slip = spinning && engine_running_ ? throttle_ * (1.0f - wheel->traction()) * free_spin_speed : 0.0f;
    wheel->rim_speed_ = along + slip;
    wheel->ground_ = WheelContact{true, hit.point, load / (share * -gravity_y), along};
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
