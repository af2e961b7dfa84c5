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

// Bullet's island manager keeps two lists that grow with the largest island it has
// sorted and the most contacts of a step, and offers no way to size them. This one has
// sorted, once, a chain of that many overlapping spheres with that many contacts in a
// world of its own: its lists are that long from the start.
btSimulationIslandManager* warmed_islands(int bodies, int manifolds) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  btSphereShape sphere(1.0f);
  const int n = std::max(bodies, 2);
  const int per_body = std::max(1, (manifolds + n - 1) / n);
  // Each sphere overlaps per_body neighbours on either side.
  const float spacing = 1.98f / static_cast<float>(per_body);
  std::vector<btCollisionObject> objects(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    btCollisionObject& o = objects[static_cast<std::size_t>(i)];
    o.setCollisionShape(&sphere);
    o.setCollisionFlags(0);  // moving: a collision object is static unless told otherwise
    btTransform at = btTransform::getIdentity();
    at.setOrigin(btVector3(spacing * static_cast<float>(i), 0.0f, 0.0f));
    o.setWorldTransform(at);
    world.addCollisionObject(&o);
  }
  world.performDiscreteCollisionDetection();
  void* memory = btAlignedAlloc(sizeof(btSimulationIslandManager), 16);
  auto* islands = new (memory) btSimulationIslandManager();
  struct Nothing final : btSimulationIslandManager::IslandCallback {
    void processIsland(btCollisionObject**, int, btPersistentManifold**, int, int) override {}
  } nothing;
  islands->updateActivationState(&world, &dispatcher);
  islands->storeIslandActivationState(&world);
  islands->buildAndProcessIslands(&dispatcher, &world, &nothing);
  for (int i = n - 1; i >= 0; --i) world.removeCollisionObject(&objects[static_cast<std::size_t>(i)]);
  return islands;
}

// A heightfield whose heights the wheels dig in place (terrain_ruts.h): its bounds
// reach that far past the heights as made, above and below, so that Bullet never
// leaves a rut out. The field itself (its origin, its vertices) is Bullet's own,
// bit for bit as without ruts.
class DiggableField final : public btHeightfieldTerrainShape {
 public:
  DiggableField(int columns, int rows, const float* heights, float lo, float hi, float reach)
      : btHeightfieldTerrainShape(columns, rows, heights, lo, hi, 1, false) {
    m_localAabbMin[1] -= reach;
    m_localAabbMax[1] += reach;
  }
};

}  // namespace

bool ClosestRayPast::needsCollision(btBroadphaseProxy* proxy) const {
  if (proxy->m_clientObject == past_) return false;
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  btVector3 lo;
  btVector3 hi;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  btScalar reach = 1.0f;
  btVector3 normal;
  if (!btRayAabb(m_rayFromWorld, m_rayToWorld, lo, hi, reach, normal)) return false;
  return ClosestRayResultCallback::needsCollision(proxy);
}

void SizedDynamicsWorld::use_islands(btSimulationIslandManager* islands) {
  if (m_ownsIslandManager) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
  }
  m_islandManager = islands;
  m_ownsIslandManager = true;
}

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
    const float reach = std::max(terrain->ruts().reach_below(), terrain->ruts().reach_above());
    auto field = std::make_unique<DiggableField>(terrain->columns(), terrain->rows(), h.data(), *lo, *hi, reach);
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

bool BulletWorld::under_ground(float x, float y, float z, float depth) const {
  const float ground = terrain_ != nullptr ? terrain_->height_at(x, z) : 0.0f;
  return y < ground - depth;
}

void BulletWorld::size_for(int objects, int bodies) {
  pairs_->size_for(objects * 4 + 64);
  dispatcher_->size_for(objects * 4 + 64);
  dynamics_->getCollisionObjectArray().reserve(objects + 8);
  // An island holds bodies only; each body meets the ground and a few others at a time.
  dynamics_->use_islands(warmed_islands(bodies + 8, bodies * 8 + 64));
  dynamics_->getSimulationIslandManager()->getUnionFind().reset(objects + 8);
  solver_->size_for(objects + 8, objects * 8 + 256);
  dynamics_->size_for(objects + 8, 64);
}

}  // namespace tb
