#pragma once
// The live components of one kind that a system advances each frame. Components
// join when they go live and leave when they stop, so a frame costs what is live,
// not what is loaded. Capacity is set as components are bound at scene load, so
// showing them later allocates nothing.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace tb {

/// A component's place in a LiveList; held by the component.
struct LiveSlot {
  static constexpr std::size_t none = static_cast<std::size_t>(-1);
  std::size_t index = none;
  bool expected = false;
};

/// T must give its LiveSlot through `LiveSlot& live_slot()`.
template <class T>
class LiveList {
 public:
  /// A component was bound: make room for it (scene load).
  void expect(LiveSlot& s) {
    if (s.expected) return;
    s.expected = true;
    ++expected_;
    if (items_.capacity() < expected_) items_.reserve(std::max(expected_, 2 * items_.capacity()));
  }
  void add(T& c) {
    LiveSlot& s = c.live_slot();
    if (s.index != LiveSlot::none) return;
    s.index = items_.size();
    items_.push_back(&c);
  }
  /// Order is not kept: the last item takes the place of the removed one. Only the
  /// slot is touched, so a component can leave while it is being destroyed.
  void remove(LiveSlot& s) {
    if (s.index == LiveSlot::none) return;
    const std::size_t last = items_.size() - 1;
    if (s.index != last) {
      items_[s.index] = items_[last];
      items_[s.index]->live_slot().index = s.index;
    }
    items_.pop_back();
    s.index = LiveSlot::none;
  }
  /// The component is being destroyed.
  void forget(LiveSlot& s) {
    remove(s);
    if (s.expected) --expected_;
    s.expected = false;
  }
  /// f(T&) for every live item; f must not add or remove items.
  template <class F>
  void for_each(F&& f) const {
    for (T* c : items_) f(*c);
  }
  std::size_t size() const { return items_.size(); }

 private:
  std::vector<T*> items_;
  std::size_t expected_ = 0;
};

}  // namespace tb
