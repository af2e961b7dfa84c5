// The bare copy of a level's Bullet world that the physics figure of `make bench` sets
// beside the game's own step: unless it holds the level's bodies, ground and wheels,
// the figure compares the game with an empty world.
#include "bench/bare_world.h"

#include <gtest/gtest.h>

#include "engine/physics/body.h"
#include "engine/physics/physics_system.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/frontend/LevelSlection.h"
#include "tests/support/real_scenes.h"

namespace {

struct BenchBareWorld : test::RealScenes {
  ~BenchBareWorld() override { game::LevelSlection::LevelNo = 0; }
};

// The sixth level: the jeep and, stuck in the mud ahead, the bus, both on their wheels.
TEST_F(BenchBareWorld, HoldsTheLevelsBodiesAndWheelsAndItsVehiclesStandAsTheGamesDo) {
  game::LevelSlection::LevelNo = 5;
  start("SampleScene");
  frames(120);  // nobody at the wheel: the vehicles settle where they stand
  tb::PhysicsSystem& physics = tb::physics_of(world);
  std::vector<tb::PhysicsBody*> vehicles;
  for (const char* path : {"Player", "Levels/Level6/bus"}) {
    vehicles.push_back(&get<tb::PhysicsBody>(path));
    ASSERT_FALSE(vehicles.back()->kinematic()) << path;
  }

  bench::BareWorld bare(world);
  EXPECT_EQ(bare.bodies(), physics.bodies_in_world());
  EXPECT_EQ(bare.wheels(), 8);
  for (int i = 0; i < 50; ++i) {
    world.run_physics_step(world.physics_step());
    bare.step(world.physics_step());
  }
  // A second on: each copy stands on its springs over the same ground as the game's,
  // not fallen through it nor rolled away.
  for (tb::PhysicsBody* v : vehicles) {
    const tb::Vec3 game = v->centre_of_mass();
    const tb::Vec3 copy = bare.centre_of(*v);
    EXPECT_NEAR(copy.y, game.y, 0.05f) << v->object().name();
    EXPECT_NEAR(copy.x, game.x, 0.2f) << v->object().name();
    EXPECT_NEAR(copy.z, game.z, 0.2f) << v->object().name();
  }
}

}  // namespace
