#include "engine/physics/physics_system.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "engine/physics/bullet_world.h"
#include "engine/physics/joint.h"
#include "engine/physics/terrain.h"

namespace tb {

namespace {

std::atomic<long> bullet_blocks{0};

void* bullet_alloc(std::size_t size) {
  bullet_blocks.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void bullet_free(void* p) { std::free(p); }

// Bullet's allocations counted from the first physics system on.
void count_bullet_allocations() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(bullet_alloc, bullet_free);
    return true;
  }();
  (void)installed;
}

}  // namespace

long bullet_allocations() { return bullet_blocks.load(std::memory_order_relaxed); }

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {
  count_bullet_allocations();
  bullet_ = std::make_unique<BulletWorld>();
}

void PhysicsSystem::add(Joint& joint) {
  if (joint.active_) return;
  joint.active_ = true;
  joints_.push_back(&joint);
}

void PhysicsSystem::remove(Joint& joint) {
  if (!joint.active_) return;
  joint.active_ = false;
  joints_.erase(std::find(joints_.begin(), joints_.end(), &joint));
  if (joint.link_ != nullptr && joint.link_->in_world) {
    bullet_->dynamics().removeConstraint(joint.link_->constraint.get());
    joint.link_->in_world = false;
  }
}

void PhysicsSystem::hold_joints() {
  // A live joint holds while both its bodies are in the world, tying its two points
  // where the bodies stand then.
  for (Joint* j : joints_) {
    JointLink* link = j->link_;
    if (link == nullptr) continue;
    const bool both = link->a->in_world && link->b->in_world && link->a->body->active_ && link->b->body->active_;
    if (both && j->length_ > 0.0f) pull_taut(*link, j->length_);
    if (link->in_world == both) continue;
    if (j->length_ > 0.0f) {
      link->in_world = both;  // a chain: no constraint of Bullet's, the pull above
      continue;
    }
    if (both) {
      link->constraint->setPivotA(to_bt(j->anchor_a_ - link->a->centre));
      link->constraint->setPivotB(to_bt(j->anchor_b_ - link->b->centre));
      bullet_->dynamics().addConstraint(link->constraint.get(), true);
    } else {
      bullet_->dynamics().removeConstraint(link->constraint.get());
    }
    link->in_world = both;
  }
}

void PhysicsSystem::pull_taut(JointLink& link, float length) {
  // Once per step before Bullet's: an impulse along the chain takes out whatever would
  // stretch it past its length (and a fifth of any stretch a step), nothing while slack.
  btRigidBody& a = *link.a->rigid;
  btRigidBody& b = *link.b->rigid;
  const btVector3 pa = a.getWorldTransform() * to_bt(link.joint->anchor_a_ - link.a->centre);
  const btVector3 pb = b.getWorldTransform() * to_bt(link.joint->anchor_b_ - link.b->centre);
  const btVector3 d = pb - pa;
  const btScalar stretched = d.length();
  if (stretched <= length || stretched < 1e-6f) return;
  const btVector3 n = d / stretched;  // from A's end to B's
  const btVector3 ra = pa - a.getCenterOfMassPosition();
  const btVector3 rb = pb - b.getCenterOfMassPosition();
  const btScalar apart = (b.getVelocityInLocalPoint(rb) - a.getVelocityInLocalPoint(ra)).dot(n);
  const btScalar stiffness = a.computeImpulseDenominator(pa, n) + b.computeImpulseDenominator(pb, n);
  if (stiffness <= 0.0f) return;
  constexpr btScalar correction = 0.2f;
  const btScalar impulse = (apart + correction * (stretched - length) / step_) / stiffness;
  if (impulse <= 0.0f) return;
  a.activate();
  b.activate();
  a.applyImpulse(n * impulse, ra);
  b.applyImpulse(-n * impulse, rb);
}

