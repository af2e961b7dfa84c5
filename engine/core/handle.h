#pragma once
// Weak, generational handles. Anything that can die (objects of a scene that unloads)
// is reached through one; a handle to a dead thing reads as empty, never dangles.
#include <cstdint>
#include <memory>
#include <vector>

namespace tb {

class SceneObject;

/// One place an object can live. Slots are never freed, only reused with a new
/// generation, so a handle may outlive its object, its scene and even its world.
struct ObjectSlot {
  SceneObject* object = nullptr;
  std::uint32_t generation = 1;
};

/// Process-wide pool of object slots. Grows only while objects are made (scene
/// loads); reuse keeps it flat across loads.
class ObjectSlots {
 public:
  /// A free slot pointing at object. Called by SceneObject's constructor.
  static ObjectSlot* acquire(SceneObject* object);
  /// Ends the slot's current generation; every handle to it now reads as empty.
  static void release(ObjectSlot* slot);
  /// Slots holding a live object now, in the whole process (for leak checks).
  static std::size_t in_use();
  /// Slots made so far, free or not; only grows.
  static std::size_t made();

 private:
  static ObjectSlots& pool();
  std::vector<std::unique_ptr<ObjectSlot[]>> chunks_;
  std::vector<ObjectSlot*> free_;
  std::size_t used_in_last_chunk_ = 0;
};

/// Weak handle to a scene object.
class ObjectHandle {
 public:
  ObjectHandle() = default;
  ObjectHandle(ObjectSlot* slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

  /// The object, or nullptr once it is gone (its scene unloaded).
  SceneObject* get() const { return slot_ != nullptr && slot_->generation == generation_ ? slot_->object : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  SceneObject* operator->() const { return get(); }
  SceneObject& operator*() const { return *get(); }
  bool operator==(const ObjectHandle& other) const { return slot_ == other.slot_ && generation_ == other.generation_; }

 private:
  ObjectSlot* slot_ = nullptr;
  std::uint32_t generation_ = 0;
};

/// Weak handle to a component of type T (a script, a widget, a body...). Components
/// live exactly as long as their object, so the object's handle guards the pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(ObjectHandle owner, T* component) : owner_(owner), component_(component) {}

  /// The component, or nullptr once its object is gone.
  T* get() const { return owner_ ? component_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  /// Handle of the object that carries the component.
  const ObjectHandle& object() const { return owner_; }
  bool operator==(const Ref& other) const { return get() == other.get(); }

 private:
  ObjectHandle owner_;
  T* component_ = nullptr;
};

}  // namespace tb
