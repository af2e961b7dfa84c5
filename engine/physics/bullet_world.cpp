#include "engine/physics/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <vector>

#include "engine/physics/terrain.h"

namespace tb {

namespace {

// Far beyond any level: the gameplay scene lays its ten levels side by side.
constexpr float world_reach = 20000.0f;
// Handles of the sweep-and-prune broadphase, all made up front: more than any scene holds.
constexpr unsigned max_handles = 8192;
// More bodies than any island of the game's scenes holds.
constexpr int max_island = 32;

}  // namespace

void SizedPairCache::size_for(int pairs) {
  if (getOverlappingPairArray().capacity() >= pairs) return;
  int side = 1;
  while (side * side < pairs) ++side;
  std::vector<btBroadphaseProxy> a(static_cast<std::size_t>(side));
  std::vector<btBroadphaseProxy> b(static_cast<std::size_t>(side));
  for (int i = 0; i < side; ++i) {
    for (auto* p : {&a[static_cast<std::size_t>(i)], &b[static_cast<std::size_t>(i)]}) {
      p->m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
      p->m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    a[static_cast<std::size_t>(i)].m_uniqueId = 1 + i;
    b[static_cast<std::size_t>(i)].m_uniqueId = 1 + side + i;
  }
  for (auto& p : a) {
    for (auto& q : b) addOverlappingPair(&p, &q);
  }
  for (auto& p : a) {
    for (auto& q : b) removeOverlappingPair(&p, &q, nullptr);
  }
}

BulletWorld::BulletWorld() {
  btDefaultCollisionConstructionInfo info;
  // The pools of manifolds and collision algorithms are Bullet's own, made once here.
  info.m_defaultMaxPersistentManifoldPoolSize = 4096;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(info);
  // A box landing flat on the ground or on another box gets all its corners as
  // contacts at once, not one a step: it lands and stays without rocking.
  config_->setPlaneConvexMultipointIterations(3, 3);
  config_->setConvexConvexMultipointIterations(3, 3);
  dispatcher_ = std::make_unique<SizedDispatcher>(config_.get());
  pairs_ = std::make_unique<SizedPairCache>();
  // Sweep and prune with every handle made now (no accelerator tree that would grow
  // as bodies come and go).
  broadphase_ = std::make_unique<bt32BitAxisSweep3>(btVector3(-world_reach, -world_reach, -world_reach),
                                                    btVector3(world_reach, world_reach, world_reach), max_handles,
                                                    pairs_.get(), true);
  solver_ = std::make_unique<SizedSolver>();
  dynamics_ = std::make_unique<SizedDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  dynamics_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Same order of solving every step: a run repeats itself.
  dynamics_->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // Each island solved on its own, not gathered into batches in lists that grow.
  dynamics_->getSolverInfo().m_minimumSolverBatchSize = 1;

  plane_ = std::make_unique<btStaticPlaneShape>(btVector3(0.0f, 1.0f, 0.0f), 0.0f);
  ground_ = std::make_unique<btCollisionObject>();
  ground_->setCollisionShape(plane_.get());
  // Bullet multiplies the two frictions of a contact: the ground's is a plain 1, so a
  // body's material decides how it grips the ground.
  ground_->setFriction(1.0f);
  // Static objects sleep, as Bullet's own static bodies do: a pair of it and a body
  // that fell asleep on it is then skipped, and the body costs nothing where it lies.
  ground_->setActivationState(ISLAND_SLEEPING);
  dynamics_->addCollisionObject(ground_.get(), ground_group,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^ ground_group);
}

BulletWorld::~BulletWorld() {
  // Anything still in the world leaves before the world goes.
  btCollisionObjectArray& objects = dynamics_->getCollisionObjectArray();
  for (int i = objects.size() - 1; i >= 0; --i) {
    btCollisionObject* o = objects[i];
    if (btRigidBody* r = btRigidBody::upcast(o)) {
      dynamics_->removeRigidBody(r);
    } else {
      dynamics_->removeCollisionObject(o);
    }
  }
}

void BulletWorld::use_terrain(const Terrain* terrain) {
  dynamics_->removeCollisionObject(ground_.get());
  terrain_ = terrain;
  terrain_generation_ = terrain != nullptr ? terrain->generation() : 0;
  btTransform at = btTransform::getIdentity();
  if (terrain == nullptr || terrain->columns() < 2 || terrain->rows() < 2) {
    terrain_ = nullptr;
    ground_->setCollisionShape(plane_.get());
    ground_shape_.reset();
  } else {
    const std::span<const float> h = terrain->heights();
    const auto [lo, hi] = std::minmax_element(h.begin(), h.end());
    const float cell = terrain->cell_size();
    auto field = std::make_unique<btHeightfieldTerrainShape>(terrain->columns(), terrain->rows(), h.data(), *lo, *hi, 1,
                                                             false);
    field->setLocalScaling(btVector3(cell, 1.0f, cell));
    // Bullet centres the field on the middle of its samples and of its height range.
    const Vec3 o = terrain->origin();
    const float width = cell * static_cast<float>(terrain->columns() - 1);
    const float length = cell * static_cast<float>(terrain->rows() - 1);
    at.setOrigin(btVector3(o.x + 0.5f * width, 0.5f * (*lo + *hi), o.z + 0.5f * length));
    edge_lo_ = Vec2(o.x, o.z);
    edge_hi_ = Vec2(o.x + width, o.z + length);
    ground_->setCollisionShape(field.get());
    ground_shape_ = std::move(field);
  }
  ground_->setWorldTransform(at);
  dynamics_->addCollisionObject(ground_.get(), ground_group,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^ ground_group);
}

void BulletWorld::size_for(int objects) {
  pairs_->size_for(objects * 4 + 64);
  dispatcher_->size_for(objects * 4 + 64);
  dynamics_->getCollisionObjectArray().reserve(objects + 8);
  dynamics_->getSimulationIslandManager()->getUnionFind().reset(objects + 8);
  solver_->size_for(objects + 8, objects * 8 + 256);
  dynamics_->size_for(objects + 8, 64);
  grow_islands(std::min(objects + 2, max_island));
}

void BulletWorld::grow_islands(int bodies) {
  // Bullet keeps an island's bodies and contacts in lists that grow as the largest
  // island of a play first forms, in the middle of a level (the towed jeep meeting
  // the ground). Grown here instead, by one step of stand-in balls heaped into one
  // island far from everything, each touching every other. They leave in reverse
  // order, so that the broadphase hands out its handles as a fresh world does and a
  // play repeats itself whatever came before.
  btSphereShape ball(1.0f);
  std::vector<std::unique_ptr<btRigidBody>> heap;
  heap.reserve(static_cast<std::size_t>(bodies));
  for (int i = 0; i < bodies; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &ball, btVector3(1.0f, 1.0f, 1.0f));
    info.m_startWorldTransform.setOrigin(btVector3(-0.9f * world_reach, 0.9f * world_reach + 0.01f * static_cast<float>(i),
                                                   -0.9f * world_reach));
    heap.push_back(std::make_unique<btRigidBody>(info));
    dynamics_->addRigidBody(heap.back().get());
  }
  dynamics_->stepSimulation(0.001f, 0);
  for (auto it = heap.rbegin(); it != heap.rend(); ++it) dynamics_->removeRigidBody(it->get());
}

}  // namespace tb