void PhysicsSystem::make_joint(Joint& joint) {
  // Made as the scene loads, for two bodies that have their Bullet side by then.
  PhysicsBody* a = joint.body_a_ ? joint.body_a_->find<PhysicsBody>() : nullptr;
  PhysicsBody* b = joint.body_b_ ? joint.body_b_->find<PhysicsBody>() : nullptr;
  if (a == nullptr || b == nullptr || a == b || a->link_ == nullptr || b->link_ == nullptr) return;
  auto link = std::make_unique<JointLink>();
  link->joint = &joint;
  link->a = a->link_;
  link->b = b->link_;
  link->constraint = std::make_unique<btPoint2PointConstraint>(*link->a->rigid, *link->b->rigid, to_bt(joint.anchor_a_),
                                                               to_bt(joint.anchor_b_));
  // Once in and out, so that holding it later grows no list of Bullet's.
  bullet_->dynamics().addConstraint(link->constraint.get(), true);
  bullet_->dynamics().removeConstraint(link->constraint.get());
  joint.link_ = link.get();
  joint_links_.push_back(std::move(link));
}

PhysicsSystem::~PhysicsSystem() {
  for (auto& j : joint_links_) {
    if (j->in_world) bullet_->dynamics().removeConstraint(j->constraint.get());
  }
  for (PhysicsBody* b : bodies_) leave(*b->link_);
  for (StaticLink* s : statics_) BodyLinks::leave_static(*bullet_, *s);
}

void PhysicsSystem::physics_step(double step) {
  const auto h = static_cast<float>(step);
  // The live level's ground, from the step after its heights are made.
  const Terrain* terrain = live_terrain(world_);
  if (terrain != bullet_->terrain() || (terrain != nullptr && terrain->generation() != bullet_->terrain_generation())) {
    bullet_->use_terrain(terrain);
  }
  // Moving bodies calls no script, so the lists cannot change under these loops.
  for (StaticLink* s : statics_) BodyLinks::follow_static(*bullet_, *s);
  for (PhysicsBody* b : bodies_) push(*b->link_, h);
  step_ = h;
  hold_joints();
  bullet_->dynamics().stepSimulation(h, 0);
  for (PhysicsBody* b : bodies_) pull(*b->link_);
  find_supports();
  for (Touch& t : touches_) {
    if (!t.seen) t = Touch{};
  }
  zones_.step(world_.journal());
}

void PhysicsSystem::push(BodyLink& link, float h) {
  PhysicsBody& body = *link.body;
  btDiscreteDynamicsWorld& dynamics = bullet_->dynamics();
  const bool held = (body.constraints_ & constraint::position_y) != 0;
  if (link.shapes_dirty || link.kinematic != body.kinematic_ || link.held != held) {
    // A new shape, motion type or height hold: Bullet takes the body afresh.
    dynamics.removeRigidBody(link.rigid.get());
    BodyLinks::shape_body(link);
    BodyLinks::add_rigid(*bullet_, link);
  }
  btRigidBody& rigid = *link.rigid;
  SceneObject& o = body.object();
  const std::uint64_t stamp = o.pose_stamp();
  if (body.kinematic_ || stamp != link.written) {
    const Pose pose = o.world_pose();
    const btTransform t = to_bt(pose.position + pose.rotation * link.centre, pose.rotation);
    rigid.setWorldTransform(t);
    // A kinematic body keeps its last transform there, so Bullet knows how fast it
    // moved; a dynamic one placed by a script starts from where it was put.
    if (!body.kinematic_) {
      rigid.setInterpolationWorldTransform(t);
      link.carried = true;
      link.carried_velocity = body.velocity_;
      link.carried_spin = body.angular_velocity_;
    }
    link.written = stamp;
    rigid.activate(true);
  }
  if (body.kinematic_) {
    body.force_ = Vec3(0.0f);
    body.torque_ = Vec3(0.0f);
    return;
  }

  const float drag = 1.0f / (1.0f + std::max(body.drag_, 0.0f) * h);
  const float angular = 1.0f / (1.0f + std::max(body.angular_drag_, 0.0f) * h);
  // Frozen axes keep no velocity (Bullet's factors only scale what it adds itself).
  const btVector3 v = to_bt(body.velocity_ * drag) * BodyLinks::linear_factor(body.constraints_);
  const btVector3 w = to_bt(body.angular_velocity_ * angular) * BodyLinks::angular_factor(body.constraints_);
  // Only a speed someone set wakes the body: drag alone lets a body at rest fall asleep
  // (and cost nothing) where it lies.
  if (body.velocity_ != link.velocity || body.angular_velocity_ != link.angular) rigid.activate(true);
  rigid.setLinearVelocity(v);
  rigid.setAngularVelocity(w);
  BodyLinks::apply_mask(link);
  // Drag takes its share of what gravity and the pushes add in this step too.
  rigid.setGravity(btVector3(0.0f, body.use_gravity_ ? gravity_y * drag : 0.0f, 0.0f));
  rigid.setFriction(link.friction * body.friction_scale_);
  if (body.force_ != Vec3(0.0f) || body.torque_ != Vec3(0.0f)) {
    rigid.applyCentralForce(to_bt(body.force_ * drag));
    rigid.applyTorque(to_bt(body.torque_ * angular));
    rigid.activate(true);
  }
  body.force_ = Vec3(0.0f);
  body.torque_ = Vec3(0.0f);
}

