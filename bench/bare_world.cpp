/*
 * Copies the physics of a running game into a Bullet world of its own, so that step() can advance
 * the same bodies and vehicles with Bullet alone. The constructor copies the collision objects
 * first and the vehicles after them, as a vehicle looks up its chassis among the copied bodies.
 * Each vehicle becomes a btRaycastVehicle whose wheels cast through WheelCaster and whose inputs
 * stay as they stood. Collision shapes are shared with the game, not copied, so they must outlive
 * the BareWorld.
 */
#include "bench/bare_world.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/body_links.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_system.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_wheel.h"

namespace bench {
namespace {

// Bullet's vehicle casts through this. Unlike Bullet's default caster it counts a hit
// on any object, the ground and static colliders included (they are no rigid bodies).
class WheelCaster final : public btVehicleRaycaster {
 public:
  WheelCaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
  // Leaves out the chassis, which the ray could otherwise hit first. Bullet's vehicle reads null
  // as no ground under the wheel, and m_distFraction as the hit's place along the ray, from 0 to
  // 1.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    tb::ClosestRayPast ray(from, to, &chassis_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& chassis_;
};

// Bullet's damping that takes off per step what the game's drag does:
// (1 - d)^h = 1 / (1 + drag * h).
float damping_for(float drag, float h) {
  // Bullet scales a velocity by (1 - d)^h each step. With drag 0.5 and h 0.02, d is 1 - 1.01^-50,
  // about 0.392, and 0.608^0.02 gives back 1 / 1.01. h must be above zero.
  if (drag <= 0.0f) return 0.0f;
  return std::clamp(1.0f - std::pow(1.0f + drag * h, -1.0f / h), 0.0f, 1.0f);
}

// Turns a stored inverse inertia back into the inertia Bullet's constructor expects. Zero stands
// for an axis that does not turn and stays zero: (0.5, 0, 0.25) becomes (2, 0, 4).
btVector3 inverted(const btVector3& v) {
  auto inv = [](float x) { return x != 0.0f ? 1.0f / x : 0.0f; };
  return {inv(v.x()), inv(v.y()), inv(v.z())};
}

}  // namespace

struct BareWorld::Parts {
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<const btRigidBody*> originals;  // the game's body each copy was made from
  std::vector<std::unique_ptr<WheelCaster>> casters;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  int wheels = 0;
  tb::PhysicsSystem* game = nullptr;
  // Last, so that it goes first: everything leaves its world before it is destroyed.
  tb::BulletWorld bullet;

