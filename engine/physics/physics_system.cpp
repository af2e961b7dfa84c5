/*
 * Runs Bullet's world through each physics step and each change of scene, and owns the link
 * records that pair components with their Bullet objects. In a step, poses and velocities go out
 * to Bullet, the world advances once, and the results come back before supports, hits and zones
 * are worked out from them. A scene load swaps in a new Bullet world and builds the links up
 * front. Links live on while their component is inactive, and must be out of Bullet's world before
 * they are dropped.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "engine/physics/body_links.h"
#include "engine/physics/joint.h"
#include "engine/physics/terrain.h"

namespace tb {

namespace {

// Counts blocks taken and is never lowered by a free, so a difference between two readings shows
// allocations, not memory in use.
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
  // Comes before the world is built, so that the blocks the world takes are counted too.
  count_bullet_allocations();
  bullet_ = std::make_unique<BulletWorld>();
}

// The link records are declared after bullet_ and so are destroyed before it; whatever is still in
// Bullet's world has to come out here, while both exist.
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
  // The pointer alone would miss a terrain that made its heights again, hence the generation
  // check.
  if (terrain != bullet_->terrain() || (terrain != nullptr && terrain->generation() != bullet_->terrain_generation())) {
    bullet_->use_terrain(terrain);
  }
  // Moving bodies calls no script, so the lists cannot change under these loops.
  for (StaticLink* s : statics_) BodyLinks::follow_static(*bullet_, *s);
  for (PhysicsBody* b : bodies_) push(*b->link_, h);
  // Set before hold_joints, whose chain pull divides by it. That pull also needs push done first:
  // it reads the velocities push hands over, and push would overwrite its impulses.
  step_ = h;
  hold_joints();
  // With zero substeps Bullet advances by the whole of h at once: 0.02 gives one step of 0.02 s,
  // with no remainder carried over.
  bullet_->dynamics().stepSimulation(h, 0);
  for (PhysicsBody* b : bodies_) pull(*b->link_);
  find_supports();
  // find_supports has just marked the pairs in contact; freeing the others lets their next contact
  // count as a new hit.
  for (Touch& t : touches_) {
    if (!t.seen) t = Touch{};
  }
  zones_.step(world_.journal());
}

void PhysicsSystem::scene_unloading(Scene& scene) {
  // Its objects have already left (and so left these lists); this only makes sure
  // nothing of it can outlive it here.
  zones_.forget_scene(scene);
  // Counts down because remove erases from the list: the entries still to be visited keep their
  // indices.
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
  // Remembered as colliders, since drop_links destroys the static links that statics_ points to.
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
        // Joints wait until the walk is over: make_joint gives up unless both bodies have their
        // links, and a body may come after its joint.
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
  // Bodies count in both figures: 3 bodies and 5 statics give 8 and 3.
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

// The flag decides, not the pointer, because a body that left keeps its link.
BodyLink* PhysicsSystem::link_of(PhysicsBody& body) { return body.active_ ? body.link_ : nullptr; }

// Builds the link on first use and returns the same one afterwards. The vector holds pointers, so
// the reference stays good as it grows.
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
    // One departing body is enough to drop a joint, even a kept object's, because its link points
    // at both bodies' links.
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

PhysicsSystem& physics_of(World& world) { return *world.find_service<PhysicsSystem>(); }

// Climbs from the collider's own object and stops at the first body, so of two nested bodies the
// inner one takes the collider.
PhysicsBody* body_of(const Collider& collider) {
  for (const SceneObject* o = &collider.object(); o != nullptr; o = o->parent()) {
    if (auto* b = o->find<PhysicsBody>()) return b;
  }
  return nullptr;
}

}  // namespace tb