void PhysicsSystem::pull(BodyLink& link) {
  PhysicsBody& body = *link.body;
  SceneObject& o = body.object();
  if (body.kinematic_) {
    body.velocity_ = Vec3(0.0f);
    body.angular_velocity_ = Vec3(0.0f);
    return;
  }
  btRigidBody& rigid = *link.rigid;
  const btVector3& at = rigid.getWorldTransform().getOrigin();
  if (!BodyLinks::sound(link) || !bullet_->over_ground(at.x(), at.z()) ||
      bullet_->under_ground(at.x(), at.y(), at.z(), under_ground_depth)) {
    BodyLinks::put_back(link);
    ++body.out_of_world_;
    world_.journal().event("out_of_world").obj(o);
  }
  const btTransform& t = rigid.getWorldTransform();
  const Quat rotation = glm::normalize(from_bt(t.getRotation()));
  const Vec3 position = from_bt(t.getOrigin()) - rotation * link.centre;
  if (position != o.world_position()) o.set_world_position(position);
  if (rotation != o.world_rotation()) o.set_world_rotation(rotation);
  link.written = o.pose_stamp();
  body.velocity_ = from_bt(rigid.getLinearVelocity() * BodyLinks::linear_factor(body.constraints_));
  body.angular_velocity_ = from_bt(rigid.getAngularVelocity() * BodyLinks::angular_factor(body.constraints_));
  if (link.carried) {
    link.carried = false;
    body.velocity_ = link.carried_velocity;
    body.angular_velocity_ = link.carried_spin;
  }
  link.velocity = body.velocity_;
  link.angular = body.angular_velocity_;
  link.last_sound = Pose{position, rotation, Vec3(1.0f)};
  link.has_last_sound = true;
}

namespace {

// The object a Bullet object stands for: a body's or a static collider's; nullptr for the ground.
SceneObject* object_of(const btCollisionObject& o) {
  if (o.getUserIndex() == BodyLinks::body_index)
    return &static_cast<const BodyLink*>(o.getUserPointer())->body->object();
  if (o.getUserIndex() == BodyLinks::static_index) {
    return &static_cast<const StaticLink*>(o.getUserPointer())->collider->object();
  }
  return nullptr;
}

// The body a Bullet object stands for; nullptr for a static collider or the ground.
PhysicsBody* body_of_object(const btCollisionObject& o) {
  return o.getUserIndex() == BodyLinks::body_index ? static_cast<const BodyLink*>(o.getUserPointer())->body : nullptr;
}

// A kinematic body with a break impulse hit that hard by a moving one is let loose.
void break_loose(const btCollisionObject& a, const btCollisionObject& b, float impulse) {
  PhysicsBody* pa = body_of_object(a);
  PhysicsBody* pb = body_of_object(b);
  if (pa == nullptr || pb == nullptr) return;  // the ground or a static collider never breaks one
  for (auto [held, hitter] : {std::pair{pa, pb}, std::pair{pb, pa}}) {
    if (held->kinematic() && held->break_impulse() > 0.0f && !hitter->kinematic() && impulse >= held->break_impulse()) {
      held->set_kinematic(false);  // re-entered in Bullet as a dynamic body next step
    }
  }
}

}  // namespace

