#pragma once
// What particle systems and trails share: a buffer sized at scene load, emptied
// whenever the object is shown or hidden, and a place in their system's live list
// while the object is live (so a frame costs only the live effects).
#include "engine/core/component.h"
#include "engine/render/live_list.h"

namespace tb {

/// Self derives from LiveEffect<Self> and gives the three hooks below.
template <class Self>
class LiveEffect : public Component {
 public:
  ~LiveEffect() override {
    if (list_ != nullptr) list_->forget(slot_);
  }

 protected:
  void on_bound() final {
    make_buffer();
    if (list() != nullptr) list_->expect(slot_);
  }
  void on_live_changed(bool now_live) final {
    clear();
    if (list() == nullptr) return;
    if (now_live) {
      make_buffer();
      list_->add(static_cast<Self&>(*this));
    } else {
      list_->remove(slot_);
    }
  }

  /// Sizes the buffer from the authored fields, once; later calls keep it.
  virtual void make_buffer() = 0;
  /// Drops everything the effect holds: shown or hidden, it starts empty.
  virtual void clear() = 0;
  /// The live list of the world's system for Self, or null without that system.
  virtual LiveList<Self>* find_list() = 0;

 private:
  friend class LiveList<Self>;
  LiveSlot& live_slot() { return slot_; }
  // The system is a world service: it lives as long as the world.
  LiveList<Self>* list() {
    if (list_ == nullptr) list_ = find_list();
    return list_;
  }

  LiveList<Self>* list_ = nullptr;
  LiveSlot slot_;
};

}  // namespace tb
