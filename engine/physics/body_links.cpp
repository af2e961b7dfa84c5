/*
 * Builds the Bullet objects behind bodies and static colliders, and moves them in and out of
 * Bullet's world. A body's link starts with a placeholder mass and an empty compound; shape_body
 * then fills in shape, mass and pose, and add_rigid chooses collision groups from the motion type
 * shape_body recorded, so that order matters. Bullet puts a body's origin at its centre of mass,
 * so poses are shifted by the link's centre on the way in. A static link is built once, then
 * enters, follows its object by pose stamp and leaves.
 */
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/body.h"
#include "engine/physics/body_links.h"
#include "engine/physics/collider.h"
#include "engine/physics/materials.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/shapes.h"

namespace tb {

namespace {

// Slower than this a body may fall asleep (Bullet's own defaults, 0.8 m/s and 1 rad/s,
// would put a slowly creeping vehicle to sleep).
constexpr float sleep_linear = 0.02f;
constexpr float sleep_angular = 0.02f;
constexpr float fastest = 1.0e4f;  // m/s: beyond this a body has broken loose
constexpr float point_radius = 1e-4f;

// Worked from half extents, hence the 8: halves of 1, 0.5 and 2 give 8 cubic metres. A box with a
// zero half has no volume, which shape_body has to allow for.
float volume_of(const WorldShape& s) {
  if (s.kind == ColliderShape::sphere) return 4.18879f * s.radius * s.radius * s.radius;
  return 8.0f * s.half.x * s.half.y * s.half.z;
}

// Sizes are floored at a millimetre so a flat collider still gets a usable shape, though volume_of
// still counts it as zero.
std::unique_ptr<btCollisionShape> shape_for(const Collider& c) {
  const WorldShape s = world_shape(c);
  if (s.kind == ColliderShape::sphere) return std::make_unique<btSphereShape>(std::max(s.radius, 0.001f));
  const Vec3 half = glm::max(s.half, Vec3(0.001f));
  // With halves 0.5, 0.01 and 0.5 the margin is 0.005; once the thinnest half reaches 0.08 it
  // stays at 0.04.
  auto box = std::make_unique<btBoxShape>(to_bt(half));
  // Thin boxes keep a margin smaller than themselves.
  box->setMargin(std::min(0.04f, 0.5f * std::min(half.x, std::min(half.y, half.z))));
  return box;
}

// Descends depth first and stops at a child with its own body, since everything below that belongs
// to the other body. Disabled colliders get a shape too; shape_body later picks those in use.
void collect_solids(PhysicsBody& body, const SceneObject& o, std::vector<ShapeLink>& out) {
  for (const auto& c : o.components()) {
    auto* collider = dynamic_cast<Collider*>(c.get());
    if (collider == nullptr || collider->trigger() || body_of(*collider) != &body) continue;
    out.push_back(ShapeLink{collider, shape_for(*collider)});
  }
  for (const SceneObject* child : o.children()) {
    if (child->find<PhysicsBody>() == nullptr) collect_solids(body, *child, out);
  }
}

bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

btTransform static_transform(const Collider& c) {
  const WorldShape s = world_shape(c);
  return to_bt(s.center, c.object().world_rotation());
}

}  // namespace

std::unique_ptr<BodyLink> BodyLinks::build_body_link(PhysicsBody& body) {
  auto link = std::make_unique<BodyLink>();
  link->body = &body;
  collect_solids(body, body.object(), link->shapes);
  link->compound = std::make_unique<btCompoundShape>(false, static_cast<int>(link->shapes.size()) + 1);
  link->point = std::make_unique<btSphereShape>(point_radius);
  // Mass and inertia of 1 only make the body dynamic until shape_body sets the real ones. There is
  // no motion state, so poses are written straight to the rigid body.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, link->compound.get(), btVector3(1, 1, 1));
  info.m_linearDamping = 0.0f;  // drag is ours, applied each step
  info.m_angularDamping = 0.0f;
  link->rigid = std::make_unique<btRigidBody>(info);
  link->rigid->setUserPointer(link.get());
  link->rigid->setUserIndex(body_index);
  // Must be set before the body is added, because adding it would otherwise give it the world's
  // gravity.
  link->rigid->setFlags(link->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  link->rigid->setSleepingThresholds(sleep_linear, sleep_angular);
  return link;
}

std::unique_ptr<StaticLink> BodyLinks::build_static_link(Collider& collider) {
  auto link = std::make_unique<StaticLink>();
  link->collider = &collider;
  link->shape = shape_for(collider);
  link->object = std::make_unique<btCollisionObject>();
  link->object->setCollisionShape(link->shape.get());
  link->object->setUserPointer(link.get());
  link->object->setUserIndex(static_index);
  const PhysicsMaterial& m = physics_material(collider.material());
  link->object->setFriction(m.friction);
  link->object->setRestitution(m.restitution);
  link->object->setActivationState(ISLAND_SLEEPING);  // as the ground (bullet_world.cpp)
  return link;
}

void BodyLinks::shape_body(BodyLink& link) {
  PhysicsBody& body = *link.body;
  btCompoundShape& compound = *link.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);

  const Pose pose = body.object().world_pose();
  // The conjugate is the inverse only for a unit quaternion. Scale is left out, so the centre
  // stays in metres.
  const Quat inverse = glm::conjugate(pose.rotation);
  // Centre of mass: the solids' middles weighted by volume (each alike when all are flat).
  Vec3 weighted(0.0f);
  Vec3 plain(0.0f);
  float total = 0.0f;
  for (const Collider* c : body.solids_) {
    const WorldShape s = world_shape(*c);
    weighted += volume_of(s) * s.center;
    plain += s.center;
    total += volume_of(s);
  }
  Vec3 centre_world = pose.position;
  if (!body.solids_.empty()) {
    // Volumes 1 and 3 with middles at x = 0 and x = 4 give 12 / 4 = 3, where the plain average
    // would give 2.
    centre_world = total > 0.0f ? weighted / total : plain / static_cast<float>(body.solids_.size());
  }
  link.centre = inverse * (centre_world - pose.position);

  for (const Collider* c : body.solids_) {
    for (ShapeLink& s : link.shapes) {
      if (s.collider != c) continue;
      // Children are placed relative to the centre of mass, not to the object's origin.
      const Vec3 at = inverse * (world_shape(*c).center - centre_world);
      compound.addChildShape(to_bt(at, inverse * c->object().world_rotation()), s.shape.get());
    }
  }
  // A body without solids stands on a point at its origin.
  if (compound.getNumChildShapes() == 0) compound.addChildShape(btTransform::getIdentity(), link.point.get());
  compound.recalculateLocalAabb();
  // One collider on the body's own object sits on the centre of mass as it is: Bullet
  // takes its shape alone (a compound's pairs keep lists that grow as they meet).
  // A point body too: Bullet sweeps only convex shapes against fast motion.
  btCollisionShape* shape = &compound;
  // The child's own transform is lost when its shape is used alone, so it must be the identity. A
  // collider on a child object may be turned against the body and keeps the compound.
  if (compound.getNumChildShapes() == 1 && body.solids_.size() <= 1 &&
      (body.solids_.empty() || &body.solids_.front()->object() == &body.object())) {
    shape = compound.getChildShape(0);
  }

  btRigidBody& rigid = *link.rigid;
  // Bullet reads zero mass as immovable, so a dynamic body authored with zero or less gets 1 kg.
  const float mass = body.kinematic_ ? 0.0f : (body.mass_ > 0.0f ? body.mass_ : 1.0f);
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
  rigid.setCollisionShape(shape);
  rigid.setMassProps(mass, inertia);
  rigid.updateInertiaTensor();
  if (body.kinematic_) {
    rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.forceActivationState(DISABLE_DEACTIVATION);
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Forced, because a plain state change is ignored while deactivation is disabled, as it is
    // after a kinematic spell.
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.setDeactivationTime(0.0f);
  }
  const PhysicsMaterial& m =
      physics_material(body.solids_.empty() ? std::string_view() : body.solids_.front()->material());
  // A body without solids has no material: a point that slides.
  link.friction = body.solids_.empty() ? 0.0f : m.friction;
  rigid.setFriction(link.friction * body.friction_scale_);
  rigid.setRestitution(m.restitution);
  // A body that moves more than its own thinnest half in one step is swept, so a fall or a
  // fast hit cannot pass through the ground's thin triangles or a thin wall.
  btVector3 lo;
  btVector3 hi;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = 0.5f * (hi - lo);
  const float thinnest = std::max(point_radius, std::min({half.x(), half.y(), half.z()}));
  // A threshold of zero turns sweeping off. With a thinnest half of 0.1 a dynamic body is swept
  // beyond 0.1 m a step, using a sphere of radius 0.05.
  rigid.setCcdMotionThreshold(body.kinematic_ ? 0.0f : thinnest);
  rigid.setCcdSweptSphereRadius(0.5f * thinnest);

  const btTransform t = to_bt(centre_world, pose.rotation);
  rigid.setWorldTransform(t);
  rigid.setInterpolationWorldTransform(t);
  // Records the pose Bullet now matches, so a later difference in stamp means the object was
  // moved.
  link.written = body.object().pose_stamp();
  link.kinematic = body.kinematic_;
  link.shapes_dirty = false;
  apply_mask(link);
}

// A factor of 0 freezes an axis and 1 frees it: mask 20 (position_y and rotation_x) gives linear
// (1, 0, 1) and angular (0, 1, 1).
btVector3 BodyLinks::linear_factor(std::int32_t m) {
  auto free = [m](std::int32_t bit) { return (m & bit) != 0 ? 0.0f : 1.0f; };
  return {free(constraint::position_x), free(constraint::position_y), free(constraint::position_z)};
}

btVector3 BodyLinks::angular_factor(std::int32_t m) {
  auto free = [m](std::int32_t bit) { return (m & bit) != 0 ? 0.0f : 1.0f; };
  return {free(constraint::rotation_x), free(constraint::rotation_y), free(constraint::rotation_z)};
}

// Changes only the factors. Whether the body meets the ground is decided in add_rigid.
void BodyLinks::apply_mask(BodyLink& link) {
  link.rigid->setLinearFactor(linear_factor(link.body->constraints_));
  link.rigid->setAngularFactor(angular_factor(link.body->constraints_));
}

void BodyLinks::add_rigid(BulletWorld& world, BodyLink& link) {
  link.held = (link.body->constraints_ & constraint::position_y) != 0;
  int group = btBroadphaseProxy::DefaultFilter;
  int mask = btBroadphaseProxy::AllFilter;
  // Tested before the frozen height, so a kinematic body gets the static group either way.
  if (link.kinematic) {
    group = btBroadphaseProxy::StaticFilter;
    mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  } else if (link.held) {
    mask = btBroadphaseProxy::AllFilter ^ ground_group;
  }
  world.dynamics().addRigidBody(link.rigid.get(), group, mask);
}

// Linear speed is compared squared, avoiding a root; spin has to be finite but has no upper limit.
bool BodyLinks::sound(const BodyLink& link) {
  const btRigidBody& r = *link.rigid;
  const btVector3& p = r.getWorldTransform().getOrigin();
  const btQuaternion q = r.getWorldTransform().getRotation();
  return finite(p) && std::isfinite(q.w()) && finite(btVector3(q.x(), q.y(), q.z())) && p.y() > world_floor &&
         finite(r.getLinearVelocity()) && finite(r.getAngularVelocity()) &&
         r.getLinearVelocity().length2() < fastest * fastest;
}

void BodyLinks::put_back(BodyLink& link) {
  const Pose pose = link.has_last_sound ? link.last_sound : link.body->object().world_pose();
  // Object pose to Bullet pose: an upright body at height 2 with its centre 0.5 above the origin
  // goes to 2.5.
  const btTransform t = to_bt(pose.position + pose.rotation * link.centre, pose.rotation);
  btRigidBody& r = *link.rigid;
  r.setWorldTransform(t);
  r.setInterpolationWorldTransform(t);
  r.setLinearVelocity(btVector3(0, 0, 0));
  r.setAngularVelocity(btVector3(0, 0, 0));
  // Forces already gathered would otherwise push the body off again from rest.
  r.clearForces();
}

void BodyLinks::mark_supported(const btCollisionObject& object) {
  // The index shows what the user pointer points to, so the cast below holds only after this test.
  if (object.getUserIndex() != body_index) return;
  static_cast<const BodyLink*>(object.getUserPointer())->body->grounded_ = true;
}

void BodyLinks::enter_static(BulletWorld& world, StaticLink& link) {
  if (link.in_world) return;
  // Set before adding, since Bullet works out the broadphase box from the transform at that
  // moment.
  link.object->setWorldTransform(static_transform(*link.collider));
  link.written = link.collider->object().pose_stamp();
  world.dynamics().addCollisionObject(link.object.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  link.in_world = true;
}

// The object and its shape stay with the link, so the collider can enter again without a rebuild.
void BodyLinks::leave_static(BulletWorld& world, StaticLink& link) {
  if (!link.in_world) return;
  world.dynamics().removeCollisionObject(link.object.get());
  link.in_world = false;
}

void BodyLinks::follow_static(BulletWorld& world, StaticLink& link) {
  const std::uint64_t stamp = link.collider->object().pose_stamp();
  if (stamp == link.written) return;
  link.object->setWorldTransform(static_transform(*link.collider));
  // The new transform alone would leave the broadphase box at the old place.
  world.dynamics().updateSingleAabb(link.object.get());
  link.written = stamp;
}

}  // namespace tb