void PhysicsSystem::find_supports() {
  for (PhysicsBody* b : bodies_) b->grounded_ = false;
  for (Touch& t : touches_) t.seen = false;
  btDispatcher& dispatcher = *bullet_->dynamics().getDispatcher();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    if (m.getNumContacts() > 0) {
      float impulse = 0.0f;
      for (int k = 0; k < m.getNumContacts(); ++k) impulse += m.getContactPoint(k).getAppliedImpulse();
      note_hit(*m.getBody0(), *m.getBody1(), impulse);
      break_loose(*m.getBody0(), *m.getBody1(), impulse);
    }
    for (int k = 0; k < m.getNumContacts(); ++k) {
      const btManifoldPoint& p = m.getContactPoint(k);
      if (p.getDistance() > BodyLinks::support_gap) continue;
      // The normal points from the second object to the first: up holds the first.
      const float up = p.m_normalWorldOnB.y();
      if (up > BodyLinks::support_cosine) BodyLinks::mark_supported(*m.getBody0());
      if (-up > BodyLinks::support_cosine) BodyLinks::mark_supported(*m.getBody1());
    }
  }
}

void PhysicsSystem::note_hit(const btCollisionObject& a, const btCollisionObject& b, float impulse) {
  SceneObject* oa = object_of(a);
  SceneObject* ob = object_of(b);
  if (oa == nullptr || ob == nullptr) return;  // the ground carries it: no hit
  const PhysicsBody* ba = body_of_object(a);
  const PhysicsBody* bb = body_of_object(b);
  const bool a_feels = ba != nullptr && ba->feels_hits();
  const bool b_feels = bb != nullptr && bb->feels_hits();
  if (a_feels == b_feels) return;
  SceneObject& feeler = a_feels ? *oa : *ob;
  SceneObject& other = a_feels ? *ob : *oa;
  // One hit from its first contact until the two part; journaled once, when it is felt.
  Touch* touch = nullptr;
  Touch* free_slot = nullptr;
  for (Touch& t : touches_) {
    if (t.feeler == &feeler && t.other == &other) touch = &t;
    if (t.feeler == nullptr && free_slot == nullptr) free_slot = &t;
  }
  if (touch == nullptr) {
    if (free_slot == nullptr) return;
    touch = free_slot;
    *touch = Touch{&feeler, &other, false, false};
  }
  touch->seen = true;
  if (touch->felt || impulse < felt_impulse) return;
  touch->felt = true;
  world_.journal()
      .event("contact")
      .obj(feeler)
      .str("other", other.name())
      .num("impulse", std::round(static_cast<double>(impulse) * 10.0) / 10.0);
}

void PhysicsSystem::scene_unloading(Scene& scene) {
  // Its objects have already left (and so left these lists); this only makes sure
  // nothing of it can outlive it here.
  zones_.forget_scene(scene);
  for (std::size_t i = joints_.size(); i-- > 0;) {
    if (&joints_[i]->object().scene() == &scene) remove(*joints_[i]);
  }
  for (std::size_t i = bodies_.size(); i-- > 0;) {
    if (&bodies_[i]->object().scene() == &scene) remove(*bodies_[i]);
  }
  for (std::size_t i = statics_.size(); i-- > 0;) {
    if (&statics_[i]->collider->object().scene() == &scene) remove(*statics_[i]->collider);
  }
  drop_links(&scene);
  // The ground's heights go with their scene.
  if (bullet_->terrain() != nullptr && &bullet_->terrain()->object().scene() == &scene) bullet_->use_terrain(nullptr);
}