  // originals and bodies are filled in step, so one index serves both; a body that was not copied
  // gives null.
  btRigidBody* copy_of(const btRigidBody* original) const {
    for (std::size_t i = 0; i < originals.size(); ++i) {
      if (originals[i] == original) return bodies[i].get();
    }
    return nullptr;
  }
  void copy_objects(tb::BulletWorld& live, float h);
  void copy_vehicle(tb::PhysicsSystem& physics, tb::VehicleController& vehicle);
};

void BareWorld::Parts::copy_objects(tb::BulletWorld& live, float h) {
  btCollisionObjectArray& objects = live.dynamics().getCollisionObjectArray();
  int rigid = 0;
  for (int i = 0; i < objects.size(); ++i) rigid += btRigidBody::upcast(objects[i]) != nullptr ? 1 : 0;
  bullet.size_for(objects.size(), rigid);
  // The ground as the game's: its own heightfield on the same heights.
  bullet.use_terrain(live.terrain());
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    // use_terrain above sees to the copy's ground; copying this one too would add a second.
    if (o == &live.ground()) continue;
    const btBroadphaseProxy& proxy = *o->getBroadphaseHandle();
    const btRigidBody* r = btRigidBody::upcast(o);
    if (r == nullptr) {
      auto copy = std::make_unique<btCollisionObject>();
      copy->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
      copy->setWorldTransform(o->getWorldTransform());
      copy->setFriction(o->getFriction());
      copy->setRestitution(o->getRestitution());
      copy->setActivationState(o->getActivationState());
      bullet.dynamics().addCollisionObject(copy.get(), proxy.m_collisionFilterGroup, proxy.m_collisionFilterMask);
      statics.push_back(std::move(copy));
      continue;
    }
    const float mass = r->getInvMass() > 0.0f ? 1.0f / r->getInvMass() : 0.0f;
    btRigidBody::btRigidBodyConstructionInfo info(
        mass, nullptr, const_cast<btCollisionShape*>(r->getCollisionShape()),
        mass > 0.0f ? inverted(r->getInvInertiaDiagLocal()) : btVector3(0, 0, 0));
    info.m_startWorldTransform = r->getWorldTransform();
    info.m_friction = r->getFriction();
    info.m_restitution = r->getRestitution();
    const auto* link = static_cast<const tb::BodyLink*>(r->getUserPointer());
    // The index tells whether the user pointer leads to a BodyLink, so it is checked before link
    // is followed; other bodies keep Bullet's default damping of zero.
    if (link != nullptr && r->getUserIndex() == tb::BodyLinks::body_index) {
      info.m_linearDamping = damping_for(link->body->drag(), h);
      info.m_angularDamping = damping_for(link->body->angular_drag(), h);
    }
    auto copy = std::make_unique<btRigidBody>(info);
    copy->setCollisionFlags(r->getCollisionFlags());
    copy->setFlags(r->getFlags());
    copy->setLinearFactor(r->getLinearFactor());
    copy->setAngularFactor(r->getAngularFactor());
    copy->setSleepingThresholds(r->getLinearSleepingThreshold(), r->getAngularSleepingThreshold());
    bullet.dynamics().addRigidBody(copy.get(), proxy.m_collisionFilterGroup, proxy.m_collisionFilterMask);
    // Adding a body gives it the world's gravity unless its flags forbid it, so the flags are set
    // before and its own gravity after.
    copy->setGravity(r->getGravity());
    copy->setLinearVelocity(r->getLinearVelocity());
    copy->setAngularVelocity(r->getAngularVelocity());
    copy->forceActivationState(r->getActivationState());
    copy->setDeactivationTime(r->getDeactivationTime());
    originals.push_back(r);
    bodies.push_back(std::move(copy));
  }
}

