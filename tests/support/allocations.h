#pragma once
// Counts heap allocations made while a test asks, through the test program's one
// replacement of the global operator new (support/allocations.cpp). Only the unaligned
// forms are counted; the aligned ones stay the library's own.
#include <cstddef>

namespace test {

/// Counts allocations between construction and count(); nests are not supported.
class CountAllocations {
 public:
  CountAllocations();
  ~CountAllocations();
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;
  /// Allocations so far.
  long count() const;
  /// Allocations so far minus the releases so far (of any block, also one made
  /// before counting began): the change in live blocks since construction.
  long live() const;
};

/// While it lives, every unaligned allocation of at least `bytes` fails (operator new
/// throws std::bad_alloc): running out of memory in the middle of something large.
class FailLargeAllocations {
 public:
  explicit FailLargeAllocations(std::size_t bytes);
  ~FailLargeAllocations();
  FailLargeAllocations(const FailLargeAllocations&) = delete;
  FailLargeAllocations& operator=(const FailLargeAllocations&) = delete;
};

}  // namespace test