void PhysicsSystem::scene_loaded(Scene& scene) {
  // A fresh Bullet world: kept bodies leave the old one and enter the new one, so
  // nothing of the last play (pairs, manifolds, warm starts) carries over.
  for (PhysicsBody* b : bodies_) leave(*b->link_);
  std::vector<Collider*> static_colliders;
  for (StaticLink* s : statics_) {
    static_colliders.push_back(s->collider);
    BodyLinks::leave_static(*bullet_, *s);
  }
  statics_.clear();
  drop_links(nullptr);
  touches_.fill(Touch{});
  bullet_ = std::make_unique<BulletWorld>();

  std::size_t bodies = 0;
  std::size_t zones = 0;
  std::size_t solids = 0;
  std::size_t statics = 0;
  std::vector<Joint*> joints;
  for (const Scene* s : {static_cast<const Scene*>(&world_.kept()), static_cast<const Scene*>(&scene)}) {
    for (const auto& o : s->objects()) {
      for (const auto& c : o->components()) {
        if (auto* body = dynamic_cast<PhysicsBody*>(c.get())) {
          ++bodies;
          make_link(*body);
          continue;
        }
        if (auto* joint = dynamic_cast<Joint*>(c.get())) {
          joints.push_back(joint);
          continue;
        }
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (collider == nullptr) continue;
        if (collider->trigger_) {
          ++zones;
          continue;
        }
        if (body_of(*collider) == nullptr) {
          ++statics;
          make_static(*collider);
          continue;
        }
        ++solids;
      }
    }
  }
  if (bodies_.capacity() < bodies) bodies_.reserve(bodies);
  if (statics_.capacity() < statics) statics_.reserve(statics);
  for (auto& link : body_links_) {
    if (link->body->solids_.capacity() < link->shapes.size()) link->body->solids_.reserve(link->shapes.size());
  }
  bullet_->size_for(static_cast<int>(bodies + statics), static_cast<int>(bodies));
  for (Joint* j : joints) make_joint(*j);
  if (joints_.capacity() < joints.size()) joints_.reserve(joints.size());
  zones_.reserve(zones, solids);

  for (PhysicsBody* b : bodies_) enter(make_link(*b));
  for (Collider* c : static_colliders) {
    StaticLink& s = make_static(*c);
    BodyLinks::enter_static(*bullet_, s);
    statics_.push_back(&s);
  }
}

int PhysicsSystem::bodies_in_world() const {
  int n = 0;
  for (const PhysicsBody* b : bodies_) n += b->link_ != nullptr && b->link_->in_world ? 1 : 0;
  return n;
}

BodyLink* PhysicsSystem::link_of(PhysicsBody& body) { return body.active_ ? body.link_ : nullptr; }

BodyLink& PhysicsSystem::make_link(PhysicsBody& body) {
  if (body.link_ != nullptr) return *body.link_;
  body_links_.push_back(BodyLinks::build_body_link(body));
  body.link_ = body_links_.back().get();
  return *body.link_;
}

StaticLink& PhysicsSystem::make_static(Collider& collider) {
  if (collider.static_ != nullptr) return *collider.static_;
  static_links_.push_back(BodyLinks::build_static_link(collider));
  collider.static_ = static_links_.back().get();
  return *collider.static_;
}

void PhysicsSystem::drop_links(const Scene* scene) {
  // Links of one scene's objects (or all) go; none of them is in Bullet's world now.
  auto gone = [scene](const SceneObject& o) { return scene == nullptr || &o.scene() == scene; };
  // Joints first: they point at the bodies' links.
  std::erase_if(joint_links_, [&](const std::unique_ptr<JointLink>& l) {
    const bool drop = scene == nullptr || gone(l->joint->object()) || (l->a != nullptr && gone(l->a->body->object())) ||
                      (l->b != nullptr && gone(l->b->body->object()));
    if (!drop) return false;
    if (l->in_world) bullet_->dynamics().removeConstraint(l->constraint.get());
    l->joint->link_ = nullptr;
    return true;
  });
  std::erase_if(body_links_, [&](const std::unique_ptr<BodyLink>& l) {
    if (!gone(l->body->object())) return false;
    l->body->link_ = nullptr;
    return true;
  });
  std::erase_if(static_links_, [&](const std::unique_ptr<StaticLink>& l) {
    if (!gone(l->collider->object())) return false;
    l->collider->static_ = nullptr;
    return true;
  });
}