void BareWorld::Parts::copy_vehicle(tb::PhysicsSystem& physics, tb::VehicleController& vehicle) {
  tb::PhysicsBody* body = vehicle.body();
  const tb::BodyLink* link = body != nullptr ? physics.link_of(*body) : nullptr;
  btRigidBody* chassis = link != nullptr ? copy_of(link->rigid.get()) : nullptr;
  if (chassis == nullptr || chassis->getInvMass() <= 0.0f) return;  // held: it stands where it is
  const float mass = 1.0f / chassis->getInvMass();
  const auto count = static_cast<float>(std::max<std::size_t>(vehicle.wheels().size(), 1));
  const tb::VehicleTuning tuning = vehicle.tuning();

  casters.push_back(std::make_unique<WheelCaster>(bullet.dynamics(), *chassis));
  btRaycastVehicle::btVehicleTuning base;
  auto car = std::make_unique<btRaycastVehicle>(base, chassis, casters.back().get());
  car->setCoordinateSystem(0, 1, 2);  // right +X, up +Y, forward +Z, as the game's vehicles
  for (const tb::Ref<tb::VehicleWheel>& ref : vehicle.wheels()) {
    const tb::VehicleWheel* w = ref.get();
    if (w == nullptr) continue;
    // The wheel's spring, per kilogram it carries, as Bullet counts per kilogram of chassis.
    const float stiffness = std::max(w->stiffness(), 1.0f);
    const float rest = std::max(w->rest_length(), 0.01f);
    // How far the spring gives under the weight on it, at most its rest length: with gravity 10
    // and stiffness 50 it is 0.2 m.
    const float sag = std::min(-tb::gravity_y / stiffness, rest);
    btRaycastVehicle::btVehicleTuning t;
    // One wheel of four carries a quarter of the mass, so a stiffness of 40 becomes 10: 10 * 0.1 m
    // * 1000 kg is the same 1000 N as 40 * 0.1 m * 250 kg.
    t.m_suspensionStiffness = stiffness / count;
    t.m_suspensionDamping = std::max(w->damping(), 0.0f) / count;
    t.m_suspensionCompression = t.m_suspensionDamping;
    t.m_maxSuspensionTravelCm = w->travel() * 100.0f;
    t.m_maxSuspensionForce = 4.0f * mass * -tb::gravity_y;
    // The suspension starts rest - sag above the mount, so a wheel carrying its share settles at
    // the mount: with rest 0.5 and sag 0.2 that is 0.3 up. Bullet places wheels from the centre of
    // mass, hence the centre taken off.
    const tb::Vec3 top = w->mount() + tb::Vec3(0.0f, rest - sag, 0.0f) - link->centre;
    car->addWheel(tb::to_bt(top), btVector3(0, -1, 0), btVector3(-1, 0, 0), rest, std::max(w->radius(), 0.01f), t,
                  w->steers());
    ++wheels;
  }
  // The driver's inputs as they stand, held while the copy runs.
  const bool running = vehicle.engine_running();
  for (int i = 0; i < car->getNumWheels(); ++i) {
    // The vehicle's whole force is split evenly: 1000 kg at throttle 0.5 and acceleration 8 gives
    // 1000 N on each of four wheels, and none with the engine off.
    car->applyEngineForce(running ? vehicle.throttle() * mass * tuning.acceleration / count : 0.0f, i);
    car->setBrake(vehicle.brake() * mass * tuning.braking / count, i);
    if (car->getWheelInfo(i).m_bIsFrontWheel)
      car->setSteeringValue(-vehicle.steering() * glm::radians(tuning.max_steer_degrees), i);
  }
  // As an action the vehicle is updated inside stepSimulation, without a call of its own.
  bullet.dynamics().addAction(car.get());
  vehicles.push_back(std::move(car));
}

BareWorld::BareWorld(tb::World& world) : parts_(std::make_unique<Parts>()) {
  tb::PhysicsSystem& physics = tb::physics_of(world);
  parts_->game = &physics;
  // The game's step length goes into the damping, so step() matches the game's drag when called
  // with that same length.
  parts_->copy_objects(physics.bullet(), static_cast<float>(world.physics_step()));
  for (const tb::Scene* scene :
       {static_cast<const tb::Scene*>(world.scene()), static_cast<const tb::Scene*>(&world.kept())}) {
    if (scene == nullptr) continue;
    for (const auto& o : scene->objects()) {
      if (!o->live()) continue;
      for (const auto& c : o->components()) {
        auto* vehicle = dynamic_cast<tb::VehicleController*>(c.get());
        if (vehicle != nullptr && vehicle->live()) parts_->copy_vehicle(physics, *vehicle);
      }
    }
  }
}

BareWorld::~BareWorld() = default;

// With 0 substeps allowed, Bullet takes the given time as one step of that length rather than
// cutting it into fixed ones.
void BareWorld::step(double step) { parts_->bullet.dynamics().stepSimulation(static_cast<float>(step), 0); }

int BareWorld::bodies() const { return static_cast<int>(parts_->bodies.size()); }
int BareWorld::statics() const { return static_cast<int>(parts_->statics.size()); }
int BareWorld::wheels() const { return parts_->wheels; }

// Bullet keeps a rigid body's origin at its centre of mass, so the copy's origin is the answer; a
// body without a copy gives the game's own centre instead.
tb::Vec3 BareWorld::centre_of(tb::PhysicsBody& body) const {
  const tb::BodyLink* link = parts_->game->link_of(body);
  const btRigidBody* copy = link != nullptr ? parts_->copy_of(link->rigid.get()) : nullptr;
  return copy != nullptr ? tb::from_bt(copy->getWorldTransform().getOrigin()) : body.centre_of_mass();
}

}  // namespace bench
