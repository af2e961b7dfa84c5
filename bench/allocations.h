#pragma once
// Heap allocations of the benchmark program, counted by its one replacement of the
// global operator new in all its forms (allocations.cpp). Bullet allocates through its
// own allocator, which the engine counts (tb::bullet_allocations).
#include <cstdint>

namespace bench {

/// Allocations made by this process so far.
std::int64_t allocations_so_far();

}  // namespace bench
