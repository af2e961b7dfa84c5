#pragma once
// A ring of a fixed number of items, oldest first. Its room is made once, at scene
// load; adding and dropping items afterwards allocates nothing.
#include <cassert>
#include <cstddef>
#include <vector>

namespace tb {

template <class T>
class RingBuffer {
 public:
  /// Makes room for `capacity` items (at least 1) and empties the ring. It
  /// allocates: call it while loading, not in a frame.
  void make_room(std::size_t capacity) {
    assert(capacity > 0);
    items_.assign(capacity, T{});
    head_ = 0;
    count_ = 0;
  }
  /// Whether make_room has been called.
  bool has_room() const { return !items_.empty(); }
  std::size_t capacity() const { return items_.size(); }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == items_.size(); }

  /// Item i counted from the oldest (i < size()).
  T& operator[](std::size_t i) { return items_[(head_ + i) % items_.size()]; }
  const T& operator[](std::size_t i) const { return items_[(head_ + i) % items_.size()]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[count_ - 1]; }

  /// Adds a newest item; the ring must not be full.
  void push_back(const T& item) {
    assert(!full());
    items_[(head_ + count_) % items_.size()] = item;
    ++count_;
  }
  /// Drops the oldest item; the ring must not be empty.
  void pop_front() {
    assert(count_ > 0);
    head_ = (head_ + 1) % items_.size();
    --count_;
  }
  /// Drops every item and keeps the room.
  void clear() {
    head_ = 0;
    count_ = 0;
  }
  /// f(T&) for every item, oldest first.
  template <class F>
  void for_each(F&& f) {
    for (std::size_t i = 0; i < count_; ++i) f((*this)[i]);
  }

 private:
  std::vector<T> items_;
  std::size_t head_ = 0;  // the oldest item's place
  std::size_t count_ = 0;
};

}  // namespace tb
