#include "tests/support/allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counted only while a test asks; the rest of the program allocates as usual.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<long> releases{0};
std::atomic<std::size_t> failing_from{static_cast<std::size_t>(-1)};

void* allocate(std::size_t n) noexcept {
  if (n >= failing_from.load(std::memory_order_relaxed)) return nullptr;
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n == 0 ? 1 : n);
}

void* allocate_or_throw(std::size_t n) {
  if (void* p = allocate(n)) return p;
  throw std::bad_alloc();
}

void release(void* p) noexcept {
  if (p != nullptr && counting.load(std::memory_order_relaxed)) releases.fetch_add(1, std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

namespace test {

CountAllocations::CountAllocations() {
  allocations = 0;
  releases = 0;
  counting = true;
}
CountAllocations::~CountAllocations() { counting = false; }
long CountAllocations::count() const { return allocations.load(); }
long CountAllocations::live() const { return allocations.load() - releases.load(); }

FailLargeAllocations::FailLargeAllocations(std::size_t bytes) { failing_from = bytes; }
FailLargeAllocations::~FailLargeAllocations() { failing_from = static_cast<std::size_t>(-1); }

}  // namespace test

// Every unaligned form, so that each allocation and its release meet in malloc/free
// (the library's temporary buffers use the nothrow ones). Aligned forms stay the
// library's own, paired among themselves.
void* operator new(std::size_t n) { return allocate_or_throw(n); }
void* operator new[](std::size_t n) { return allocate_or_throw(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