void PhysicsSystem::enter(BodyLink& link) {
  if (link.in_world) return;
  BodyLinks::shape_body(link);
  const Pose pose = link.body->object().world_pose();
  const btTransform t = to_bt(pose.position + pose.rotation * link.centre, pose.rotation);
  link.rigid->setWorldTransform(t);
  link.rigid->setInterpolationWorldTransform(t);
  link.written = link.body->object().pose_stamp();
  link.rigid->setLinearVelocity(to_bt(link.body->velocity_));
  link.rigid->setAngularVelocity(to_bt(link.body->angular_velocity_));
  link.velocity = link.body->velocity_;
  link.angular = link.body->angular_velocity_;
  BodyLinks::add_rigid(*bullet_, link);
  link.in_world = true;
}

void PhysicsSystem::leave(BodyLink& link) {
  if (!link.in_world) return;
  bullet_->dynamics().removeRigidBody(link.rigid.get());
  link.in_world = false;
}

void PhysicsSystem::add(PhysicsBody& body) {
  if (body.active_) return;
  body.active_ = true;
  bodies_.push_back(&body);
  adopt_solids(body, body.object());
  enter(make_link(body));
}

void PhysicsSystem::adopt_solids(PhysicsBody& body, SceneObject& o) {
  // Colliders that went live before their body (a body added to an object at run time)
  // stood as static ones: they leave the statics and become the body's shape.
  for (const auto& c : o.components()) {
    auto* collider = dynamic_cast<Collider*>(c.get());
    if (collider == nullptr || !collider->active_ || collider->trigger_ || collider->body_ != nullptr) continue;
    if (body_of(*collider) != &body) continue;
    if (collider->static_ != nullptr) {
      BodyLinks::leave_static(*bullet_, *collider->static_);
      statics_.erase(std::remove(statics_.begin(), statics_.end(), collider->static_), statics_.end());
    }
    collider->body_ = &body;
    body.solids_.push_back(collider);
    if (body.link_ != nullptr) body.link_->shapes_dirty = true;
  }
  for (SceneObject* child : o.children()) {
    if (child->find<PhysicsBody>() == nullptr) adopt_solids(body, *child);
  }
}

void PhysicsSystem::remove(PhysicsBody& body) {
  if (!body.active_) return;
  body.active_ = false;
  bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &body));
  if (body.link_ != nullptr) leave(*body.link_);
}

void PhysicsSystem::body_changed(PhysicsBody& body) {
  (void)body;  // the next step sees the new motion type and re-enters the body
}

void PhysicsSystem::add(Collider& collider) {
  if (collider.active_) return;
  collider.body_ = body_of(collider);
  if (!collider.trigger_) {
    if (collider.body_ != nullptr) {
      collider.body_->solids_.push_back(&collider);
      if (collider.body_->link_ != nullptr) collider.body_->link_->shapes_dirty = true;
    } else {
      StaticLink& s = make_static(collider);
      BodyLinks::enter_static(*bullet_, s);
      statics_.push_back(&s);
    }
  }
  zones_.add(collider);
}

void PhysicsSystem::remove(Collider& collider) {
  if (!collider.active_) return;
  if (!collider.trigger_) {
    if (collider.body_ != nullptr) {
      auto& solids = collider.body_->solids_;
      solids.erase(std::remove(solids.begin(), solids.end(), &collider), solids.end());
      if (collider.body_->link_ != nullptr) collider.body_->link_->shapes_dirty = true;
    } else if (collider.static_ != nullptr) {
      BodyLinks::leave_static(*bullet_, *collider.static_);
      statics_.erase(std::remove(statics_.begin(), statics_.end(), collider.static_), statics_.end());
    }
  }
  zones_.remove(collider);
}

PhysicsSystem& physics_of(World& world) { return *world.find_service<PhysicsSystem>(); }

PhysicsBody* body_of(const Collider& collider) {
  for (const SceneObject* o = &collider.object(); o != nullptr; o = o->parent()) {
    if (auto* b = o->find<PhysicsBody>()) return b;
  }
  return nullptr;
}

}  // namespace tb
