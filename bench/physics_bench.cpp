// One physics step (bodies, vehicles' bodies, zone contacts) of the gameplay scene,
// which holds all ten tracks; the level's own track is the live one.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "engine/physics/physics_system.h"

namespace {

void PhysicsStep(benchmark::State& state) {
  bench::BenchGame game;
  game.start_level(static_cast<int>(state.range(0)));
  tb::PhysicsSystem& physics = tb::physics_of(game.world());
  const double step = game.world().physics_step();
  for (auto _ : state) physics.physics_step(step);
}
BENCHMARK(PhysicsStep)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
