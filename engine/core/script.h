#pragma once
// Scripts: the game's behaviour, attached to scene objects. The world calls a
// script's moments:
//   on_create       when its scene goes live, or when its object is first live
//   on_start        once, at the start of the next frame, before its first frame call
//   on_physics_step every fixed physics step while live
//   on_frame        once a frame while live
//   on_zone_*       zone contacts of the object's colliders (see the physics layer)
// A script whose object is not live gets none of these calls.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace tb {

class Collider;

class Script : public Component {
 public:
  ~Script() override;

  virtual void on_create() {}
  virtual void on_start() {}
  virtual void on_physics_step() {}
  virtual void on_frame() {}
  /// other: the collider of the other object in the contact.
  virtual void on_zone_enter(Collider& other) { (void)other; }
  virtual void on_zone_stay(Collider& other) { (void)other; }
  virtual void on_zone_exit(Collider& other) { (void)other; }

  /// Starts a timed sequence owned by this script, running its first step now.
  /// A script whose object is not live starts nothing.
  void start(Sequence&& sequence);
  /// co_await wait(seconds): seconds of scaled game time (see sequence.h).
  static Wait wait(double seconds) { return Wait{seconds}; }
  /// Ends every sequence of this script (also done when it stops being live).
  void end_sequences();

  /// A switched-off script gets no start, frame, physics or zone calls; its timed
  /// sequences run on. Journaled ("script") on a change.
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  /// The authored flag, set by the scene loader before the scene is live (no journal).
  void set_authored_enabled(bool enabled) { enabled_ = enabled; }
  /// Live and switched on: the script gets its calls.
  bool active() const { return enabled_ && live(); }

  bool created() const { return state_ >= State::created; }
  bool started() const { return state_ >= State::started; }
  /// True for a script that is live and switched on but has not had its start call:
  /// the frame it became live, before the start calls (a scene's first frame, say).
  /// Its fields set by on_start, and the singletons that register there, are not yet
  /// there, so taps and handler calls from outside wait for the next frame.
  static bool awaits_start(const Component& c);
  /// Order in which scripts were created; calls go in this order.
  std::uint64_t creation_order() const { return creation_order_; }

  /// Weak handle to this script as its own type.
  template <class T>
  Ref<T> self() {
    return Ref<T>(object().handle(), static_cast<T*>(this));
  }

 protected:
  void on_live_changed(bool now_live) final;

 private:
  friend class World;
  friend class SequenceRunner;
  friend class ScriptList;
  // Where the script is in its life, in order: each state implies the ones before.
  enum class State : std::uint8_t {
    made,     // not created yet
    queued,   // waiting in the world's create queue
    created,  // on_create done; on_start still to come
    started,  // on_start done; not in the world's list of running scripts
    listed,   // in that list, getting its calls
    leaving,  // still in the list's storage, but gets no further call
  };
  bool in_list() const { return state_ == State::listed || state_ == State::leaving; }

  Sequence::promise_type* sequences_ = nullptr;  // head of this script's running sequences
  std::uint64_t creation_order_ = 0;
  bool enabled_ = true;
  State state_ = State::made;
};

/// The scripts that get frame and physics calls, in creation order. Scripts that
/// join during a pass join from the next pass; scripts that leave get no further call.
class ScriptList {
 public:
  void reserve(std::size_t n) {
    items_.reserve(n);
    pending_.reserve(n);
  }
  void add(Script& s);
  void remove(Script& s) {
    if (s.state_ == Script::State::listed) s.state_ = Script::State::leaving;
  }
  void forget(Script& s);  // the script is being destroyed
  template <class F>
  void for_each(F&& f) {
    ++iterating_;
    const std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Script* s = items_[i];
      if (s != nullptr && s->state_ == Script::State::listed) f(*s);
    }
    if (--iterating_ == 0) settle();
  }
  std::size_t size() const { return items_.size(); }

 private:
  void settle();
  std::vector<Script*> items_;
  std::vector<Script*> pending_;
  int iterating_ = 0;
};

}  // namespace tb
