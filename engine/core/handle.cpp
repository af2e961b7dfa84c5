/*
 * Hands out the slots behind object handles, taking a released one first and growing by a whole
 * chunk only when none is free. Chunks are never moved or freed, so the slot pointers that handles
 * hold stay valid.
 */
#include "engine/core/handle.h"

namespace tb {

namespace {
constexpr std::size_t chunk_size = 1024;
}

ObjectSlots& ObjectSlots::pool() {
  // Deliberately never destroyed: handles in static singletons may be read during exit.
  static ObjectSlots* slots = new ObjectSlots();
  return *slots;
}

ObjectSlot* ObjectSlots::acquire(SceneObject* object) {
  ObjectSlots& p = pool();
  ObjectSlot* slot = nullptr;
  if (!p.free_.empty()) {
    slot = p.free_.back();
    p.free_.pop_back();
  } else {
    if (p.chunks_.empty() || p.used_in_last_chunk_ == chunk_size) {
      p.chunks_.push_back(std::make_unique<ObjectSlot[]>(chunk_size));
      p.used_in_last_chunk_ = 0;
    }
    slot = &p.chunks_.back()[p.used_in_last_chunk_++];
  }
  slot->object = object;
  return slot;
}

void ObjectSlots::release(ObjectSlot* slot) {
  slot->object = nullptr;
  // The new generation keeps old handles empty once the slot is reused.
  ++slot->generation;
  pool().free_.push_back(slot);
}

std::size_t ObjectSlots::made() {
  const ObjectSlots& p = pool();
  // Only the last chunk can be part full: two chunks with 5 used in the second make 1029.
  return p.chunks_.empty() ? 0 : (p.chunks_.size() - 1) * chunk_size + p.used_in_last_chunk_;
}

std::size_t ObjectSlots::in_use() { return made() - pool().free_.size(); }

}  // namespace tb
