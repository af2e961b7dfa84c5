#pragma once
// Counts heap allocations made while a test asks, through the test program's one
// replacement of the global operator new (support/allocations.cpp).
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
};

}  // namespace test
